// The reader and the decoder as a library, with no platform and no run: a
// CRL file from its bytes to the lines of its functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "murke_core.hpp"
#include "support/crl_builder.hpp"
#include "support/sample_crl.hpp"

namespace murke::test {
namespace {

class StringSink final : public TextSink {
public:
    std::string text;
    void emit(std::string_view t) override { text += t; }
    void emit_char(char c) override { text += c; }
};

// What a caller keeps from one function to the next.
struct Reader {
    Bytes file;
    ByteRecords source{file};
    std::vector<DirectoryEntry> entries;
    FunctionModule module;
    LabelTable labels;

    // The module and the label table as they are made: the first load and
    // the first build give them their room.
    explicit Reader(Bytes bytes) : file(std::move(bytes)) {
        const std::size_t area = std::min(file.size(), directory_area_size);
        EXPECT_TRUE(parse_directory(std::span(file).first(area), entries));
    }

    // Loads entry `index`, prints its header and decodes it into `sink`.
    FunctionEnd decode(std::size_t index, TextSink& sink, const ConsoleCheck& check = {}) {
        EXPECT_EQ(load_module(source, entries.at(index).module_offset, module), std::nullopt);
        build_labels(module, labels);
        print_module_header(module, sink);
        return decode_function(module, labels, ListingOptions{}, sink, check);
    }
};

TEST(Library, DecodesEveryFunctionOfAFileWithOneModuleAndOneLabelTable) {
    Reader reader(sample_crl());
    ASSERT_EQ(reader.entries.size(), 2u);
    EXPECT_EQ(reader.entries[1].name, "GREET");
    StringSink sink;
    EXPECT_EQ(reader.decode(0, sink), FunctionEnd::finished);
    // The second function needs nothing: no externals, labels and decoding from 0.
    EXPECT_EQ(reader.decode(1, sink), FunctionEnd::finished);
    EXPECT_EQ(sink.text,
              "\t;size 44\n\tEXTERNAL\tPRINTF\n\tEXTERNAL\tGREET\n"
              "\tLD\tHL,Z0000\n\tJP\tZ0001\nZ0000:\tDB\t'Hello from MURKE-x',0AH\n\tDB\t0\n"
              "Z0001:\tPUSH\tHL\n\tCALL\tPRINTF\n\tPOP\tDE\n\tCALL\tGREET\n\tRET\n\tENDFUNC\n"
              "\t;size 26\n"
              "Z0000:\tCALL\t030AH\t;ma1toh\n\tLD\tB,03H\n\tLD\tA,(HL)\n\tCP\t0AH\n\tJR\tZ,$+7D\n"
              "\tCALL\t014DH\t;LDEI\n\tDW\t300\n\tDJNZ\t$-10D\n\tBIT\t7,(IX+5D)\n\tLDIR\t\n\tJP\tZ0000\n"
              "\tENDFUNC\n");
}

TEST(Library, ConsoleCheckStopsTheDecodingBeforeAnInstruction) {
    Reader reader(sample_crl());
    StringSink sink;
    int checks = 0;
    const auto stop_at_second = [&checks] { return ++checks < 2 ? Flow::go_on : Flow::stop; };
    EXPECT_EQ(reader.decode(1, sink, stop_at_second), FunctionEnd::stopped);
    EXPECT_EQ(sink.text, "\t;size 26\nZ0000:\tCALL\t030AH\t;ma1toh\n");
}

TEST(Library, RefusedModulesComeBackAsLoadErrors) {
    ModuleSpec too_many_labels{.code = Bytes(4002, 0)};
    for (std::uint16_t i = 0; i <= max_labels; ++i) too_many_labels.relocations.push_back(static_cast<std::uint16_t>(2 * i));
    const std::vector<std::pair<ModuleSpec, LoadError>> cases = {
        {{.code = Bytes(5869, 0)}, LoadError::function_too_large},
        {too_many_labels, LoadError::too_many_labels},
        {{.needed = {"NINECHARS"}, .code = jump_table(1)}, LoadError::needed_name_too_long},
    };
    for (const auto& [module, error] : cases) {
        Reader reader(build_crl({{"F", module}}));
        EXPECT_EQ(load_module(reader.source, reader.entries[0].module_offset, reader.module), error);
    }
}

}  // namespace
}  // namespace murke::test
