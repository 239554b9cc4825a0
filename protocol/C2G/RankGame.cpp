// Files the classes of RankGame.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/RankGame.h"

namespace C2G::catalogue_detail {
void LinkRankGame() {}
}  // namespace C2G::catalogue_detail
