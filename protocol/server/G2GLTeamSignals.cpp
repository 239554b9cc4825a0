// Files the classes of G2GLTeamSignals.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/G2GLTeamSignals.h"

namespace ServerChannels::catalogue_detail {
void LinkG2GLTeamSignals() {}
}  // namespace ServerChannels::catalogue_detail
