// Files the classes of TrophyPass.h in the registry whenever the library is linked.
#include "protocol/C2G/TrophyPass.h"

namespace C2G::catalogue_detail {
void LinkTrophyPass() {}
}  // namespace C2G::catalogue_detail
