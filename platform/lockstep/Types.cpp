#include "platform/lockstep/Types.h"

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"

namespace lockstep {

ElementTypeRegistry::ElementTypeRegistry() {
    Register<std::int32_t>("int32");
    Register<std::int64_t>("int64");
    Register<std::int16_t>("int16");
    Register<std::uint8_t>("uint8");
    Register<FP>("FP");
    Register<FPVector2>("FPVector2");
    Register<FPVector3>("FPVector3");
    Register<EntityRef>("EntityRef");
    Register<PlayerRef>("PlayerRef");
    Register<AssetRef>("AssetRef");
    Register<Bool32>("Bool32");
}

}  // namespace lockstep
