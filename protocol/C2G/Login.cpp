// Files the classes of Login.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Login.h"

namespace C2G::catalogue_detail {
void LinkLogin() {}
}  // namespace C2G::catalogue_detail
