#pragma once
// The kit's certification key, from the untracked build setting RK_PELK_CERTIFICATION_KEY (a
// CMake cache value of the local build; empty when not set). Pass it to the kit; never log it.
#include <string_view>

namespace pelk {

std::string_view BuildCertificationKey();

}  // namespace pelk
