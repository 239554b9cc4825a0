// Files the classes of Shop.h in the registry whenever the library is linked.
#include "protocol/C2G/Shop.h"

namespace C2G::catalogue_detail {
void LinkShop() {}
}  // namespace C2G::catalogue_detail
