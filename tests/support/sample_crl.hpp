// The sample CRL file shipped in examples/: two small functions that show
// external calls, labels, run-time routines, strings and prefixed opcodes.
#pragma once

#include "support/crl_builder.hpp"

namespace murke::test {

Bytes sample_crl();

}  // namespace murke::test
