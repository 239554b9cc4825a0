/*
 * Starts the program by looking up the first argument in a shared list of commands and running the
 * match with the remaining arguments. The command's return value becomes the exit status, and an
 * exception that escapes it becomes 1.
 */
#include "apps/rakmoor/Command.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace rk::app {
// The list is created on the first call, so code that runs before main can already add to it.
std::vector<CommandInfo>& Commands() {
    static std::vector<CommandInfo> commands;
    return commands;
}
}  // namespace rk::app

namespace {
int Usage(std::FILE* out = stderr, int code = 2) {
    // Sorts a copy, leaving the shared list in its own order.
    auto commands = rk::app::Commands();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::fprintf(out, "usage: rakmoor COMMAND [ARGS...]\ncommands (rakmoor COMMAND --help lists a command's options):\n");
    for (const auto& c : commands) std::fprintf(out, "  %s\n", c.usage.c_str());
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") return Usage(stdout, 0);
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& c : rk::app::Commands()) {
        if (c.name != name) continue;
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "rakmoor %s: %s\n", name.c_str(), e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "rakmoor: unknown command '%s'\n", name.c_str());
    return Usage();
}
