// Files the classes of G2AAdminProgress.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/G2AAdminProgress.h"

namespace ServerChannels::catalogue_detail {
void LinkG2AAdminProgress() {}
}  // namespace ServerChannels::catalogue_detail
