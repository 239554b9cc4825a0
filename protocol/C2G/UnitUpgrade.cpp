// Files the classes of UnitUpgrade.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/UnitUpgrade.h"

namespace C2G::catalogue_detail {
void LinkUnitUpgrade() {}
}  // namespace C2G::catalogue_detail
