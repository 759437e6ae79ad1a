// Start-up: usage text, options, input file, tables, directory area, banner.
#include "driver/start_up.hpp"

#include <array>
#include <new>

#include "crl/record_reader.hpp"
#include "driver/input_records.hpp"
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
    Platform& console = ctx.platform;
    console.console_write(messages::banner);
    console.console_write("\t\t\t");
    console.console_write(messages::credit);
    console.console_write("\n");
    if (ctx.options.to_file) {
        console.console_write(messages::with_argument(messages::writing_to, ctx.options.output_name));
    }
}


void settle_selection(Options& o) {
    if (!o.selecting) return;
    for (char& c : o.select_name) c = ascii_upper(c);
    if (o.select_name.empty()) o.selecting = false;
}

}  // namespace

int run_murke(Platform& platform, std::span<const std::string> arguments) {
    RunContext ctx(platform);
    int status = 0;
    try {
        start_up(ctx, arguments);
    } catch (const RunEnd& end) {
        status = end.status;
    }
    // An output file still open at an error end is written out without end mark.
    (void)text_close(ctx.sink.stream);
    platform.console_flush();
    return status;
}

void start_up(RunContext& ctx, std::span<const std::string> arguments) {
    if (arguments.empty()) print_usage(ctx);
    Options& o = ctx.options;
    o.input_name = arguments[0];
    parse_options(ctx, arguments);
    normalise_input_name(o.input_name);
    if (o.input_name.size() > argument_field_limit) {
        fail(ctx, messages::with_argument(messages::argument_too_long, o.input_name));
    }
    auto input = open_input(ctx);
    reserve_tables(ctx);
    InputRecords source(*input);
    ctx.directory.area_read = read_records(ctx.module, source, directory_records, 0);
    close_input(ctx, std::move(input));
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
    for (const std::string_view piece :
         {messages::usage_1, messages::usage_2, messages::usage_3, messages::usage_4,
          messages::usage_5, messages::usage_6, messages::usage_7, messages::usage_8,
          messages::usage_9, messages::usage_10, messages::usage_11, messages::usage_12,
          messages::usage_13, messages::credit}) {
        ctx.platform.console_write(piece);
    }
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
    auto file = ctx.platform.open_input(ctx.options.input_name);
    if (!file) fail(ctx, messages::with_argument(messages::input_not_opened, ctx.options.input_name));
    return file;
}

void close_input(RunContext& ctx, std::unique_ptr<InputFile> file) {
    if (!file->close()) fail(ctx, messages::close_error);
}

}  // namespace murke
