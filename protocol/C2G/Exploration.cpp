// Files the classes of Exploration.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Exploration.h"

namespace C2G::catalogue_detail {
void LinkExploration() {}
}  // namespace C2G::catalogue_detail
