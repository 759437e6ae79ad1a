#include "driver/module_load.hpp"

#include <string>

#include "crl/function_module.hpp"
#include "driver/input_records.hpp"
#include "driver/messages.hpp"
#include "driver/output_sink.hpp"
#include "driver/run_context.hpp"
#include "driver/start_up.hpp"
#include "listing/module_header.hpp"

namespace murke {

namespace {

std::string refusal_text(const RunContext& ctx, LoadError error) {
    switch (error) {
    case LoadError::seek_to_module: return std::string(messages::seek_error_1);
    case LoadError::needed_name_too_long:
        return messages::with_argument(messages::needed_name_too_long, ctx.options.input_name);
    case LoadError::needed_list_too_long:
        return messages::with_argument(messages::needed_list_too_long, ctx.options.input_name);
    case LoadError::function_too_large: return std::string(messages::function_too_large);
    case LoadError::seek_to_code: return std::string(messages::seek_error_2);
    case LoadError::too_many_labels: return std::string(messages::too_many_labels);
    }
    return {};
}

[[noreturn]] void refuse_module(RunContext& ctx, LoadError error) {
    // A function too large for the code buffer ends the run in order.
    if (error == LoadError::function_too_large) {
        ctx.platform.console_write(refusal_text(ctx, error));
        finish_and_exit(ctx);
    }
    fail(ctx, refusal_text(ctx, error));
}

}  // namespace

void load_function(RunContext& ctx, std::uint16_t module_offset) {
    close_output(ctx);
    auto input = open_input(ctx);
    InputRecords source(*input);
    if (const auto error = load_module(source, module_offset, ctx.module)) refuse_module(ctx, *error);
    close_input(ctx, std::move(input));
    reopen_output(ctx);
    ListingSink sink(ctx);
    print_module_header(ctx.module, sink);
}

}  // namespace murke
