// Start-up: usage text, options, input file, tables, directory area, banner.
#include "driver/start_up.hpp"

#include <array>
#include <new>

#include "crl/record_reader.hpp"
#include "crl/record_source.hpp"
#include "driver/messages.hpp"
#include "driver/output_sink.hpp"
#include "driver/run_context.hpp"
#include "driver/run_loop.hpp"

namespace murke {

namespace {

constexpr std::size_t name_slot = 9;
constexpr std::size_t external_table_bytes = 800;
constexpr std::size_t code_buffer_step = 1000;
constexpr std::size_t directory_records = directory_area_size / record_size;

void print_banner(RunContext& ctx) {
    tell(ctx, messages::banner);
    tell(ctx, "\t\t\t");
    tell(ctx, messages::credit);
    tell(ctx, "\n");
    if (ctx.options.to_file) tell(ctx, messages::writing_to, ctx.options.output_name);
}

// The usage text, on standard error for a run without arguments and on
// standard output when asked for.
void write_usage(RunContext& ctx, bool asked) {
    for (const std::string_view piece :
         {messages::usage_1, messages::usage_2, messages::usage_3, messages::usage_4,
          messages::usage_5, messages::usage_6, messages::usage_7, messages::usage_8,
          messages::usage_9, messages::usage_10, messages::usage_11, messages::usage_12,
          messages::usage_complete, messages::usage_13, messages::credit}) {
        const std::string text = messages::in_charset(ctx.platform.message_charset(), piece);
        if (!asked) {
            ctx.platform.message_write(text);
        } else if (!ctx.platform.console_write(text)) {
            throw RunEnd{1};
        }
    }
}

// --help, -h and -? as the first argument ask for the usage text, --version
// and -V for the version line; anywhere else they are what they always are.
bool asks_for_help(const std::string& first) { return first == "--help" || first == "-h" || first == "-?"; }
bool asks_for_version(const std::string& first) { return first == "--version" || first == "-V"; }

[[noreturn]] void print_version(RunContext& ctx) {
    const MessageCharset charset = ctx.platform.message_charset();
    const std::string text = messages::in_charset(charset, messages::banner) + "\t\t\t" +
                             messages::in_charset(charset, messages::credit);
    throw RunEnd{ctx.platform.console_write(text) ? 0 : 1};
}


// Normalises the input name and finds the file it stands for.
void find_input_file(RunContext& ctx, const std::string& typed) {
    Options& o = ctx.options;
    normalise_input_name(o.input_name);
    if (o.input_name.size() > argument_field_limit) fail(ctx, messages::argument_too_long, o.input_name);
    const InputLookup found = ctx.platform.find_input(o.input_name, typed);
    if (found.several) fail(ctx, messages::several_matches, o.input_name);
    ctx.input_path = found.path;
}

// Reads the input once, as far as a CRL file can address: a longer file
// holds nothing its directory or modules reach, and a pipe is not read to
// its end. A short read is no error; the loader refuses what it lacks.
void read_input(RunContext& ctx, InputFile& input) {
    try {
        ctx.input_bytes.resize(crl_file_reach);
    } catch (const std::bad_alloc&) {
        fail(ctx, messages::tables_not_reserved);
    }
    ctx.input_bytes.resize(input.read(ctx.input_bytes));
}

void settle_selection(Options& o) {
    if (!o.selecting) return;
    for (char& c : o.select_name) c = ascii_upper(c);
    if (o.select_name.empty()) o.selecting = false;
}

}  // namespace

int run_murke(Platform& platform, std::span<const std::string> arguments) {
    RunContext ctx(platform);
    RunEnd end{0};
    try {
        start_up(ctx, arguments);
    } catch (const RunEnd& thrown) {
        end = thrown;
    }
    // An output file still open at an error end is written out without end mark.
    (void)text_close(ctx.sink.stream);
    // A listing that standard output did not take in full is no success.
    if (!platform.console_flush() && !end.interrupted) return 1;
    return end.status;
}

void start_up(RunContext& ctx, std::span<const std::string> arguments) {
    if (arguments.empty()) print_usage(ctx);
    if (asks_for_help(arguments[0])) {
        write_usage(ctx, true);
        throw RunEnd{0};
    }
    if (asks_for_version(arguments[0])) print_version(ctx);
    Options& o = ctx.options;
    o.input_name = arguments[0];
    parse_options(ctx, arguments);
    if (!o.from_standard_input) find_input_file(ctx, arguments[0]);
    auto input = open_input(ctx);
    ctx.input_identity = input->identity();
    reserve_tables(ctx);
    read_input(ctx, *input);
    close_input(ctx, std::move(input));
    ByteRecords source(ctx.input_bytes);
    ctx.directory.area_read = read_records(ctx.module, source, directory_records, 0);
    if (o.to_file) {
        open_output(ctx);
        if (o.output_mode == OutputMode::append) emit(ctx, "\n");
    }
    print_banner(ctx);
    settle_selection(o);
    read_directory(ctx);
    run_functions(ctx);
}

void print_usage(RunContext& ctx) {
    write_usage(ctx, false);
    throw RunEnd{0};
}

void reserve_tables(RunContext& ctx) {
    // The fixed tables, in the order they are reserved.
    constexpr std::array<std::size_t, 8> fixed_table_bytes = {
        label_slots * 2,                   // label targets
        directory_capacity * 2,            // directory offsets
        label_slots * 2,                   // relocation list
        label_slots * 2,                   // label numbers
        directory_capacity * name_slot,    // directory names
        external_table_bytes,              // needed-function names
        record_size,                       // record buffer
        label_index_size * 2,              // label index over every code offset
    };
    for (const std::size_t bytes : fixed_table_bytes) {
        if (!ctx.platform.reserve_memory(bytes)) fail(ctx, messages::tables_not_reserved);
    }
    try {
        reserve_label_table(ctx.labels);
        ctx.directory.entries.reserve(directory_capacity);
        ctx.module.externals.reserve(external_table_bytes / name_slot);
    } catch (const std::bad_alloc&) {
        fail(ctx, messages::tables_not_reserved);
    }

    for (std::size_t size = first_code_buffer_size; size >= code_buffer_step; size -= code_buffer_step) {
        if (!ctx.platform.reserve_memory(size + code_buffer_slack)) continue;
        try {
            reserve_function_module(ctx.module, size);
        } catch (const std::bad_alloc&) {
            continue;
        }
        return;
    }
    fail(ctx, messages::no_code_buffer);
}

std::unique_ptr<InputFile> open_input(RunContext& ctx) {
    std::unique_ptr<InputFile> file;
    if (ctx.options.from_standard_input) {
        file = ctx.platform.open_standard_input();
    } else if (!ctx.input_path.empty()) {
        file = ctx.platform.open_input(ctx.input_path);
    }
    if (!file) fail(ctx, messages::input_not_opened, ctx.options.input_name);
    return file;
}

void close_input(RunContext& ctx, std::unique_ptr<InputFile> file) {
    if (!file->close()) fail(ctx, messages::close_error);
}

}  // namespace murke
