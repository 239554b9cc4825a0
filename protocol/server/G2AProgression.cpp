// Files the classes of G2AProgression.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/G2AProgression.h"

namespace ServerChannels::catalogue_detail {
void LinkG2AProgression() {}
}  // namespace ServerChannels::catalogue_detail
