// Files the classes of PartyPushes.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/PartyPushes.h"

namespace C2G::catalogue_detail {
void LinkPartyPushes() {}
}  // namespace C2G::catalogue_detail
