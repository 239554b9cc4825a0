/*
 * Looks up the followed character, its sight and its buffs in a frame for the displays, answering
 * null when no match is installed or the lookup finds nothing.
 */
#include "client/Game/UI/WorldDisplayMatch.h"

#include "sim/combat/CharacterOps.h"

const Sim::Character* WorldDisplayMatch::FollowedCharacter(const Sim::Frame& frame) {
    WorldDisplayMatch* m = Current();
    if (m == nullptr) return nullptr;
    return frame.TryGet<Sim::Character>(m->CurrentReference());
}

namespace worldreads {

bool Sees(const Sim::Frame& frame, const Sim::Character& followed, lockstep::EntityRef entity) {
    return Sim::IsVisible(Reading(frame), followed, entity);
}

// The result points to the buff TryGetBuff found, handed back as const.
const Sim::CharacterBuff* Buff(const Sim::Frame& frame, const Sim::Character& character, Sim::CharacterBuffType type) {
    Sim::CharacterBuff* buff = nullptr;
    return Sim::TryGetBuff(Reading(frame), character, type, buff) ? buff : nullptr;
}

}  // namespace worldreads
