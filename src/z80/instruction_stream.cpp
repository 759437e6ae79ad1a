#include "z80/instruction_stream.hpp"

#include "z80/number_text.hpp"

namespace murke {

Flow InstructionStream::start_instruction() {
    if (pc_ == input_.module.code_length) {
        end_function();
        return Flow::stop;
    }
    if (const auto number = label_number_at(input_.labels, pc_)) sink_.emit(label_definition_text(*number));
    return Flow::go_on;
}

CodeRange InstructionStream::take(std::size_t count) {
    const CodeRange range{pc_, pc_ + count};
    pc_ = static_cast<std::uint16_t>(pc_ + count);
    return range;
}

}  // namespace murke
