#pragma once
// Buff behaviours: what a buff type does, as one stateless object per type, looked up by the
// type number. A buff entry (Sim::CharacterBuff) is data; its working fields (Value, SubValue,
// SubTime, FPSubValue) are the behaviour's state, so a behaviour holds nothing of its own.
//
// Behaviour classes register themselves where they are defined, at namespace scope of their
// .cpp file, under the number their name carries or an explicit one:
//     class Buff2000101 : public Buff { ... };
//     RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000101);   // key 2000101
//     RK_REGISTER_BUFF(SomeProbe, 2000101);              // the same, by number
// The registry is built from the registrations the first time Buff::Get runs and never changes
// afterwards; two registrations under one number stop the program at start-up (two behaviours
// for one number is a mistake in the behaviour code). A type without a registered
// class has no behaviour, and its hooks are skipped.
//
// A registration in a static library is kept only when the linker keeps its object file: a
// library that holds nothing but registrations must be linked whole.
#include <cstdint>

#include "sim/enums/CharacterBuffType.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/BehaviourRegistry.h"
#include "sim/model/DamageInfo.h"

struct SkillTableRow;  // tables/SkillTables.h

namespace Sim {

class Frame;
struct Character;
struct CharacterBuff;
struct Player;

class Buff {
public:
    virtual ~Buff() = default;

    // Every tick, for every enabled entry (valid or not), last to first, by the character
    // system. The base does nothing.
    virtual void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const;
    // An entry is being removed: by a hooked removal (RemoveBuff with a source, RemoveAllBuffs),
    // by cleansing, or when the character system collects it. cancel is false on entry; a
    // behaviour that sets it keeps its entry. The base does nothing.
    virtual void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const;
    // The owner's player changes battle state (before the new state is stored), for a valid
    // entry whose type has a Buff table row. The base does nothing.
    virtual void OnChangedBattleState(Frame& f, CharacterBuff& buff, Character& character, Player& player,
                                      Sim::PlayerBattleState previous, Sim::PlayerBattleState next) const;
    // The owner's player fires a skill (row: its Skill table row, null when missing), for every
    // entry (valid or not), after the pilot and robot hooks and before the skill starts. The base
    // does nothing.
    virtual void OnSkillFired(Frame& f, CharacterBuff& buff, Character& character, const ::SkillTableRow* row,
                              Sim::FireState fireState) const;

    // The damage rules: a valid entry of the victim, then of the attacker, may change the record.
    // The base does nothing.
    virtual void OnDamageTaken(Frame& f, CharacterBuff& buff, DamageInfo& damage) const;
    virtual void OnDamageDealt(Frame& f, CharacterBuff& buff, DamageInfo& damage) const;

    // The behaviour registered for the type, or null.
    static const Buff* Get(std::int32_t type);
    static const Buff* Get(Sim::CharacterBuffType type) { return Get(static_cast<std::int32_t>(type)); }
};

}  // namespace Sim

// Registers Class (default-constructible, derived from Sim::Buff) as the behaviour of the buff
// type number TypeNumber. Once per class and number, at namespace scope of a .cpp file.
#define RK_REGISTER_BUFF(Class, TypeNumber) RK_REGISTER_BEHAVIOUR_AS(::Sim::Buff, Class, TypeNumber)
