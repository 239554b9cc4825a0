// Files the classes of S2S.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/S2S.h"

namespace ServerChannels::catalogue_detail {
void LinkS2S() {}
}  // namespace ServerChannels::catalogue_detail
