/*
 * Validates a match's settings, owns its systems and works out which systems react to which
 * component type. The reaction lists are built on the first Prepare, once the component registry
 * is frozen, and again whenever SetSystems replaces the systems after that. Player actors are kept
 * apart in a table that grows on demand.
 */
#include "platform/lockstep/FrameContext.h"

#include <stdexcept>

namespace lockstep {

GlobalsLayout GlobalsLayout::Default() { return For<KitGlobals>(&KitGlobals::Systems, &KitGlobals::Rng, &KitGlobals::Meta, &KitGlobals::Serialize); }

FrameContext::FrameContext(SimulationSettings settings, GlobalsLayout layout)
    : settings_(settings), layout_(std::move(layout)), systems_(std::make_unique<SystemSet>()) {
    if (settings_.EntityCapacity <= 0 || settings_.EntityCapacity > (1 << 20)) throw std::invalid_argument("entity capacity out of range");
    if (settings_.TicksPerSecond <= 0) throw std::invalid_argument("ticks per second must be positive");
    // The input offset is not checked, because a layout without input slots is valid.
    if (layout_.Size == 0 || layout_.SystemsOffset < 0 || layout_.RngOffset < 0 || layout_.MetaOffset < 0 || !layout_.Serialize)
        throw std::invalid_argument("incomplete globals layout");
}

void FrameContext::SetSystems(std::vector<std::unique_ptr<SystemBase>> roots) {
    systems_ = std::make_unique<SystemSet>(std::move(roots));
    // The old lists point into the systems just destroyed, so they are rebuilt at once if the
    // component types are already fixed.
    reactionsBuilt_ = false;
    if (components_.Frozen()) BuildReactions();
}

void FrameContext::Prepare() {
    components_.Freeze();
    if (!reactionsBuilt_) BuildReactions();
}

void FrameContext::BuildReactions() {
    const auto n = static_cast<std::size_t>(components_.Count());
    added_.assign(n, {});
    removed_.assign(n, {});
    // Walking the systems in list order for each type keeps that order in the receivers. A null
    // cast means the system does not react.
    for (std::size_t t = 0; t < n; ++t) {
        const auto& info = components_.At(static_cast<std::int32_t>(t));
        for (SystemBase* s : systems_->All()) {
            if (void* a = info.CastAdded(s)) added_[t].push_back({a, s->RuntimeIndex()});
            if (void* r = info.CastRemoved(s)) removed_[t].push_back({r, s->RuntimeIndex()});
        }
    }
    reactionsBuilt_ = true;
}

void FrameContext::SetPlayerActor(std::int32_t player, std::int32_t actor) {
    if (player < 0 || player >= 1024) return;
    // Skipped players stay empty: setting player 5 first makes six slots, with 0 to 4 unset.
    if (actors_.size() <= static_cast<std::size_t>(player)) actors_.resize(static_cast<std::size_t>(player) + 1);
    actors_[static_cast<std::size_t>(player)] = actor;
}

std::optional<std::int32_t> FrameContext::PlayerActor(std::int32_t player) const {
    if (player < 0 || static_cast<std::size_t>(player) >= actors_.size()) return std::nullopt;
    return actors_[static_cast<std::size_t>(player)];
}

}  // namespace lockstep
