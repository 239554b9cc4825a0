// Files the classes of GL2A.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/GL2A.h"

namespace ServerChannels::catalogue_detail {
void LinkGL2A() {}
}  // namespace ServerChannels::catalogue_detail
