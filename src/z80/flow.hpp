// The answer of every decoding operation.
#pragma once

namespace murke {

// Stop means the end of the code was met while fetching and the end of the
// function is printed; every caller passes it on at once.
enum class [[nodiscard]] Flow { stop, go_on };

}  // namespace murke
