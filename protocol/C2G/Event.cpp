// Files the classes of Event.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Event.h"

namespace C2G::catalogue_detail {
void LinkEvent() {}
}  // namespace C2G::catalogue_detail
