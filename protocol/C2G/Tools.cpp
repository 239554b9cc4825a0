// Files the classes of Tools.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Tools.h"

namespace C2G::catalogue_detail {
void LinkTools() {}
}  // namespace C2G::catalogue_detail
