// Files the classes of M2A.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/M2A.h"

namespace ServerChannels::catalogue_detail {
void LinkM2A() {}
}  // namespace ServerChannels::catalogue_detail
