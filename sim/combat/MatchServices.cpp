// The default match-flow services (MatchServices.h).
#include "sim/combat/MatchServices.h"

#include <algorithm>
#include <mutex>

#include "platform/base/Log.h"
#include "sim/combat/CheckSajaPlayer.h"
#include "sim/combat/ObserverMode.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/MatchTables.h"

namespace Sim {

namespace {

void EnableByName(Frame& f, std::string_view name) { f.SystemEnableSafely(name); }

// IndexOfName gives a negative index for a system the match does not have, and such a name is
// skipped.
void DisableByName(Frame& f, std::string_view name) {
    const std::int32_t i = f.Context().Systems().IndexOfName(name);
    if (i >= 0) f.SystemDisable(i);
}

// The order matters: the event is raised while the global still holds the old state, while the
// GameStateChanged signal follows both writes, so its receivers read the new state and time 0.
// Systems are switched only after that signal. There is no test for an unchanged state: a second
// call with Playing repeats every step.
void DefaultGameStateChange(Frame& f, Sim::GameState state) {
    f.Events().GameStateChangedEvent(state);
    f.Global()->GameState = state;
    f.Global()->GameStateTime = lockstep::FP::Zero;
    f.Signals().GameStateChanged(state);
    // Without a runtime configuration the rule is None, so Playing enables just the first four
    // systems.
    const ::BaseRuleType rule = f.RuntimeConfig() ? f.RuntimeConfig()->GetBaseRule() : ::BaseRuleType::None;
    if (state == Sim::GameState::Playing) {
        EnableByName(f, SystemNames::NPC);
        EnableByName(f, SystemNames::Projectile);
        EnableByName(f, SystemNames::SubObject);
        EnableByName(f, SystemNames::MoveSub);
        Utilities::CheckSajaPlayer(f);
        // RoundBattle gets the danger zone, air drops, bots and kill markers but no train;
        // BattleRoyale gets all five.
        if (rule == ::BaseRuleType::BattleRoyale || rule == ::BaseRuleType::RoundBattle) {
            if (rule == ::BaseRuleType::BattleRoyale) EnableByName(f, SystemNames::Train);
            EnableByName(f, SystemNames::DangerZone);
            EnableByName(f, SystemNames::AirDrop);
            EnableByName(f, SystemNames::Bot);
            EnableByName(f, SystemNames::Killmarker);
        }
        if (f.RuntimeConfig() && f.RuntimeConfig()->ObserverUID > 0) Utilities::SetObserverMode(f);
    } else if (state == Sim::GameState::Finish) {
        // Finish stops only these two; the other systems stay as they were.
        DisableByName(f, SystemNames::DangerZone);
        DisableByName(f, SystemNames::Bot);
    }
}

bool DefaultIsDangerZoneEntityRef(Frame& f, lockstep::EntityRef value) {
    const DangerZone* zone = f.TryGetSingleton<DangerZone>();
    return zone && zone->EntityRef == value;
}

void DefaultRecordRoundResult(Frame& f, std::int32_t teamId) {
    RoundData* round = f.TryGetSingleton<RoundData>();
    if (!round) return;
    lockstep::HeapList<std::int32_t> winners;
    // The list is allocated when the stored pointer resolves to none, and the new pointer is kept
    // in the singleton so that later rounds append to the same list.
    if (!f.TryResolveList(round->WinnerRecordsPtr, winners)) {
        round->WinnerRecordsPtr = f.AllocateList<std::int32_t>(8);
        if (!f.TryResolveList(round->WinnerRecordsPtr, winners)) return;
    }
    winners.Add(teamId);
    rk::Log::Info("Winner of Round# {} :: Team {}", round->CurrentRound, teamId);
}

// One pass looks for the attacker's own entry and notes the first free slot and the lowest filled
// one in case there is none. With a full table of 40, 10 and 25, a new attacker with 10 points
// changes nothing, while one with 11 replaces the entry of 10 and starts at 11, not 21.
void DefaultAddAggro(Frame&, Aggro& aggro, lockstep::EntityRef attacker, std::int32_t point) {
    constexpr std::int32_t kCap = 255;
    AggroData* fewest = nullptr;
    AggroData* free = nullptr;
    for (AggroData& entry : aggro.Data) {
        // The validity test keeps an invalid attacker from matching an empty slot.
        if (entry.EntityRef == attacker && attacker.IsValid()) {
            // The sum is capped before it is narrowed: 250 plus 10 is stored as 255.
            entry.Point = static_cast<std::int16_t>(std::min<std::int32_t>(entry.Point + point, kCap));
            return;
        }
        if (!entry.EntityRef.IsValid()) {
            // The search goes on past a free slot, since the attacker's entry may come later;
            // stopping here could give one attacker two entries.
            if (!free) free = &entry;
        } else if (!fewest || entry.Point < fewest->Point) {
            fewest = &entry;
        }
    }
    AggroData* target = free ? free : (fewest && point > fewest->Point ? fewest : nullptr);
    if (!target) return;
    target->EntityRef = attacker;
    target->Point = static_cast<std::int16_t>(std::min(point, kCap));
}

void DefaultBehaviorAIOnDamaged(Frame&, lockstep::EntityRef, lockstep::EntityRef) {}

// Orders setters among themselves; GetMatchServices takes no lock and relies on the table being
// filled before a match runs.
std::mutex gMutex;
MatchServices& Current() {
    // Starts with the defaults, so a reader that comes before any SetMatchServices call still
    // finds every hook set.
    static MatchServices services = DefaultMatchServices();
    return services;
}

}  // namespace

MatchServices DefaultMatchServices() {
    return {&DefaultGameStateChange, &DefaultIsDangerZoneEntityRef, &DefaultRecordRoundResult, &DefaultAddAggro,
            &DefaultBehaviorAIOnDamaged};
}

const MatchServices& GetMatchServices() { return Current(); }

// A null member goes back to the default, not to the hook in force: passing a table with only
// AddAggro set resets the other four.
void SetMatchServices(const MatchServices& services) {
    const std::lock_guard lock(gMutex);
    const MatchServices d = DefaultMatchServices();
    MatchServices& c = Current();
    c.GameStateChange = services.GameStateChange ? services.GameStateChange : d.GameStateChange;
    c.IsDangerZoneEntityRef = services.IsDangerZoneEntityRef ? services.IsDangerZoneEntityRef : d.IsDangerZoneEntityRef;
    c.RecordRoundResult = services.RecordRoundResult ? services.RecordRoundResult : d.RecordRoundResult;
    c.AddAggro = services.AddAggro ? services.AddAggro : d.AddAggro;
    c.BehaviorAIOnDamaged = services.BehaviorAIOnDamaged ? services.BehaviorAIOnDamaged : d.BehaviorAIOnDamaged;
}

bool HasSystem(const Frame& f, std::string_view name) { return f.Context().Systems().IndexOfName(name) >= 0; }

}  // namespace Sim
