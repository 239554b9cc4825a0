#pragma once
// Sub-commands of the rakmoor executable. A command file defines a function and registers it:
//   static rk::app::CommandRegistrar reg("tables", "tables DIR  load the tables of a content folder", &RunTables);
#include <functional>
#include <string>
#include <vector>

namespace rk::app {

using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandInfo {
    std::string name;
    std::string usage;
    CommandFn run;
};

std::vector<CommandInfo>& Commands();

struct CommandRegistrar {
    CommandRegistrar(std::string name, std::string usage, CommandFn run) {
        Commands().push_back({std::move(name), std::move(usage), std::move(run)});
    }
};

}  // namespace rk::app
