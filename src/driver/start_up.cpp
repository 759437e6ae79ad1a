// Start-up: usage text, options, input file, tables, directory area, banner.
#include "driver/start_up.hpp"

#include <array>
#include <new>
#include <variant>

#include "crl/record_source.hpp"
#include "driver/messages.hpp"
#include "driver/options.hpp"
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
    Platform& p = ctx.platform;
    tell(p, messages::banner);
    tell(p, "\t\t\t");
    tell(p, messages::credit);
    tell(p, "\n");
    if (ctx.options.to_file) tell(p, messages::writing_to, ctx.options.output_name);
}

// The usage text, on standard error for a run without arguments and on
// standard output when asked for.
RunEnd write_usage(RunContext& ctx, bool asked) {
    for (const std::string_view piece :
         {messages::usage_1, messages::usage_2, messages::usage_3, messages::usage_4,
          messages::usage_5, messages::usage_6, messages::usage_7, messages::usage_8,
          messages::usage_9, messages::usage_10, messages::usage_11, messages::usage_12,
          messages::usage_complete, messages::usage_13, messages::credit}) {
        const std::string text = messages::in_charset(ctx.platform.message_charset(), piece);
        if (!asked) {
            ctx.platform.message_write(text);
        } else if (!ctx.platform.console_write(text)) {
            return {1};
        }
    }
    return {0};
}

// --help, -h and -? as the first argument ask for the usage text, --version
// and -V for the version line; anywhere else they are what they always are.
bool asks_for_help(const std::string& first) { return first == "--help" || first == "-h" || first == "-?"; }
bool asks_for_version(const std::string& first) { return first == "--version" || first == "-V"; }

RunEnd print_version(RunContext& ctx) {
    const MessageCharset charset = ctx.platform.message_charset();
    const std::string text = messages::in_charset(charset, messages::banner) + "\t\t\t" +
                             messages::in_charset(charset, messages::credit);
    return {ctx.platform.console_write(text) ? 0 : 1};
}

// Takes the options of the command line, or fails with the message of its refusal.
Ending take_options(RunContext& ctx, std::span<const std::string> arguments) {
    ParsedOptions parsed = parse_options(arguments);
    if (const auto* refusal = std::get_if<OptionsRefusal>(&parsed)) {
        return fail(ctx.platform, refusal->message, refusal->argument);
    }
    ctx.options = std::move(std::get<Options>(parsed));
    ctx.sink.to_file = ctx.options.to_file;
    return {};
}

// Normalises the input name and finds the file it stands for.
Ending find_input_file(RunContext& ctx, const std::string& typed) {
    Options& o = ctx.options;
    normalise_input_name(o.input_name);
    if (o.input_name.size() > argument_field_limit) return fail(ctx.platform, messages::argument_too_long, o.input_name);
    const InputLookup found = ctx.platform.find_input(o.input_name, typed);
    if (found.several) return fail(ctx.platform, messages::several_matches, o.input_name);
    ctx.input_path = found.path;
    return {};
}

// Reads the input once, as far as a CRL file can address: a longer file
// holds nothing its directory or modules reach, and a pipe is not read to
// its end. A short read is no error; the loader refuses what it lacks.
Ending read_input(RunContext& ctx, InputFile& input) {
    try {
        // Not zeroed first: only the pages the read fills are touched.
        ctx.input_storage = std::make_unique_for_overwrite<std::uint8_t[]>(crl_file_reach);
    } catch (const std::bad_alloc&) {
        return fail(ctx.platform, messages::tables_not_reserved);
    }
    const std::span<std::uint8_t> room(ctx.input_storage.get(), crl_file_reach);
    ctx.input_bytes = room.first(input.read(room));
    return {};
}

// Finds, opens, reads and closes the input file, then takes its directory
// area into the code buffer.
Ending take_input(RunContext& ctx, const std::string& typed) {
    const Options& o = ctx.options;
    if (!o.from_standard_input) {
        if (auto end = find_input_file(ctx, typed)) return end;
    }
    auto input = open_input(ctx);
    if (!input) return fail(ctx.platform, messages::input_not_opened, o.input_name);
    ctx.input_identity = input->identity();
    if (!o.to_file) {
        if (auto end = refuse_console_into_input(ctx.platform, ctx.input_identity, o.input_name)) return end;
    }
    if (auto end = reserve_tables(ctx)) return end;
    if (auto end = read_input(ctx, *input)) return end;
    if (auto end = close_input(ctx, std::move(input))) return end;
    ByteRecords source(ctx.input_bytes);
    ctx.directory.area_read = read_records(ctx.module, source, directory_records, 0);
    return {};
}

// Opens the output file; an appended listing starts on a line of its own.
Ending open_listing_file(RunContext& ctx) {
    if (auto end = open_output(ctx.sink, ctx.options, ctx.input_identity)) return end;
    if (ctx.options.output_mode == OutputMode::append) return emit(ctx.sink, "\n");
    return {};
}

void settle_selection(Options& o) {
    if (!o.selecting) return;
    for (char& c : o.select_name) c = ascii_upper(c);
    if (o.select_name.empty()) o.selecting = false;
}

}  // namespace

RunOutcome run_murke_to_end(Platform& platform, std::span<const std::string> arguments) {
    RunContext ctx(platform);
    const RunEnd end = start_up(ctx, arguments);
    // An output file still open at an error end is written out without end mark.
    (void)text_close(ctx.sink.stream);
    const bool written = platform.console_flush();
    // An interrupt while the last of the listing was written out (a reader
    // that stopped reading) cut it short: the run stops as by Ctrl-C.
    if (!end.interrupted && platform.interrupt_requested()) {
        tell(platform, messages::ctrl_c);
        (void)platform.console_flush();
        return {end.status, true};
    }
    // A listing that standard output did not take in full is no success.
    if (!written && !end.interrupted) {
        if (end.status == 0) report_console_failure(platform);
        return {1, false};
    }
    return end;
}

int run_murke(Platform& platform, std::span<const std::string> arguments) {
    return run_murke_to_end(platform, arguments).status;
}

RunEnd start_up(RunContext& ctx, std::span<const std::string> arguments) {
    if (arguments.empty()) return print_usage(ctx);
    const bool help = asks_for_help(arguments[0]);
    const bool version = asks_for_version(arguments[0]);
    if (help || version) {
        if (auto end = refuse_closed_console(ctx.platform)) return *end;
    }
    if (help) return write_usage(ctx, true);
    if (version) return print_version(ctx);
    if (auto end = take_options(ctx, arguments)) return *end;
    if (!ctx.options.to_file) {
        if (auto end = refuse_closed_console(ctx.platform)) return *end;
    }
    if (auto end = take_input(ctx, arguments[0])) return *end;
    if (ctx.options.to_file) {
        if (auto end = open_listing_file(ctx)) return *end;
    }
    print_banner(ctx);
    settle_selection(ctx.options);
    return read_directory(ctx);
}

RunEnd print_usage(RunContext& ctx) { return write_usage(ctx, false); }

Ending reserve_tables(RunContext& ctx) {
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
        if (!ctx.platform.reserve_memory(bytes)) return fail(ctx.platform, messages::tables_not_reserved);
    }
    try {
        reserve_label_table(ctx.labels);
        ctx.directory.entries.reserve(directory_capacity);
        ctx.module.externals.reserve(external_table_bytes / name_slot);
    } catch (const std::bad_alloc&) {
        return fail(ctx.platform, messages::tables_not_reserved);
    }

    for (std::size_t size = first_code_buffer_size; size >= code_buffer_step; size -= code_buffer_step) {
        if (!ctx.platform.reserve_memory(size + code_buffer_slack)) continue;
        try {
            reserve_function_module(ctx.module, size);
        } catch (const std::bad_alloc&) {
            continue;
        }
        return {};
    }
    return fail(ctx.platform, messages::no_code_buffer);
}

std::unique_ptr<InputFile> open_input(RunContext& ctx) {
    std::unique_ptr<InputFile> file;
    if (ctx.options.from_standard_input) {
        file = ctx.platform.open_standard_input();
    } else if (!ctx.input_path.empty()) {
        file = ctx.platform.open_input(ctx.input_path);
    }
    return file;
}

Ending close_input(RunContext& ctx, std::unique_ptr<InputFile> file) {
    if (!file->close()) return fail(ctx.platform, messages::close_error);
    return {};
}

}  // namespace murke
