// Loading one function module: needed-function list, code length, code and
// relocation list, read in records through the code buffer.
#include "crl/function_module.hpp"

#include "crl/name_slot.hpp"
#include "crl/record_reader.hpp"
#include "driver/messages.hpp"
#include "driver/output_sink.hpp"
#include "driver/run_context.hpp"
#include "driver/start_up.hpp"

namespace murke {

namespace {

constexpr std::size_t list_records = 5;
constexpr std::uint8_t last_character = 0x80;
constexpr std::size_t label_table_bytes = (max_labels + 1) * 2;
constexpr std::size_t code_room_margin = 130;

std::uint16_t word_at(const FunctionModule& m, std::size_t offset) {
    return static_cast<std::uint16_t>(code_byte(m, offset) | code_byte(m, offset + 1) << 8);
}

[[noreturn]] void refuse(RunContext& ctx, std::string_view message) {
    fail(ctx, message, ctx.options.input_name);
}

// A function too large for the code buffer ends the run after its message;
// the output file, closed for the load, gets its end mark like at every
// other end.
[[noreturn]] void refuse_too_large(RunContext& ctx, std::unique_ptr<InputFile> input) {
    tell(ctx, messages::function_too_large);
    close_input(ctx, std::move(input));
    reopen_output(ctx);
    (void)finish_output(ctx);
    throw RunEnd{1};
}

// Reads the needed-function list and answers the offset of the code length
// behind its zero. Reads further records while the list, its zero and the
// code length are not all in the buffer.
std::size_t read_needed_functions(RunContext& ctx, InputFile& input) {
    FunctionModule& m = ctx.module;
    std::size_t read_end = list_records * record_size;
    read_records(ctx, input, list_records, 0);
    std::string name;
    std::size_t p = 0;
    for (;; ++p) {
        while (p + 2 >= read_end) {
            if (read_end + record_size > m.code_buffer_size) refuse(ctx, messages::needed_list_too_long);
            read_records(ctx, input, 1, read_end);
            read_end += record_size;
        }
        const std::uint8_t b = m.code_buffer[p];
        if (b == 0) break;
        name += static_cast<char>(b & 0x7F);
        if (name.size() > function_name_limit) refuse(ctx, messages::needed_name_too_long);
        if (b & last_character) {
            m.externals.push_back(name_in_slot(name));
            name.clear();
            m.has_externals = true;
        }
    }
    return p + 1;
}

void seek_or_fail(RunContext& ctx, InputFile& input, std::uint16_t offset, std::string_view message) {
    if (!input.seek(offset)) fail(ctx, message);
}

}  // namespace

void load_module(RunContext& ctx, std::uint16_t module_offset) {
    FunctionModule& m = ctx.module;
    close_output(ctx);
    auto input = open_input(ctx);
    seek_or_fail(ctx, *input, module_offset, messages::seek_error_1);
    m.loaded = 0;
    const std::size_t p = read_needed_functions(ctx, *input);
    const std::uint16_t length = word_at(m, p);
    if (label_table_bytes + length + code_room_margin > m.code_buffer_size) {
        refuse_too_large(ctx, std::move(input));
    }
    m.code_length = length;
    seek_or_fail(ctx, *input, static_cast<std::uint16_t>(module_offset + p + 2), messages::seek_error_2);

    m.loaded = 0;
    // The file must hold the code, the relocation count and every stored
    // entry: a file cut off short of them is refused, not decoded as zeros.
    const std::size_t code_records = length / record_size + 2;
    std::size_t given = read_records(ctx, *input, code_records, 0);
    if (given < length + 2u) refuse(ctx, messages::file_cut_off);
    const std::uint16_t stored_count = word_at(m, length);
    std::uint16_t count = stored_count;
    std::size_t first_entry = length + 2u;
    if (m.has_externals) {
        // The first stored entry belongs to the jump table.
        count = static_cast<std::uint16_t>(count - 1);
        first_entry += 2;
    }
    if (count > max_labels) fail(ctx, messages::too_many_labels);
    given += read_records(ctx, *input, (count + 2u) / 64 + 1, code_records * record_size);
    if (given < length + 2u + 2u * stored_count) refuse(ctx, messages::file_cut_off);
    close_input(ctx, std::move(input));
    reopen_output(ctx);

    emit(ctx, "\t;size " + std::to_string(length) + "\n");
    if (m.has_externals) m.jump_table_end = static_cast<std::uint16_t>(3 * external_count(m) + 3);
    for (const std::string& name : m.externals) emit(ctx, "\tEXTERNAL\t" + name + "\n");
    for (std::size_t i = 0; i < count; ++i) m.relocations[i] = word_at(m, first_entry + 2 * i);
    m.relocations[count] = relocation_end;
    m.relocation_count = count;
}

}  // namespace murke
