/*
 * Hands out the version text fixed at compile time, without allocating.
 */
#include "sim/model/CodeVersion.h"

#ifndef RK_SIM_CODE_VERSION
#error "RK_SIM_CODE_VERSION is set by sim/model/CMakeLists.txt"
#endif

std::string_view Sim::CodeVersion() { return RK_SIM_CODE_VERSION; }
