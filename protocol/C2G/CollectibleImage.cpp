// Files the classes of CollectibleImage.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/CollectibleImage.h"

namespace C2G::catalogue_detail {
void LinkCollectibleImage() {}
}  // namespace C2G::catalogue_detail
