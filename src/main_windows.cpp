// The murke command on Windows: runs the disassembler on the real console and files.
#include "driver/start_up.hpp"
#include "platform/windows/program_entry.hpp"

int wmain(int argc, wchar_t** argv) { return murke::run_windows_program(argc, argv, murke::run_murke); }
