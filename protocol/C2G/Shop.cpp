// Files the classes of Shop.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Shop.h"

namespace C2G::catalogue_detail {
void LinkShop() {}
}  // namespace C2G::catalogue_detail
