// Files the classes of G2GLTeamSignals.h in the registry whenever the library is linked.
#include "protocol/server/G2GLTeamSignals.h"

namespace ServerChannels::catalogue_detail {
void LinkG2GLTeamSignals() {}
}  // namespace ServerChannels::catalogue_detail
