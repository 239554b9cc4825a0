#pragma once
// The systems that react to components being added to or removed from entities, declared with
// those reactions (their per-tick work belongs to the combat and match-flow rules):
//   CharacterSystem   Sim::Character added and removed (its per-tick pass is a hook)
//   SightSystem       Sim::Sight added and removed
//   ItemCrateSystem   Sim::ItemCrate added and removed
//   NPCPatrolSystem   Sim::PatrolRoute added and removed
//   CheatSystem       Sim::Player added (present only when the configuration enables cheats),
//                     and the OnCharacterDamaged signal that feeds its damage trackers.
// Removal reactions run before the component's removal hook, so they see its handles intact.
#include "platform/lockstep/Components.h"
#include "platform/lockstep/System.h"
#include "sim/model/Components.h"
#include "sim/model/Signals.h"

namespace Sim {

class Frame;

class CharacterSystem : public lockstep::SystemBase,
                        public lockstep::ISignalOnComponentAdded<Character, Frame>,
                        public lockstep::ISignalOnComponentRemoved<Character, Frame> {
public:
    CharacterSystem() : SystemBase("Sim.CharacterSystem") {}
    // Writes the entity into EntityRef and gives the character a buff list of capacity 16.
    void OnAdded(Frame& f, lockstep::EntityRef entity, Character* component) override;
    // With a buff list: ends every buff (the end-buffs hook), frees the list, clears the handle.
    void OnRemoved(Frame& f, lockstep::EntityRef entity, Character* component) override;

    // Ending the buffs of a character being removed is a combat rule (RemoveAllBuffs): the
    // combat library registers it here at start-up (Sim::RegisterCombatHooks). Without one the
    // list is only freed. Process-wide; set before the first frame is made.
    using EndBuffsHook = void (*)(Frame& f, Character& character);
    static void SetEndBuffsHook(EndBuffsHook hook);
    static EndBuffsHook GetEndBuffsHook();

    // Once per tick: the per-tick pass over the characters (velocity, water, in-battle time,
    // knockback, buff updates and collection) is a combat rule, registered here at start-up like
    // the end-buffs hook (Sim::RegisterCombatHooks). Without one a tick changes nothing here.
    // Process-wide; set before the first frame is made.
    void Update(lockstep::Frame& f) override;
    using UpdateHook = void (*)(Frame& f);
    static void SetUpdateHook(UpdateHook hook);
    static UpdateHook GetUpdateHook();
};

class SightSystem : public lockstep::SystemBase,
                    public lockstep::ISignalOnComponentAdded<Sight, Frame>,
                    public lockstep::ISignalOnComponentRemoved<Sight, Frame>,
                    public ISignalOnCharacterDestroy {
public:
    SightSystem() : SystemBase("Sim.SightSystem") {}
    void OnAdded(Frame& f, lockstep::EntityRef entity, Sight* component) override;
    // Hands a removed host's visible set to a teammate (MigrateHost).
    void OnRemoved(Frame& f, lockstep::EntityRef entity, Sight* component) override;
    // Bushes and visible sets: the update rule. Without one registered, nothing.
    void Update(lockstep::Frame& f) override;
    // A destroyed character that still has a Sim::Sight gives its visible set back to the heap
    // (the handle is emptied).
    void OnCharacterDestroy(Frame& f, lockstep::EntityRef source, lockstep::EntityRef target) override;

    // The per-tick rule and the hand-over need the team and buff rules: the combat library
    // registers them at start-up (Sim::RegisterSightHooks). A null member keeps the default
    // (nothing). Process-wide; set before the first frame is made.
    struct Rules {
        void (*Update)(Frame& f) = nullptr;
        void (*MigrateHost)(Frame& f, lockstep::EntityRef entity, Sight& sight) = nullptr;
    };
    static void SetRules(Rules rules);
    static Rules GetRules();

protected:
    // Calls the registered hand-over rule.
    virtual void MigrateHost(Frame& f, lockstep::EntityRef entity, Sight* sight);
};

class ItemCrateSystem : public lockstep::SystemBase,
                        public lockstep::ISignalOnComponentAdded<ItemCrate, Frame>,
                        public lockstep::ISignalOnComponentRemoved<ItemCrate, Frame> {
public:
    ItemCrateSystem() : SystemBase("Sim.ItemCrateSystem") {}
    // A crate without a drop list gets one of capacity 8.
    void OnAdded(Frame& f, lockstep::EntityRef entity, ItemCrate* component) override;
    // Frees the drop list (the removal hook then clears the handle).
    void OnRemoved(Frame& f, lockstep::EntityRef entity, ItemCrate* component) override;
};

class NPCPatrolSystem : public lockstep::SystemBase,
                        public lockstep::ISignalOnComponentAdded<PatrolRoute, Frame>,
                        public lockstep::ISignalOnComponentRemoved<PatrolRoute, Frame> {
public:
    NPCPatrolSystem() : SystemBase("Sim.NPCPatrolSystem") {}
    // LastWayPointIndex -1, a new Waypoints list of capacity 8, SqrThreshold 1.0.
    void OnAdded(Frame& f, lockstep::EntityRef entity, PatrolRoute* component) override;
    // Frees Waypoints and clears the handle.
    void OnRemoved(Frame& f, lockstep::EntityRef entity, PatrolRoute* component) override;
};

class CheatSystem : public lockstep::SystemBase, public lockstep::ISignalOnComponentAdded<Player, Frame>, public ISignalOnCharacterDamaged {
public:
    CheatSystem() : SystemBase("Sim.CheatSystem") {}
    // Every player gets a damage tracker.
    void OnAdded(Frame& f, lockstep::EntityRef entity, Player* component) override;
    // Feeds the tracker of the damage's source: a new streak resets the totals first.
    void OnCharacterDamaged(Frame& f, lockstep::EntityRef target, lockstep::EntityRef source, std::int32_t value) override;
};

}  // namespace Sim
