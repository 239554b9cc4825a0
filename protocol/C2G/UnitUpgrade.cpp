// Files the classes of UnitUpgrade.h in the registry whenever the library is linked.
#include "protocol/C2G/UnitUpgrade.h"

namespace C2G::catalogue_detail {
void LinkUnitUpgrade() {}
}  // namespace C2G::catalogue_detail
