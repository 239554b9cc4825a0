// Files the classes of Mission.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Mission.h"

namespace C2G::catalogue_detail {
void LinkMission() {}
}  // namespace C2G::catalogue_detail
