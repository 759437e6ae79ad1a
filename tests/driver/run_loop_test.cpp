// The run loop: what one function leaves for the next.
#include <gtest/gtest.h>

#include "support/run_helpers.hpp"

namespace murke::test {
namespace {

// Checks that nothing learnt while listing one function leaks into the next, by running
// two-function files and comparing the second listing. Here A ends in a jump, yet B's first byte,
// 0x58, must still be decoded as LD E,B.
TEST(RunLoop, JumpAtTheEndOfOneFunctionSaysNothingAboutTheNext) {
    FakePlatform p;
    Bytes text = text_bytes("Xabcdefghij");
    text.push_back(0);
    const Bytes file = build_crl({{"A", {.code = {0xC3, 0x00, 0x00}}}, {"B", {.code = text}}});
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    const std::string listing = without_banner(run_in_process(p, {"T"}).console);
    EXPECT_NE(listing.find("\tFUNCTION\tB\n\t;size 12\n\tLD\tE,B\n"), std::string::npos) << listing;
}

TEST(RunLoop, LabelsAndExternalsStartAfreshInEveryFunction) {
    FakePlatform p;
    const ModuleSpec with_external = {.needed = {"X"}, .code = with_jump_table(1, {0xCD, 0x03, 0x00, 0x00}),
                                      .relocations = {7}};
    // Address 3 means the external X in A, but B needs no externals. There it is the offset of the
    // NOP, which must get a label, numbered from Z0000.
    const ModuleSpec plain = {.code = {0x21, 0x03, 0x00, 0x00}, .relocations = {1}};
    const Bytes file = build_crl({{"A", with_external}, {"B", plain}});
    p.files["T.CRL"] = std::string(file.begin(), file.end());
    EXPECT_EQ(without_banner(run_in_process(p, {"T"}).console),
              "\tFUNCTION\tA\n\t;size 10\n\tEXTERNAL\tX\n\tCALL\tX\n\tNOP\n\tENDFUNC\n\n"
              "\tFUNCTION\tB\n\t;size 4\n\tLD\tHL,Z0000\nZ0000:\tNOP\n\tENDFUNC\n");
}

}  // namespace
}  // namespace murke::test
