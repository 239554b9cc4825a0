// Files the classes of Event.h in the registry whenever the library is linked.
#include "protocol/C2G/Event.h"

namespace C2G::catalogue_detail {
void LinkEvent() {}
}  // namespace C2G::catalogue_detail
