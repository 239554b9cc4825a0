// Files the classes of Chat.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Chat.h"

namespace C2G::catalogue_detail {
void LinkChat() {}
}  // namespace C2G::catalogue_detail
