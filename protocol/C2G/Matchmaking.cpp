// Files the classes of Matchmaking.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Matchmaking.h"

namespace C2G::catalogue_detail {
void LinkMatchmaking() {}
}  // namespace C2G::catalogue_detail
