// The MURKE-x library: CRL files, their functions and listings, and the Z80
// instruction model with its decoder, printer and encoder.
#pragma once

#include "murke/crl_file.hpp"
#include "murke/directory_entry.hpp"
#include "murke/instruction.hpp"
#include "murke/load_error.hpp"
#include "murke/options.hpp"
#include "murke/text_sink.hpp"
