// Files the classes of G2M.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/G2M.h"

namespace ServerChannels::catalogue_detail {
void LinkG2M() {}
}  // namespace ServerChannels::catalogue_detail
