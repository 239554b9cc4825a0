/*
 * Registers the built-in heap element types when a registry is constructed, ahead of anything a
 * caller adds.
 */
#include "platform/lockstep/Types.h"

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"

namespace lockstep {

ElementTypeRegistry::ElementTypeRegistry() {
    // Each id is the position in this list, int32 0 through Bool32 10, so reordering or inserting
    // changes the ids in snapshots. Passing true makes Register throw if the type has padding.
    Register<std::int32_t>("int32", &SerializeElement<std::int32_t>, true);
    Register<std::int64_t>("int64", &SerializeElement<std::int64_t>, true);
    Register<std::int16_t>("int16", &SerializeElement<std::int16_t>, true);
    Register<std::uint8_t>("uint8", &SerializeElement<std::uint8_t>, true);
    Register<FP>("FP", &SerializeElement<FP>, true);
    Register<FPVector2>("FPVector2", &SerializeElement<FPVector2>, true);
    Register<FPVector3>("FPVector3", &SerializeElement<FPVector3>, true);
    Register<EntityRef>("EntityRef", &SerializeElement<EntityRef>, true);
    Register<PlayerRef>("PlayerRef", &SerializeElement<PlayerRef>, true);
    Register<AssetRef>("AssetRef", &SerializeElement<AssetRef>, true);
    Register<Bool32>("Bool32", &SerializeElement<Bool32>, true);
}

}  // namespace lockstep
