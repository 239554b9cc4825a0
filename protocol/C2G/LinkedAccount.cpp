// Files the classes of LinkedAccount.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/LinkedAccount.h"

namespace C2G::catalogue_detail {
void LinkLinkedAccount() {}
}  // namespace C2G::catalogue_detail
