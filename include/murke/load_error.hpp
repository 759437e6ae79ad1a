// Why a function's module was not loaded.
#pragma once

#include <string_view>

namespace murke {

enum class LoadError {
    seek_to_module,        // the seek to the module failed
    needed_name_too_long,  // a needed-function name longer than a slot holds
    needed_list_too_long,  // the needed-function list does not end inside the code buffer
    function_too_large,    // the code does not fit the code buffer
    seek_to_code,          // the seek to the code failed
    too_many_labels,       // more than 2000 relocation entries kept
    file_cut_off,          // the file ends before the code or the relocation list does
};

// A short English text of the error, for a message of the caller's.
std::string_view to_string(LoadError error);

}  // namespace murke
