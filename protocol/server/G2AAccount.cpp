// Files the classes of G2AAccount.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/G2AAccount.h"

namespace ServerChannels::catalogue_detail {
void LinkG2AAccount() {}
}  // namespace ServerChannels::catalogue_detail
