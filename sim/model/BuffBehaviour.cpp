#include "sim/model/BuffBehaviour.h"

namespace Sim {

void Buff::OnDestroy(Frame&, CharacterBuff&, Character&, bool&) const {}

const Buff* Buff::Get(std::int32_t type) { return Utilities::BehaviourTable<Buff>::Get(type); }

}  // namespace Sim
