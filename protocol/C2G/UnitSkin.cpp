// Files the classes of UnitSkin.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/UnitSkin.h"

namespace C2G::catalogue_detail {
void LinkUnitSkin() {}
}  // namespace C2G::catalogue_detail
