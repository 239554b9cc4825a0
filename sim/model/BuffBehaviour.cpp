#include "sim/model/BuffBehaviour.h"

namespace Sim {

void Buff::OnDestroy(Frame&, CharacterBuff&, Character&, bool&) const {}

void Buff::OnDamageTaken(Frame&, CharacterBuff&, DamageInfo&) const {}

void Buff::OnDamageDealt(Frame&, CharacterBuff&, DamageInfo&) const {}

void Buff::OnChangedBattleState(Frame&, CharacterBuff&, Character&, Player&, Sim::PlayerBattleState, Sim::PlayerBattleState) const {}

const Buff* Buff::Get(std::int32_t type) { return Utilities::BehaviourTable<Buff>::Get(type); }

}  // namespace Sim
