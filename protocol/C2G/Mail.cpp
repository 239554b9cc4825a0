// Files the classes of Mail.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Mail.h"

namespace C2G::catalogue_detail {
void LinkMail() {}
}  // namespace C2G::catalogue_detail
