// Files the classes of G2ARefresh.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/G2ARefresh.h"

namespace ServerChannels::catalogue_detail {
void LinkG2ARefresh() {}
}  // namespace ServerChannels::catalogue_detail
