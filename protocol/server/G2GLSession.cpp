// Files the classes of G2GLSession.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/G2GLSession.h"

namespace ServerChannels::catalogue_detail {
void LinkG2GLSession() {}
}  // namespace ServerChannels::catalogue_detail
