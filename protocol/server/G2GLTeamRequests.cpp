// Files the classes of G2GLTeamRequests.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/G2GLTeamRequests.h"

namespace ServerChannels::catalogue_detail {
void LinkG2GLTeamRequests() {}
}  // namespace ServerChannels::catalogue_detail
