#pragma once
// The small helpers every unit script file uses: action spans, positions, the entities of a
// query's hits and the time line of a skill whose marks act only for a player. Header-only, in
// namespace Sim, so a unit file includes it and writes no copy of its own.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Scratch.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "sim/abilities/Projectiles.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"

namespace Sim {

// The most actions one event row gives; the fixed buffer the scripts build actions into.
inline constexpr std::size_t kMaxActions = 16;
using Actions = std::array<SkillAction, kMaxActions>;

// The first n actions of a buffer (none for a negative count).
inline std::span<const SkillAction> Span(const Actions& actions, std::int32_t n) {
    return {actions.data(), static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(kMaxActions)))};
}
inline std::span<const SkillAction> Span(const std::vector<SkillAction>& actions) { return {actions.data(), actions.size()}; }

// The entity's position; the origin without a transform. The writable form marks the entity as
// possibly moved (as any writable component read does); the read-only form marks nothing.
inline lockstep::FPVector2 PositionOf(Frame& f, lockstep::EntityRef e) {
    const auto* t = f.TryGet<lockstep::Transform2D>(e);
    return t ? t->Position : lockstep::FPVector2{};
}
inline lockstep::FPVector2 PositionOf(const Frame& f, lockstep::EntityRef e) {
    const auto* t = f.TryGet<lockstep::Transform2D>(e);
    return t ? t->Position : lockstep::FPVector2{};
}

// The entities of the hits in query order, each once (statics left out), so that applying actions
// to one of them never works on a result the actions may have changed.
// The form with `out` fills the caller's list (cleared first; no allocation once it is large
// enough).
inline void HitEntities(const std::vector<lockstep::Hit2D>& hits, std::vector<lockstep::EntityRef>& out) {
    out.clear();
    for (const lockstep::Hit2D& hit : hits)
        if (hit.Entity.IsValid() && std::find(out.begin(), out.end(), hit.Entity) == out.end()) out.push_back(hit.Entity);
}
inline std::vector<lockstep::EntityRef> HitEntities(const std::vector<lockstep::Hit2D>& hits) {
    std::vector<lockstep::EntityRef> out;
    HitEntities(hits, out);
    return out;
}
// HitEntities of one skill overlap query. The form with `out` fills the caller's list and keeps
// the query's hits in a lease of the thread's scratch lists: the scripts that run in the tick
// (and may query again from inside the actions they apply) use it with a leased `out`.
inline void QueryEntities(Frame& f, lockstep::FPVector2 at, lockstep::FP rotation, const lockstep::Shape2D& shape, std::int32_t mask,
                          std::int32_t options, std::vector<lockstep::EntityRef>& out) {
    auto hitsLease = rk::ThreadScratch<lockstep::Hit2D>().Borrow();
    Utilities::SkillOverlapShape(f, at, rotation, shape, mask, options, *hitsLease);
    HitEntities(*hitsLease, out);
}
inline std::vector<lockstep::EntityRef> QueryEntities(Frame& f, lockstep::FPVector2 at, lockstep::FP rotation, const lockstep::Shape2D& shape,
                                                      std::int32_t mask, std::int32_t options) {
    return HitEntities(Utilities::SkillOverlapShape(f, at, rotation, shape, mask, options));
}

// The time line of a skill whose marks act only for a player: a caster without a Sim::Player
// plays nothing and leaves the skill at the time line's last mark (endMark). True when the
// caster is not a player: the script stops there.
inline bool PlaysOnlyForAPlayer(Frame& f, Character& character, std::int64_t endMark, std::int32_t previous, std::int32_t current) {
    if (f.Has<Player>(character.EntityRef)) return false;
    if (Skill::IsTriggered(endMark, previous, current)) ExitSkill(f, character, Sim::ExitSkillCause::None);
    return true;
}

}  // namespace Sim
