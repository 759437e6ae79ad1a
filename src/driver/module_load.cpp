#include "driver/module_load.hpp"

#include <string_view>

#include "crl/function_module.hpp"
#include "crl/record_source.hpp"
#include "driver/messages.hpp"
#include "driver/output_sink.hpp"
#include "driver/run_context.hpp"
#include "listing/module_header.hpp"

namespace murke {

namespace {

std::string_view message_of(LoadError error) {
    switch (error) {
    case LoadError::seek_to_module: return messages::seek_error_1;
    case LoadError::needed_name_too_long: return messages::needed_name_too_long;
    case LoadError::needed_list_too_long: return messages::needed_list_too_long;
    case LoadError::function_too_large: return messages::function_too_large;
    case LoadError::seek_to_code: return messages::seek_error_2;
    case LoadError::too_many_labels: return messages::too_many_labels;
    case LoadError::file_cut_off: return messages::file_cut_off;
    }
    return messages::file_cut_off;
}

[[noreturn]] void refuse_module(RunContext& ctx, LoadError error) {
    if (error == LoadError::function_too_large) {
        // The run ends after the message; the output file gets its end mark
        // like at every other end.
        tell(ctx, message_of(error));
        (void)finish_output(ctx);
        throw RunEnd{1};
    }
    // A message that names a file names the input file.
    fail(ctx, message_of(error), ctx.options.input_name);
}

}  // namespace

void load_function(RunContext& ctx, std::uint16_t module_offset) {
    ByteRecords source(ctx.input_bytes);
    if (const auto error = load_module(source, module_offset, ctx.module)) refuse_module(ctx, *error);
    ListingSink sink(ctx);
    print_module_header(ctx.module, sink);
}

}  // namespace murke
