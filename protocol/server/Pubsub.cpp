// Compiles the bus messages of Pubsub.h once (they are not filed in the registry).
#include "protocol/server/Pubsub.h"

namespace ServerChannels::catalogue_detail {
void LinkPubsub() {}
}  // namespace ServerChannels::catalogue_detail
