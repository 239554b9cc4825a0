/*
 * Gives each buff hook an empty default, so a behaviour overrides just the events it reacts to.
 */
#include "sim/model/BuffBehaviour.h"

namespace Sim {

void Buff::OnUpdate(Frame&, CharacterBuff&, Character&) const {}

void Buff::OnDestroy(Frame&, CharacterBuff&, Character&, bool&) const {}

void Buff::OnDamageTaken(Frame&, CharacterBuff&, DamageInfo&) const {}

void Buff::OnDamageDealt(Frame&, CharacterBuff&, DamageInfo&) const {}

void Buff::OnChangedBattleState(Frame&, CharacterBuff&, Character&, Player&, Sim::PlayerBattleState, Sim::PlayerBattleState) const {}

void Buff::OnSkillFired(Frame&, CharacterBuff&, Character&, const ::SkillTableRow*, Sim::FireState) const {}

// The first call builds the instances and closes registration, so it must not run during static
// initialisation.
const Buff* Buff::Get(std::int32_t type) { return Utilities::BehaviourTable<Buff>::Get(type); }

}  // namespace Sim
