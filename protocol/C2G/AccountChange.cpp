// Files the classes of AccountChange.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/AccountChange.h"

namespace C2G::catalogue_detail {
void LinkAccountChange() {}
}  // namespace C2G::catalogue_detail
