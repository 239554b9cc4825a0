// Rounds, arenas and the match result of round battles (ModeSystems.h).
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/base/Scratch.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/flow/GameProgressSystem.h"
#include "sim/flow/ModeSystems.h"
#include "sim/flow/SystemNames.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/MatchStartChecks.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace Sim {

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::HeapList;
namespace Names = FlowSystemNames;

// The upper bound of the spawn angle draw: 2 pi.
constexpr FP kFullTurn = FP::FromRaw(411774);
// Inclusive limit of the whole-number distance drawn in Setup: a player starts 0, 1, 2 or 3 away
// from its base point.
constexpr std::int32_t kMaxSpawnDistance = 3;
// A round battle sets phase 6 at every round, so its Hellfire group needs seven rows.
constexpr std::size_t kRoundZonePhase = 6;
constexpr FP kRoundZoneClock = FP(220);

// Null when the context has no asset database or the map asset is not found, so callers must test
// the result; Setup then falls back to zone 0.
const SpawnPositionSpec* SpawnSpec(Frame& f) {
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const lockstep::MapAsset* map = db ? db->Get<lockstep::MapAsset>(f.Global()->Map) : nullptr;
    return map ? FindSpawnPositionSpec(*db, *map) : nullptr;
}

// The wins of each team in record order: (team, wins), first winners first.
std::vector<std::pair<std::int32_t, std::int32_t>> WinsByTeam(Frame& f) {
    std::vector<std::pair<std::int32_t, std::int32_t>> wins;
    const RoundData* round = f.TryGetSingleton<RoundData>();
    HeapList<std::int32_t> records;
    if (!round || !f.TryResolveList(round->WinnerRecordsPtr, records)) return wins;
    for (std::int32_t i = 0; i < records.Count(); ++i) {
        // The linear search keeps teams in the order of their first win, which MatchWinner needs
        // for ties: records 2, 1, 1, 2 give (2, 2), (1, 2).
        const std::int32_t team = records[i];
        bool counted = false;
        for (auto& [t, n] : wins)
            if (t == team) {
                ++n;
                counted = true;
            }
        if (!counted) wins.emplace_back(team, 1);
    }
    return wins;
}

// A player from the second round on: battle state and kill bonus reset; a dead one built again
// from its pilot and robot rows; then full health and shield, ready skills, growth buffs.
void RebuildPlayer(Frame& f, EntityRef e) {
    Player* player = f.TryGet<Player>(e);
    Character* character = f.TryGet<Character>(e);
    if (!player || !character) return;
    player->BattleData.State = Sim::PlayerBattleState::Normal;
    player->KillBonus = 0;
    const PlayerSystemSteps& steps = GetPlayerSystemSteps();
    // Only dead players are built again. Survivors skip to the refill below and keep their buff
    // list.
    if (character->IsDead) {
        const auto& pilots = Tables::Pilot();
        const auto& robots = Tables::Robot();
        const ::PilotTableRow* pilotRow = pilots ? (*pilots)[static_cast<std::int32_t>(player->PilotType)] : nullptr;
        const ::RobotTableRow* robotRow = robots ? (*robots)[static_cast<std::int32_t>(player->RobotType)] : nullptr;
        if (!pilotRow || !robotRow) {
            rk::Log::Error("{}player {} has no {} row: it stays dead", rk::Log::Prefix("RoundSystem", "Setup"), e.ToString(),
                           pilotRow ? "Robot" : "Pilot");
            return;
        }
        character->IsDead = false;
        // The old list goes back to the frame heap before its handle is overwritten; otherwise
        // each rebuild would leak one list.
        if (character->BuffsPtr.Ptr != 0) f.FreeCollection(character->BuffsPtr);
        character->BuffsPtr = f.AllocateList<CharacterBuff>(16);
        Initialize(f, *character, *pilotRow, *robotRow, player->PilotLevel);
        // The steps called here get the whole frame and may change its components, so the pointers
        // are fetched again after each call instead of being kept. A component that has gone ends
        // the rebuild.
        if (!(player = f.TryGet<Player>(e))) return;
        steps.ProcessPassiveActions(f, *player, player->RobotPassive);
        if (!(player = f.TryGet<Player>(e))) return;
        steps.ProcessPassiveActions(f, *player, player->PilotPassive);
        if (!(player = f.TryGet<Player>(e)) || !(character = f.TryGet<Character>(e))) return;
        Pilots::Get(player->PilotType).Initialize(f, *character, *player);
        if (!(player = f.TryGet<Player>(e))) return;
    }
    player->Shield = player->MaxShield;
    if (Health* health = f.TryGet<Health>(e)) health->Current = health->Max;
    for (CharacterSkill* slot : {&player->PilotPassive, &player->PilotSkill1, &player->PilotSkill2, &player->RobotPassive,
                                 &player->RobotSkill1, &player->RobotSkill2})
        slot->Cooldown = FP::Zero;
    steps.ApplyAscensionBuffs(f, *player);
    if (!(player = f.TryGet<Player>(e))) return;
    steps.ApplyPowerStoneBuffs(f, *player);
}

// A round-battle rule set whose Hellfire group lacks the round's phase 6 would repeat Setup every
// tick (no zone) or never shrink: refused before the match starts.
void CheckRoundZoneRows(const RuntimeConfig& config, const Tables&, const lockstep::AssetDatabase&, std::vector<std::string>& errors) {
    const auto& ruleSets = Tables::RuleSet();
    const RuleSetTableRow* row = ruleSets ? (*ruleSets)[config.RuleSetID] : nullptr;
    if (!row || row->BaseRule != ::BaseRuleType::RoundBattle) return;
    const auto& hellfire = Tables::Hellfire();
    const rk::tables::RowGroup<HellfireTableRow>* rows = nullptr;
    // A missing table and a missing group both count as 0 rows and are reported like a short
    // group. Phases count from 0, so 6 rows still fail and 7 pass.
    const std::size_t count = hellfire && hellfire->TryGetByID(row->HellfireID, rows) && rows ? rows->size() : 0;
    if (count > kRoundZonePhase) return;
    errors.push_back("round battle RuleSet " + std::to_string(config.RuleSetID) + " needs at least 7 Hellfire rows of HellfireID " +
                     std::to_string(row->HellfireID) + " (has " + std::to_string(count) + ")");
}

// The comma expression registers the check during static initialisation and yields true; the
// variable exists only for that side effect.
[[maybe_unused]] const bool gCheckRegistered = (RegisterMatchStartCheck("flow.roundBattle", &CheckRoundZoneRows), true);

}  // namespace

// Prepares the singleton that the other methods share. The candidate list gets the indices 0 to
// TotalRoundCount - 1, one arena per round, because Setup uses one up each time. CurrentRound
// starts at 0 since Setup counts it up before use, and the final Setup state makes the next Update
// open round 1. Both lists live until Finalize ends the match.
void RoundSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    if (!f.TryGetSingleton<RoundData>()) f.Add(f.Create(), RoundData{});
    RoundData* round = f.TryGetSingleton<RoundData>();
    round->TotalRoundCount = RoundData::SetupTotalRoundCount;
    round->RequiredPointCount = RoundData::SetupRequiredPointCount;
    round->CurrentRound = 0;
    round->BreakTime = RoundData::SetupBreakTime;
    round->WinnerRecordsPtr = f.AllocateList<std::int32_t>(RoundData::ListCapacity);
    round->CandidateZoneIdsPtr = f.AllocateList<std::int32_t>(RoundData::ListCapacity);
    HeapList<std::int32_t> candidates;
    if (f.TryResolveList(round->CandidateZoneIdsPtr, candidates))
        for (std::int32_t i = 0; i < round->TotalRoundCount; ++i) candidates.Add(i);
    round->State = Sim::RoundState::Setup;
}

// Runs at most one step per tick. Setup leads to Prepared, where the round waits for the Playing
// signal to make it InProgress; RoundFinish then leads to Finalizing, which goes on to Break and
// back to Setup, or to MatchFinished. Prepared, InProgress and MatchFinished do no work here.
void RoundSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    const RoundData* round = f.TryGetSingleton<RoundData>();
    if (!round) return;
    switch (round->State) {
        case Sim::RoundState::Setup:
            Setup(f);
            break;
        case Sim::RoundState::Finalizing:
            Finalize(f);
            break;
        case Sim::RoundState::Break:
            Break(f);
            break;
        default:
            break;
    }
}

void RoundSystem::GameStateChanged(Frame& f, Sim::GameState gameState) {
    RoundData* round = f.TryGetSingleton<RoundData>();
    // A finished match stays finished: a late wipe-out must not open another round.
    if (!round || round->State == Sim::RoundState::MatchFinished) return;
    // The signal only marks the state; the scoring waits for the next Update, so it does not run
    // inside whatever raised the signal.
    if (gameState == Sim::GameState::RoundFinish) {
        round->ElapsedTime = FP::Zero;
        round->State = Sim::RoundState::Finalizing;
    } else if (gameState == Sim::GameState::Playing) {
        round->State = Sim::RoundState::InProgress;
    }
}

void RoundSystem::Setup(Frame& f) {
    RoundData* round = f.TryGetSingleton<RoundData>();
    round->ElapsedTime = FP::Zero;
    round->CurrentRound += 1;
    const std::int32_t number = round->CurrentRound;
    rk::Log::Info("Round#{} Begins", number);
    GameProgress::EnableSystem(f, Names::Item);
    GameProgress::EnableSystem(f, Names::Squad);
    GameProgress::EnableSystem(f, Names::DangerZone);
    // Leaving here keeps State at Setup, so the next Update tries again until a DangerZone
    // singleton exists.
    if (!f.TryGetSingleton<DangerZone>()) return;

    // The arena: a candidate index drawn and used up.
    const SpawnPositionSpec* spec = SpawnSpec(f);
    std::int32_t zoneId = 0;
    FPVector2 centre;
    HeapList<std::int32_t> candidates;
    round = f.TryGetSingleton<RoundData>();
    // Without a spec, arenas or remaining candidates no random number is drawn, and the round uses
    // zone 0 with the default centre.
    if (spec && !spec->DangerZoneArenaPositions.empty() && f.TryResolveList(round->CandidateZoneIdsPtr, candidates) &&
        candidates.Count() > 0) {
        const std::int32_t at = f.RNG().Next(0, candidates.Count());
        const std::int32_t index = candidates[at];
        // Using up the index keeps later rounds out of this arena: from candidates 0, 2, 3 a draw
        // of at = 1 picks arena 2 and leaves 0 and 3.
        candidates.Remove(index);
        if (index >= 0 && static_cast<std::size_t>(index) < spec->DangerZoneArenaPositions.size()) {
            const auto& arena = spec->DangerZoneArenaPositions[static_cast<std::size_t>(index)];
            zoneId = arena.DangerZoneId;
            centre = arena.Position;
        } else {
            rk::Log::Error("{}arena index {} is not one of the map's {} arenas: zone 0 at (0, 0)", rk::Log::Prefix("RoundSystem", "Setup"),
                           index, spec->DangerZoneArenaPositions.size());
        }
    }
    {
        // The same singleton serves every round, so the previous round's place, clock and finished
        // flag must all be overwritten.
        DangerZone* zone = f.TryGetSingleton<DangerZone>();
        zone->Id = zoneId;
        zone->Position = centre;
        zone->PhaseRateTick = kRoundZoneClock;
        zone->IsFinished = false;
    }

    auto spawnsLease = rk::ThreadScratch<FPVector2>().Borrow();

    std::vector<FPVector2>& spawns = *spawnsLease;
    // The order of PlayerArenaPositions matters: the first point with this zone id belongs to team
    // 1, the second to team 2, and so on.
    if (spec)
        for (const auto& point : spec->PlayerArenaPositions)
            if (point.DangerZoneId == zoneId) spawns.push_back(point.Position);
    if (spawns.empty()) rk::Log::Error("Unable to find spawn position inside current danger zone.");

    auto playersLease = rk::ThreadScratch<EntityRef>().Borrow();

    std::vector<EntityRef>& players = *playersLease;
    // Entities are collected first because RebuildPlayer changes components, which should not
    // happen while the filter is iterating.
    f.FilterWithoutCulling<Player, Character, lockstep::Transform2D, Health>().Each(
        [&](EntityRef e, Player*, Character*, lockstep::Transform2D*, Health*) { players.push_back(e); });
    for (const EntityRef e : players) {
        if (number >= 2) RebuildPlayer(f, e);
        // Both draws come before the checks that may skip a player, so each listed player takes
        // two numbers from the match's random stream either way. Moving them would shift every
        // later draw.
        const FP angle = f.RNG().Next(FP::Zero, kFullTurn);
        const std::int32_t distance = f.RNG().NextInclusive(0, kMaxSpawnDistance);
        const Character* character = f.TryGet<Character>(e);
        lockstep::Transform2D* transform = f.TryGet<lockstep::Transform2D>(e);
        if (!character || !transform) continue;
        FPVector2 base;
        if (!spawns.empty()) {
            // Team numbers start at 1, so team 2 reads spawns[1]. Team 0 gives -1 and falls back
            // to the arena centre.
            const std::int32_t index = character->Team - 1;
            if (index >= 0 && static_cast<std::size_t>(index) < spawns.size()) {
                base = spawns[static_cast<std::size_t>(index)];
            } else {
                base = centre;
                rk::Log::Error("{}zone {} has no spawn point for team {}: the player starts at the arena centre",
                               rk::Log::Prefix("RoundSystem", "Setup"), zoneId, character->Team);
            }
        }
        // A distance of 0 puts the player on the base point itself, whatever the angle.
        transform->Position = base + Utilities::GetUp(angle) * FP(distance);
    }

    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    if (f.TryResolveDictionary(f.Global()->Teams(), teams)) {
        // Iteration hands out entries by value, so the keys are gathered first and the flag is
        // written through GetPointer. The flag must be cleared each round: a team still marked
        // dead would not count as newly beaten.
        std::vector<std::int32_t> keys;
        for (auto entry : teams) keys.push_back(entry.Key);
        for (const std::int32_t key : keys)
            if (Sim::Team* team = teams.GetPointer(key)) team->IsDead = false;
    }

    rk::Log::Info("dangerZone->Position :: {}", f.TryGetSingleton<DangerZone>()->Position.ToString());
    // State is set before the signal, so listeners already see Prepared, and a change to
    // InProgress made by one of them is not overwritten afterwards.
    f.TryGetSingleton<RoundData>()->State = Sim::RoundState::Prepared;
    f.Signals().OnNewRoundBegin();
    f.Events().NewRoundBegin();
}

// Decides between another round and the end of the match by the best team's wins. If
// RequiredPointCount were 3, a lead of 2 would start a break and a lead of 3 would finish the
// match. Squad and danger zone stop either way; the item system is disabled only for a break, and
// Setup enables all three again.
void RoundSystem::Finalize(Frame& f) {
    GameProgress::DisableSystem(f, Names::Squad);
    GameProgress::DisableSystem(f, Names::DangerZone);
    const std::int32_t leading = LeadingScore(f);
    rk::Log::Info("leadingScore == {}", leading);
    RoundData* round = f.TryGetSingleton<RoundData>();
    if (leading < round->RequiredPointCount) {
        round->ElapsedTime = FP::Zero;
        GameProgress::DisableSystem(f, Names::Item);
        f.TryGetSingleton<RoundData>()->State = Sim::RoundState::Break;
        return;
    }
    rk::Log::Info("Final Round End");
    // Set before anything is announced, so that GameStateChanged ignores state changes raised from
    // here on.
    round->State = Sim::RoundState::MatchFinished;
    // Must come before the lists are freed, because the winner is counted from WinnerRecordsPtr.
    SendMatchResult(f);
    round = f.TryGetSingleton<RoundData>();
    if (round->WinnerRecordsPtr.Ptr != 0) f.FreeCollection(round->WinnerRecordsPtr);
    if (round->CandidateZoneIdsPtr.Ptr != 0) f.FreeCollection(round->CandidateZoneIdsPtr);
    // Cleared handles keep later calls from reaching the freed lists.
    round->WinnerRecordsPtr = {};
    round->CandidateZoneIdsPtr = {};
    f.Signals().OnFinalRoundEnd();
    Utilities::GameStateChange(f, Sim::GameState::Finish);
}

void RoundSystem::Break(Frame& f) {
    RoundData* round = f.TryGetSingleton<RoundData>();
    // The time is tested before it is advanced: with a BreakTime of 1 and ticks of 0.25, four
    // ticks wait and the fifth ends the break.
    if (round->ElapsedTime < round->BreakTime) {
        round->ElapsedTime += f.DeltaTime();
        return;
    }
    // The losers are already marked dead, so these deaths record no further winner.
    auto playersLease = rk::ThreadScratch<EntityRef>().Borrow();
    std::vector<EntityRef>& players = *playersLease;
    // Collected before any ForceDead, which may alter what the filter walks over; each player is
    // looked up again for the same reason.
    f.FilterWithoutCulling<Player>().Each([&](EntityRef e, Player*) { players.push_back(e); });
    for (const EntityRef e : players)
        if (Player* player = f.TryGet<Player>(e)) ForceDead(f, *player);
    // The deaths' RoundFinish passes through GameStateChanged; the next round begins regardless.
    f.TryGetSingleton<RoundData>()->State = Sim::RoundState::Setup;
}

// Appends one win and leaves State alone. Repeats are not filtered, so a second call for the same
// round would count as another win.
void RoundSystem::RecordRoundResult(Frame& f, std::int32_t teamId) {
    RoundData* round = f.TryGetSingleton<RoundData>();
    if (!round) return;
    HeapList<std::int32_t> winners;
    if (!f.TryResolveList(round->WinnerRecordsPtr, winners)) return;
    winners.Add(teamId);
    rk::Log::Info("Winner of Round# {} :: Team {}", round->CurrentRound, teamId);
}

// The highest number of wins of one team, 0 before the first record: records 1, 2, 1 give 2.
std::int32_t RoundSystem::LeadingScore(Frame& f) {
    std::int32_t best = 0;
    for (const auto& [team, wins] : WinsByTeam(f)) best = std::max(best, wins);
    return best;
}

// Returns 0 when no win is recorded, which SendMatchResult rejects. Records 2, 1, 1, 2 give team
// 2, which won first.
std::int32_t RoundSystem::MatchWinner(Frame& f) {
    std::int32_t winner = 0, best = 0;
    for (const auto& [team, wins] : WinsByTeam(f))
        if (wins > best) {  // strictly more: between equal counts the earlier first win stays
            best = wins;
            winner = team;
        }
    return winner;
}

void RoundSystem::SendMatchResult(Frame& f) {
    // Only a verified frame reports the result; a predicted one may still be rolled back and end
    // differently.
    if (!f.IsVerified() || !f.TryGetSingleton<RoundData>()) return;
    const std::int32_t winner = MatchWinner(f);
    // The subtraction below finds the loser only for teams 1 and 2: winner 1 gives 3 - 1 = 2,
    // while 0 would give a team 3.
    if (winner != 1 && winner != 2) {
        rk::Log::Error("[SendMatchResult] Failed to process match result:: Unavailable winnerTeamId == {}", winner);
        return;
    }
    SendTeamResult(f, 2, 3 - winner);
    SendTeamResult(f, 1, winner);
    rk::Log::Info("Match Winner == Team {}", winner);
}

// Collects the user ids of the team's members for the result event. Members without a player, a
// configuration or a nonzero UID are left out, and the event is sent even if the list ends up
// empty.
void RoundSystem::SendTeamResult(Frame& f, std::int32_t rank, std::int32_t team) {
    std::vector<std::int64_t> uids;
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    if (f.TryResolveDictionary(f.Global()->Teams(), teams))
        if (const Sim::Team* entry = teams.GetPointer(team)) {
            HeapList<EntityRef> members;
            if (f.TryResolveList(entry->EntitiesPtr, members))
                for (std::int32_t i = 0; i < members.Count(); ++i) {
                    const Player* player = f.TryGet<Player>(members[i]);
                    const std::optional<PlayerRecord> config = player ? GetPlayerConfig(f, *player) : std::nullopt;
                    if (config && config->UID != 0) uids.push_back(config->UID);
                }
        }
    f.Events().TeamResult(rank, team, std::move(uids));
    rk::Log::Info("[SendTeamResult] Team {} (Rank : {})", team, rank);
}

}  // namespace Sim
