// Files the classes of TrophyPass.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/TrophyPass.h"

namespace C2G::catalogue_detail {
void LinkTrophyPass() {}
}  // namespace C2G::catalogue_detail
