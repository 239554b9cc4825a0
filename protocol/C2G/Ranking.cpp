// Files the classes of Ranking.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Ranking.h"

namespace C2G::catalogue_detail {
void LinkRanking() {}
}  // namespace C2G::catalogue_detail
