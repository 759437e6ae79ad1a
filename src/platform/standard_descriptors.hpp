// Standard input, output and error present before anything else is opened.
#pragma once

namespace murke {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file the run opens later takes its place (the output file as descriptor
// 1 would receive the console text). Answers whether descriptor 1 was closed.
bool open_missing_standard_descriptors();

}  // namespace murke
