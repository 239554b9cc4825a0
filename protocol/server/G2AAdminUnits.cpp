// Files the classes of G2AAdminUnits.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/G2AAdminUnits.h"

namespace ServerChannels::catalogue_detail {
void LinkG2AAdminUnits() {}
}  // namespace ServerChannels::catalogue_detail
