#pragma once
// The version of the simulation code, four decimal numbers joined by points, stamped when this
// library is built (CMake cache variable RK_SIM_CODE_VERSION). The login request carries it, so
// the game server can refuse a client whose simulation differs from its own.
#include <string_view>

namespace Sim {
std::string_view CodeVersion();
}  // namespace Sim
