// Files the classes of F2A.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/F2A.h"

namespace ServerChannels::catalogue_detail {
void LinkF2A() {}
}  // namespace ServerChannels::catalogue_detail
