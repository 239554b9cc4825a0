#pragma once
// Read-only access to frame data that views need and the kit only offers on writable frames.
#include <span>

#include "sim/model/CombatRecords.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace FrameReads {

// The character's buff list (empty when the handle resolves to nothing). Views never write it.
inline std::span<const Sim::CharacterBuff> Buffs(const Sim::Frame& frame, const Sim::Character& character) {
    lockstep::HeapList<Sim::CharacterBuff> list;
    if (!const_cast<Sim::Frame&>(frame).TryResolveList(character.Buffs(), list)) return {};
    const std::int32_t n = list.Count();
    if (n <= 0) return {};
    return {list.Data(), static_cast<std::size_t>(n)};
}

inline bool HasBuffList(const Sim::Frame& frame, const Sim::Character& character) {
    lockstep::HeapList<Sim::CharacterBuff> list;
    return const_cast<Sim::Frame&>(frame).TryResolveList(character.Buffs(), list);
}

// The last buff of that type, or null.
inline const Sim::CharacterBuff* FindBuff(const Sim::Frame& frame, const Sim::Character& character, Sim::CharacterBuffType type) {
    const auto buffs = Buffs(frame, character);
    for (auto it = buffs.rbegin(); it != buffs.rend(); ++it)
        if (it->Type == type) return &*it;
    return nullptr;
}

// Same entity, or both have characters of the same team.
inline bool IsTeam(const Sim::Frame& frame, lockstep::EntityRef a, lockstep::EntityRef b) {
    if (a == b) return true;
    const Sim::Character* ca = frame.TryGet<Sim::Character>(a);
    const Sim::Character* cb = frame.TryGet<Sim::Character>(b);
    return ca != nullptr && cb != nullptr && ca->Team == cb->Team;
}

}  // namespace FrameReads
