// The shape table, made at compile time from the rows of the opcode maps.
#include "z80/opcode_rows.hpp"
#include "z80/opcode_table.hpp"

namespace murke {

constexpr ShapeTable shape_table = opcode_rows::all_shapes();

}  // namespace murke
