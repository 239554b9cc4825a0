#pragma once
// Signals that the kit itself raises (the game's systems implement the ones they need; they are
// delivered like the game's own signals: to systems enabled in the hierarchy, in list order).
// The physics trigger signals live with the physics (Physics2D.h).
#include "platform/lockstep/Refs.h"

namespace lockstep {

class Frame;

// A player's data (for example the game's user id) arrived and is readable through
// Frame::GetPlayerData; raised at the start of the tick that carries it, before the systems run.
class ISignalOnPlayerDataSet {
public:
    virtual void OnPlayerDataSet(Frame& f, PlayerRef player) = 0;

protected:
    ~ISignalOnPlayerDataSet() = default;
};

// An entity was made from an entity prototype (CreateEntity, or one of a map's batch after the
// whole batch was materialised).
class ISignalOnEntityPrototypeMaterialized {
public:
    virtual void OnEntityPrototypeMaterialized(Frame& f, EntityRef entity, AssetRef prototype) = 0;

protected:
    ~ISignalOnEntityPrototypeMaterialized() = default;
};

}  // namespace lockstep
