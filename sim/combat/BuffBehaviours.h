#pragma once
// The behaviours of the shared buff types (BuffBehaviours.cpp), the orbiting orbs' base
// (Buff2000.cpp) and the power stones (PowerStoneBuffs.cpp), each a stateless Sim::Buff
// registered under its type number (sim/model/BehaviourRegistry.h).
//
// Behaviours that deal damage or heal (4, 6, 12, 13, 2000202) or cleanse (1010003) may see their
// own entry moved, taken out or its whole list released (death) by that call: they hold the
// entry through a BuffEntryRef and take it again after each such call, stopping when it is gone.
//
// Buff2000 is public so that the orb variants of the pilot abilities derive from it and override
// its properties; the other classes are private to their files.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/BuffBehaviour.h"

namespace Sim {

class Frame;
struct Character;
struct CharacterBuff;

// Orbiting orbs (OrbitBase 2000): the owner's Sim::Orbit holds the state; the orbs are
// sub-objects of orbType circling the owner.
class Buff2000 : public Buff {
public:
    // At most this many slots exist (Sim::Orbit::Orbs).
    static constexpr std::int32_t kSlots = 4;

    virtual lockstep::FP ColliderRadius() const { return lockstep::FP(2); }
    virtual lockstep::FP OrbitalRadius() const { return lockstep::FP(4); }
    virtual std::int32_t MaxOrbSlot() const { return 3; }
    virtual bool IsTrigger() const { return false; }
    // Degrees per second.
    virtual lockstep::FP OrbitalSpeed() const { return lockstep::FP(120); }
    virtual Sim::SubObjectType orbType() const { return Sim::SubObjectType::Kumiho_Orb; }

    // UpdateOrbit when the owner has a Sim::Orbit, else InitOrbit.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override;
    // RemoveOrbit.
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override;
    // RemoveOrbit on entering PreKnockdown.
    void OnChangedBattleState(Frame& f, CharacterBuff& buff, Character& character, Player& player, Sim::PlayerBattleState previous,
                              Sim::PlayerBattleState next) const override;

    // Adds the owner's Sim::Orbit from the properties (MaxOrbSlot clamped to 0..4), with an empty
    // target list of capacity 8, every slot empty and CurrentOrbCount 0.
    void InitOrbit(Frame& f, CharacterBuff& buff, Character& character) const;
    // One tick of the orbit (needs the owner's 2D transform and Sim::Orbit): MaxOrbSlot and
    // CurrentOrbCount clamped to 0..4 (nothing more at 0 slots), the angle advanced, orbs that no
    // longer exist dropped (each lowering the wanted count), orbs made or destroyed until the
    // count matches (ending early when no slot can change: no free or no filled slot, or a
    // sub-object that cannot be made), then every orb placed on the circle.
    void UpdateOrbit(Frame& f, CharacterBuff& buff, Character& character) const;
    // The entry's Value = 0; the orbs destroyed, the target list freed and the Sim::Orbit removed.
    void RemoveOrbit(Frame& f, CharacterBuff& buff, Character& character) const;
    // The owner's CurrentOrbCount; 0 without a Sim::Orbit.
    static std::int32_t GetOrbCount(Frame& f, const Character& character);
};

// The position of buff in the character's list (compared by address), or -1 when it is not one
// of its entries: what a behaviour needs to hold its entry through a BuffEntryRef.
std::int32_t IndexOfBuff(Frame& f, const Character& character, const CharacterBuff& buff);

// Keeps the objects holding the behaviour registrations in every program that links the buff
// operations (called from RegisterCombatHooks); does nothing else.
void LinkBuffBehaviours();
void LinkBuff2000();
void LinkPowerStoneBuffs();

}  // namespace Sim
