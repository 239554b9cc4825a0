#pragma once
// Items, their stock pools and pick-up (Sim::ItemSystem), and the item crates
// (Sim::Flow::ItemCrateSystem). The crate system completes the data model's Sim::ItemCrateSystem,
// which keeps a crate's drop list with the crate component, and keeps its list name
// "Sim.ItemCrateSystem"; it is created with the item system made just before it. The per-tick
// work and the signal handlers come with the item and crate rules.
#include "platform/lockstep/System.h"
#include "sim/model/ReactingSystems.h"

namespace Sim {

class ItemSystem : public lockstep::SystemBase {
public:
    ItemSystem() : SystemBase("Sim.ItemSystem") {}
};

namespace Flow {

class ItemCrateSystem : public Sim::ItemCrateSystem {
public:
    explicit ItemCrateSystem(ItemSystem* itemSystem) : itemSystem_(itemSystem) {}
    ItemSystem* Items() const { return itemSystem_; }

private:
    ItemSystem* itemSystem_;
};

}  // namespace Flow

}  // namespace Sim
