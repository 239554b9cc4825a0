// The observer's removal from play (ObserverMode.h).
#include "sim/combat/ObserverMode.h"

#include <cstddef>
#include <vector>

#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "platform/base/Scratch.h"

namespace Sim::Utilities {

using lockstep::EntityRef;
using lockstep::FP;

namespace {

constexpr FP kObserverDotTime = FP(5);
constexpr FP kObserverDotValue = FP::FromRaw(65536000);  // 1000 damage each tick of the DOT
constexpr std::int32_t kMatchRuleSkillId = -1;

// Does nothing for an entity without a Character. The entity is its own source, so the damage is
// credited to no other player.
void GiveObserverDot(Frame& f, EntityRef e) {
    if (Character* c = f.TryGet<Character>(e))
        AddBuff(f, *c, Sim::CharacterBuffType::DOTAttack, e, NullableFP(kObserverDotTime), kObserverDotValue, kMatchRuleSkillId, 0, 0);
}

}  // namespace

void SetObserverMode(Frame& f) {
    const RuntimeConfig* config = f.RuntimeConfig();
    if (!config) return;
    // The walk's order is fixed before any buff is added (adding runs hooks).
    auto playersLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& players = *playersLease;
    f.FilterWithoutCulling<Player, Character>().Each([&](EntityRef e, Player*, Character*) { players.push_back(e); });

    std::size_t i = 0;
    std::int32_t team = 0;
    bool found = false;
    for (; i < players.size(); ++i) {
        // The list holds entity references, not pointers, so the components are looked up again
        // for each entry.
        const Player* p = f.TryGet<Player>(players[i]);
        const std::optional<PlayerRecord> record = p ? GetPlayerConfig(f, *p) : std::nullopt;
        const Character* c = f.TryGet<Character>(players[i]);
        if (!record || !c || record->UID != config->ObserverUID) continue;
        // The team is copied before the buff is added, because the hooks that run then may change
        // the frame and leave c stale.
        team = c->Team;
        GiveObserverDot(f, players[i]);
        found = true;
        break;
    }
    if (!found || !config->IsSquadSystemRequired()) return;
    // The search continues from the observer's own index. In the walk A (team 1), observer (team
    // 1), B (team 2), C (team 1), C gets the buff and A is passed over.
    for (std::size_t j = i + 1; j < players.size(); ++j) {
        const Character* c = f.TryGet<Character>(players[j]);
        if (!c || !IsTeam(team, c->Team)) continue;
        GiveObserverDot(f, players[j]);
        // One teammate is enough; later members of the team stay untouched.
        return;
    }
}

}  // namespace Sim::Utilities
