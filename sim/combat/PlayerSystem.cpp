// The player system (PlayerSystem.h).
#include "sim/combat/PlayerSystem.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/ArcPolygons.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/Configs.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerGrowth.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/combat/RuntimePlayer.h"
#include "sim/combat/SkillActions.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/FrameInput.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::HeapList;
using BT = Sim::CharacterBuffType;
using State = Sim::PlayerBattleState;

namespace {

// ---- the default steps ----

void UpdateCharacterSkills(Frame& f, Character& character) { Sim::Update(f, character); }
// A passive slot's event 0, applied to the player's own character with the player as source.
void PassiveActions(Frame& f, Player& player, const CharacterSkill& slot) {
    Character* character = f.TryGet<Character>(player.EntityRef);
    if (!character) return;
    // The actions are held in a local vector because the span passed on only refers to them; they
    // must outlive the call.
    const std::vector<SkillAction> actions = GetSkillActions(*character, slot, 0);
    if (!actions.empty()) ProcessSkillActions(f, *character, player.EntityRef, std::span<const SkillAction>(actions));
}
// Default for the EnforcedSkillRow step: null tells UpdatePlayer to keep the slot's own row.
const ::SkillTableRow* NotEnforced(Frame&, Player&, Character&, Sim::FireState, CharacterSkill&) { return nullptr; }

// One table shared by every PlayerSystem in the process. It is built on first use, so it can be
// set or read at any point of start-up.
PlayerSystemSteps& Steps() {
    static PlayerSystemSteps steps = DefaultPlayerSystemSteps();
    return steps;
}

// A set-up fault of one configured player: logged, the player is not created.
void SetupError(std::int32_t index, const PlayerRecord* config, const std::string& what) {
    // A missing record is logged with UID 0, since config is null then.
    rk::Log::Error("{}player {} (UID {}) not created: {}", rk::Log::Prefix("PlayerSystem", "CreateBasePlayer"), index, config ? config->UID : 0,
                   what);
}

bool IsZero(FPVector2 v) { return v.X.RawValue == 0 && v.Y.RawValue == 0; }

}  // namespace

PlayerSystemSteps DefaultPlayerSystemSteps() {
    // The values fill the struct by position, so their order must follow the order of its members.
    return {&Sim::GetInput,   &Sim::UseSkill,          &CanUseHealKit,              &UseHealKit, &UpdateCharacterSkills,
            &PassiveActions, &ApplyAscensionBuffs, &ApplyPowerStoneBuffs, &NotEnforced};
}

const PlayerSystemSteps& GetPlayerSystemSteps() { return Steps(); }

// A null member selects the default, not the step installed before, so passing an empty struct
// restores all the defaults. Callers that want to change one step should start from
// GetPlayerSystemSteps().
void SetPlayerSystemSteps(const PlayerSystemSteps& steps) {
    const PlayerSystemSteps d = DefaultPlayerSystemSteps();
    PlayerSystemSteps& s = Steps();
    s.GetInput = steps.GetInput ? steps.GetInput : d.GetInput;
    s.UseSkill = steps.UseSkill ? steps.UseSkill : d.UseSkill;
    s.CanUseHealKit = steps.CanUseHealKit ? steps.CanUseHealKit : d.CanUseHealKit;
    s.UseHealKit = steps.UseHealKit ? steps.UseHealKit : d.UseHealKit;
    s.UpdateCharacter = steps.UpdateCharacter ? steps.UpdateCharacter : d.UpdateCharacter;
    s.ProcessPassiveActions = steps.ProcessPassiveActions ? steps.ProcessPassiveActions : d.ProcessPassiveActions;
    s.ApplyAscensionBuffs = steps.ApplyAscensionBuffs ? steps.ApplyAscensionBuffs : d.ApplyAscensionBuffs;
    s.ApplyPowerStoneBuffs = steps.ApplyPowerStoneBuffs ? steps.ApplyPowerStoneBuffs : d.ApplyPowerStoneBuffs;
    s.EnforcedSkillRow = steps.EnforcedSkillRow ? steps.EnforcedSkillRow : d.EnforcedSkillRow;
}


// ---- creation ----

void PlayerSystem::OnInit(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    // The dictionary has to exist before the players are created, because their set-up assigns
    // teams. One that already resolves is kept.
    if (!f.TryResolveDictionary(f.Global()->TeamsPtr, teams)) f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
    if (const RuntimeConfig* config = f.RuntimeConfig()) {
        // The loop index becomes the player's ConfigIndex. A player that cannot be created is
        // logged and the others still follow.
        for (std::size_t i = 0; i < config->Players.size(); ++i) CreateBasePlayer(f, static_cast<std::int32_t>(i));
    }
    // Runs after all players exist, because a leader may be created later than some members of its
    // team.
    AssignLeaderToEachMember(f);
    f.UpdateTeams();
}

// Builds one player from its record. All table rows and the prototype are checked before the
// entity is created, so those failures leave nothing behind. Afterwards the steps run hooks that
// may remove components, so the pointers are fetched again between them, and null is returned when
// the player is gone.
Player* PlayerSystem::CreateBasePlayer(Frame& f, std::int32_t playerIndex) {
    // The configured records, then those of players added while the match runs (in the frame).
    const RuntimeConfig* runtime = f.RuntimeConfig();
    const std::optional<PlayerRecord> record = GetPlayerRecord(f, playerIndex);
    if (!runtime || !record) {
        SetupError(playerIndex, nullptr, "no such record in the runtime configuration");
        return nullptr;
    }
    const PlayerRecord& config = *record;
    const auto& robots = Tables::Robot();
    const auto& pilots = Tables::Pilot();
    const ::RobotTableRow* robotRow = robots ? (*robots)[static_cast<std::int32_t>(config.RobotType)] : nullptr;
    const ::PilotTableRow* pilotRow = pilots ? (*pilots)[static_cast<std::int32_t>(config.PilotType)] : nullptr;
    const ::RuleSetTableRow* ruleSet = f.GetRuleSetRow();
    const lockstep::AssetDatabase* assets = f.Context().Assets();
    const auto* prototype = assets ? assets->Get<lockstep::EntityPrototypeAsset>(kPlayerPrototype) : nullptr;
    std::string missing;
    // Collects everything that is missing into a single log line, such as "no Pilot row 3, no
    // RuleSet row 7".
    const auto add = [&](const std::string& what) { missing += (missing.empty() ? "no " : ", no ") + what; };
    if (!pilotRow) add("Pilot row " + std::to_string(static_cast<std::int32_t>(config.PilotType)));
    if (!robotRow) add("Robot row " + std::to_string(static_cast<std::int32_t>(config.RobotType)));
    if (!ruleSet) add("RuleSet row " + std::to_string(runtime->RuleSetID));
    if (!prototype) add(std::string("prototype ") + kPlayerPrototype);
    if (!missing.empty()) {
        SetupError(playerIndex, &config, missing);
        return nullptr;
    }

    // 1, 2: the entity and its components.
    const EntityRef e = lockstep::CreateEntity(f, *prototype);
    if (!e.IsValid()) {
        SetupError(playerIndex, &config, "no free entity");
        return nullptr;
    }
    f.SetCullable(e, true);
    f.Add(e, Character{});
    Health health;
    health.ShowOverHeadUi = true;
    f.Add(e, health);
    f.Add(e, Player{});
    // The component marks the leader; AssignLeaderToEachMember looks for it later.
    if (config.IsLeader) f.Add(e, Leader{});
    Character* character = f.Get<Character>(e);
    if (!character->EntityRef.IsValid()) character->EntityRef = e;  // without the character system's add hook
    Player* player = f.Get<Player>(e);

    // 3: identity.
    player->EntityRef = e;
    // GetPlayerConfig finds the record again through this index, for example to read UID and
    // IsBot.
    player->ConfigIndex = playerIndex;
    player->RobotType = config.RobotType;
    player->PilotType = config.PilotType;
    player->PilotLevel = static_cast<std::int16_t>(config.PilotLevel);
    // OnPlayerDataSet binds the real slot later. Until then GetInput returns the bot input for
    // this player.
    player->PlayerRef = kNoPlayerRef;

    // 4: slots.
    using ST = Sim::SkillType;
    // RobotPassive and RobotSkill2 get a constant 1 as last argument, while the other four slots
    // get the record's PilotLevel.
    Sim::Set(f, player->RobotPassive, ST::RobotPassive, robotRow->RobotPassive, 0, 1);
    Sim::Set(f, player->RobotSkill1, ST::RobotSkill1, robotRow->RobotSkill1, 1, config.PilotLevel);
    Sim::Set(f, player->RobotSkill2, ST::RobotSkill2, robotRow->RobotSkill2, 0, 1);
    Sim::Set(f, player->PilotPassive, ST::PilotPassive, pilotRow->RakmoorPassive, 0, config.PilotLevel);
    Sim::Set(f, player->PilotSkill1, ST::PilotSkill1, pilotRow->RakmoorSkill1, 1, config.PilotLevel);
    Sim::Set(f, player->PilotSkill2, ST::PilotSkill2, pilotRow->RakmoorSkill2, 1, config.PilotLevel);

    // 5, 6: bot or beginner buffs; ascension.
    if (config.IsBot) {
        // Must follow the slot set-up, because Botify reads the slots' skill rows.
        Botify(f, *player);
    } else {
        if (runtime->IsBeginnerMode) AddBuff(f, *character, BT::BeginnerMode, EntityRef::None, NullableFP(), FP::Zero, -1, 0, 0);
        if (runtime->IsNewbieResurrectionEnabled)
            AddBuff(f, *character, BT::NewbieResurrection, EntityRef::None, NullableFP(), FP::Zero, -1, 0, 0);
    }
    const PlayerSystemSteps& steps = GetPlayerSystemSteps();
    steps.ApplyAscensionBuffs(f, *player);

    // 7: hit points, speed, team.
    if (!(character = f.TryGet<Character>(e)) || !(player = f.TryGet<Player>(e))) return nullptr;
    // Comes before the shield step, which derives the capacity from the health's Max.
    Initialize(f, *character, *pilotRow, *robotRow, player->PilotLevel);
    SetTeam(f, *character, config.Team);

    // 8: passive actions.
    steps.ProcessPassiveActions(f, *player, player->RobotPassive);
    // The slot arguments are references into the Player component, so it is fetched again before
    // the second passive is passed.
    if (!(player = f.TryGet<Player>(e))) return nullptr;
    steps.ProcessPassiveActions(f, *player, player->PilotPassive);
    if (!(player = f.TryGet<Player>(e))) return nullptr;

    // 9: shield.
    if (ruleSet->BaseRule == ::BaseRuleType::Tutorial) {
        player->ShieldLevel = 0;
        player->Shield = 0;
    } else {
        const Health* h = f.TryGet<Health>(e);
        player->ShieldLevel = 1;
        // The player starts with a full level 1 shield. Max is read after the passive actions, so
        // what they did to it counts.
        player->MaxShield = player->Shield = Configs::GetShieldValue(1, h ? h->Max : 0);
    }

    // 10: heal-kit cooldown and power stones.
    player->HealKitCooldownTime = Consts::HealKitCooldown;
    // Runs after the shield was sized, so a change of Max made here does not enter that
    // calculation.
    steps.ApplyPowerStoneBuffs(f, *player);
    if (!(player = f.TryGet<Player>(e))) return nullptr;

    // 11: arc colliders of the active skills.
    for (const CharacterSkill* slot : {&player->RobotSkill1, &player->RobotSkill2, &player->PilotSkill1, &player->PilotSkill2})
        ArcPolygons::PreloadFromSkill(f, GetRowWithFallback(*slot));

    // 12: the pilot's own set-up.
    if ((character = f.TryGet<Character>(e))) Pilots::Get(player->PilotType).Initialize(f, *character, *player);

    // 13, 14: position and sight.
    if (lockstep::Transform2D* transform = f.TryGet<lockstep::Transform2D>(e)) {
        // Only the position is replaced; a transform that came with the entity keeps its rotation.
        transform->Position = config.StartPosition;
    } else {
        f.Add(e, lockstep::Transform2D{config.StartPosition, FP::Zero});
    }
    f.Add(e, Sight{});
    return f.TryGet<Player>(e);
}

void PlayerSystem::AssignLeaderToEachMember(Frame& f) {
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    if (!f.TryResolveDictionary(f.Global()->TeamsPtr, teams)) return;
    for (auto it = teams.begin(); it != teams.end(); ++it) {
        HeapList<EntityRef> members;
        if (!f.TryResolveList((*it).Value.EntitiesPtr, members)) continue;
        // Stays None for a team without a leader, and None is then written to its members as well.
        EntityRef leader = EntityRef::None;
        for (std::int32_t i = 0; i < members.Count(); ++i) {
            // The first leader in list order is taken for the whole team.
            if (f.Has<Leader>(members[i])) {
                leader = members[i];
                break;
            }
        }
        for (std::int32_t i = 0; i < members.Count(); ++i) {
            // Entities that carry Leader keep their own TeamLeaderEntity untouched, so a leader
            // never follows itself through this loop.
            if (f.Has<Leader>(members[i])) continue;
            if (Player* p = f.TryGet<Player>(members[i])) p->BotData.TeamLeaderEntity = leader;
        }
    }
}

// Caches what the bot needs from its four active slots, then adds the two bot components.
// UpdatePlayer uses it for takeover as well, so it must work on a player in mid-match.
void PlayerSystem::Botify(Frame& f, Player& player) {
    std::int32_t highestWall = 0;
    FP longest = FP::Zero;
    for (const CharacterSkill* slot : {&player.PilotSkill1, &player.PilotSkill2, &player.RobotSkill1, &player.RobotSkill2}) {
        const ::SkillTableRow* row = Sim::GetRow(*slot);
        // A slot without a row adds nothing; with no rows at all, both cached values are 0.
        if (!row) continue;
        highestWall = std::max(highestWall, static_cast<std::int32_t>(row->MarkerWallType));
        // For distances 6, 9, 4 and 7 the cached reach is 9.
        longest = lockstep::FPMath::Max(longest, RealExtension::ToFP(row->DistanceMax));
    }
    player.BotData.HighestMarkerWallType = static_cast<std::int16_t>(highestWall);
    player.BotData.LongestSkillDistance = longest;
    // Aggro also serves as the mark that the player is run as a bot: UpdatePlayer tests it to
    // decide whether to switch over.
    f.Set(player.EntityRef, Aggro{});
    f.Set(player.EntityRef, BehaviorAI{});
}

// Removes the two components only. The values Botify cached in BotData stay, and the next Botify
// computes them again.
void PlayerSystem::Debotify(Frame& f, Player& player) {
    f.Remove<Aggro>(player.EntityRef);
    f.Remove<BehaviorAI>(player.EntityRef);
}

FP PlayerSystem::CalculateAimingDistance(const Player& player, const ::SkillTableRow& row, FP fireMagnitude) {
    const FP charging = RealExtension::ToFP(row.ChargingTime);
    // A skill with a charging time uses the share of that time held so far; one without uses how
    // far the stick is pushed, which also avoids dividing by zero.
    const FP t = charging.RawValue > 0 ? player.AimingTime / charging : fireMagnitude;
    const FP min = RealExtension::ToFP(row.DistanceMin), max = RealExtension::ToFP(row.DistanceMax);
    // With a range of 2 to 10 and a charging time of 2, holding for 0.5 gives t 0.25 and distance
    // 4. Holding longer than 2 stays at 10.
    return min + (max - min) * lockstep::FPMath::Clamp01(t);
}

// Clears the references to this player that its team members keep, as leader to follow or as
// nearest teammate. Called when the player is killed; no replacement is chosen here.
void PlayerSystem::RefreshCachedTeammateInfo(Frame& f, const Player& player) {
    const Character* character = f.TryGet<Character>(player.EntityRef);
    Sim::Team* team = nullptr;
    if (!character || !TryGetTeam(f, *character, team)) return;
    HeapList<EntityRef> members;
    if (!f.TryResolveList(team->EntitiesPtr, members)) return;
    // A member may have a Player, a BehaviorAI, both or neither, so the two are tested separately.
    for (std::int32_t i = 0; i < members.Count(); ++i) {
        if (Player* p = f.TryGet<Player>(members[i]); p && p->BotData.TeamLeaderEntity == player.EntityRef)
            p->BotData.TeamLeaderEntity = EntityRef::None;
        if (BehaviorAI* ai = f.TryGet<BehaviorAI>(members[i]); ai && ai->NearestTargetTeammate == player.EntityRef)
            ai->NearestTargetTeammate = EntityRef::None;
    }
}

// ---- signals ----

void PlayerSystem::OnPlayerDataSet(lockstep::Frame& frame, lockstep::PlayerRef playerRef) {
    auto& f = static_cast<Frame&>(frame);
    // Reused between calls to save allocations, with one buffer per thread.
    static thread_local std::vector<std::uint8_t> bytes;
    if (!f.GetPlayerData(playerRef, bytes)) return;
    const std::optional<RuntimePlayer> data = RuntimePlayer::TryFromBytes(bytes);
    const auto prefix = [] { return rk::Log::Prefix("PlayerSystem", "OnPlayerDataSet"); };
    if (!data) {
        rk::Log::Warning("{}player data of slot {} are not a runtime player ({} bytes); nothing bound", prefix(), playerRef.Value, bytes.size());
        return;
    }
    if (data->UID == 0) {
        rk::Log::Warning("{}slot {} names UID 0; nothing bound", prefix(), playerRef.Value);
        return;
    }
    EntityRef target = EntityRef::None;
    Player* found = nullptr;
    EntityRef holder = EntityRef::None;  // the entity already bound to this slot, if any
    // Culled entities are included, so a player outside the culling area can still be bound. One
    // pass finds two things: the first player with this UID and the entity that already holds the
    // slot.
    f.FilterWithoutCulling<Player, Character>().Each([&](EntityRef e, Player* p, Character*) {
        const std::optional<PlayerRecord> config = GetPlayerConfig(f, *p);
        if (!found && config && config->UID == data->UID) {
            found = p;
            target = e;
        }
        if (!holder.IsValid() && HasPlayerRef(*p) && p->PlayerRef == playerRef) holder = e;
    });
    // A UID that matches no player is ignored without a log entry.
    if (!found) return;
    if (found->PlayerRef == playerRef) return;  // already bound to this slot
    // A slot drives one player at most: the present holder keeps it and the newcomer is refused.
    if (holder.IsValid() && holder != target) {
        rk::Log::Warning("{}slot {} is bound to {} already; UID {} not bound to it", prefix(), playerRef.Value, holder.ToString(), data->UID);
        return;
    }
    // An unbound player takes the slot at once. Otherwise a claim is recorded for SettleClaims, as
    // long as the reserved capacity has room, so the vector never grows here.
    if (!HasPlayerRef(*found)) {
        found->PlayerRef = playerRef;
        return;
    }
    // Bound to another slot: settled once the tick's input shows whether that slot is there.
    if (pendingClaims_.size() < pendingClaims_.capacity()) pendingClaims_.push_back({f.Number(), playerRef, target});
}

// Moves a player to a new slot when its old one is no longer present, as after a reconnect. Update
// calls it first in each tick, when the presence of the old slot can be read.
void PlayerSystem::SettleClaims(Frame& f) {
    for (const Claim& claim : pendingClaims_) {
        // A claim counts only in the tick that recorded it; one left from another tick is dropped
        // by the clear below.
        if (claim.Tick != f.Number()) continue;
        Player* player = f.TryGet<Player>(claim.Entity);
        // Checked again because the player may have gone, or an earlier claim in the list may have
        // bound it already.
        if (!player || !HasPlayerRef(*player) || player->PlayerRef == claim.Slot) continue;
        if (f.IsPlayerPresent(player->PlayerRef)) {
            rk::Log::Warning("{}{} stays bound to slot {}, which is present; slot {} does not take it over",
                             rk::Log::Prefix("PlayerSystem", "OnPlayerDataSet"), claim.Entity.ToString(), player->PlayerRef.Value, claim.Slot.Value);
            continue;
        }
        // For example, a player bound to slot 1 whose owner returns as slot 4 gets PlayerRef 4
        // once slot 1 is absent.
        player->PlayerRef = claim.Slot;
    }
    // Every claim is gone after this, settled or not. Clearing a vector keeps its capacity, on
    // which the check in OnPlayerDataSet relies.
    pendingClaims_.clear();
}

void PlayerSystem::OnPlayerKilled(Frame& f, EntityRef source, EntityRef target) {
    Player* player = f.TryGet<Player>(target);
    if (!player) return;
    // Read before anything else runs, so the kind of kill log depends on the state in which the
    // player was killed.
    const State remembered = player->BattleData.State;
    RefreshCachedTeammateInfo(f, *player);
    f.Events().PlayerDestroyEvent(source, target);
    const bool knocked = remembered == State::PreKnockdown || remembered == State::Knockdown;
    f.Events().KillLogEvent(source, target, knocked ? Sim::KillLogType::Knockdown : Sim::KillLogType::Kill);
}

// Entering Normal costs one grade in each of the three listed slots, never going below 1: grade 3
// becomes 2, while 1 and 0 stay. RobotSkill2 is not touched.
void PlayerSystem::OnEnterBattleState(Frame& f, EntityRef, State state, Character*, Player* player) {
    if (state != State::Normal || !player) return;
    for (CharacterSkill* slot : {&player->RobotSkill1, &player->PilotSkill1, &player->PilotSkill2})
        if (slot->Grade > 1) Sim::SetGrade(f, *slot, slot->Grade - 1);
}

// ---- per tick ----

void PlayerSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    // Comes before the game-state test, so slots are settled in the phases where players are not
    // updated.
    SettleClaims(f);
    const Sim::GameState state = f.Global()->GameState;
    if (state != Sim::GameState::Playing && state != Sim::GameState::Finish) return;
    f.Filter<Player, Character, lockstep::Transform2D>().Each([&](EntityRef e, Player* player, Character* character, lockstep::Transform2D* transform) {
        // Dead characters skip the whole step, so their cooldowns and heal-kit time stand still as
        // well.
        if (character->IsDead) return;
        UpdatePlayer(f, e, *player, *character, *transform);
    });
}

// One tick of a living player. The order carries meaning: cooldowns run before firing, aiming is
// settled before its events, hooks run before turning, and knockback is added last. The references
// hold only while still() confirms them.
void PlayerSystem::UpdatePlayer(Frame& f, EntityRef e, Player& player, Character& character, lockstep::Transform2D& transform) {
    const PlayerSystemSteps& steps = GetPlayerSystemSteps();
    const FP dt = f.DeltaTime();
    // The largest angle that the body or the upper body may turn in this tick.
    const FP turn = Consts::RotationSpeed * dt;

    // 1. Bot takeover (verified frames only, never for a configured bot).
    const std::optional<PlayerRecord> config = GetPlayerConfig(f, player);
    // Presence is acted on in verified frames only, so a predicted tick does not add or remove the
    // bot components. A player without a record is treated like a human one.
    if (f.IsVerified() && !(config && config->IsBot)) {
        const bool away = !HasPlayerRef(player) || !f.IsPlayerPresent(player.PlayerRef);
        if (away) {
            // The Aggro test makes the switch happen once; setting the components every tick would
            // keep resetting the bot's state.
            if (!f.Has<Aggro>(e)) Botify(f, player);
        } else if (f.Has<Aggro>(e)) {
            Debotify(f, player);
        }
    }

    // 2. The input of this tick.
    const Input input = steps.GetInput(f, player);

    // 3. Skill level-ups.
    if (input.Skill1LevelUp() && player.SkillPoints > 0 && player.PilotSkill1.Grade < Consts::MaxSkillLevel) {
        Sim::SetGrade(f, player.PilotSkill1, player.PilotSkill1.Grade + 1);
        player.SkillPoints = static_cast<std::int16_t>(player.SkillPoints - 1);
        f.Events().PowerUp(e);
    }
    // The point spent just above is already gone here, so with one point and both requests in the
    // same tick only PilotSkill1 rises.
    if (input.Skill2LevelUp() && player.SkillPoints > 0 && player.PilotSkill2.Grade < Consts::MaxSkillLevel) {
        Sim::SetGrade(f, player.PilotSkill2, player.PilotSkill2.Grade + 1);
        player.SkillPoints = static_cast<std::int16_t>(player.SkillPoints - 1);
        f.Events().PowerUp(e);
    }

    // 4. Movement.
    const FPVector2 stick = input.MovementVector();
    // The stick is normalized, so it gives direction only: (0.3, 0) moves as fast as (1, 0). With
    // no stick input, or when moving is not allowed, Velocity keeps its value.
    if (IsMoveable(f, character) && !IsBuffExists(f, character, BT::Root) && !IsZero(stick))
        character.Velocity = stick.Normalized() * (character.MoveSpeed * GetMoveSpeedMultiplier(f, character));

    // 5, 6. Cooldowns.
    Sim::Update(f, player.RobotSkill1);
    Sim::Update(f, player.RobotSkill2);
    Sim::Update(f, player.PilotSkill1);
    Sim::Update(f, player.PilotSkill2);
    // Stops at exactly 0: 0.02 left with a tick of 0.05 gives 0, which lets the heal-kit step run
    // in this same tick.
    if (player.HealKitCooldown.RawValue > 0) player.HealKitCooldown = lockstep::FPMath::Max(player.HealKitCooldown - dt, FP::Zero);

    // 7. Aiming starts over each tick.
    const bool wasAiming = player.IsAiming;
    player.IsAiming = false;
    player.AimingFireState = Sim::FireState::None;
    // Taken before any skill is used, and applied to the turning step further down.
    const bool stunned = IsStunned(f, character);
    bool aimTurning = false;

    // 8. Aim and fire. Only FireSlot() names a slot: other fire-state bytes count as none.
    const Sim::FireState fireState = input.FireSlot();
    CharacterSkill* slot = GetCharacterSkill(player, fireState);
    if (slot && IsEffectable(f, *slot, character) && IsAvailable(f, *slot, character)) {
        const ::SkillTableRow* row = Sim::GetRow(*slot);
        // An enforced row changes the marker, the distance and the rotation lock used here. The
        // slot is not altered, and the default UseSkill still fires the slot's own row.
        if (const ::SkillTableRow* enforced = steps.EnforcedSkillRow(f, player, character, fireState, *slot)) row = enforced;
        if (row) {
            player.AimingFireState = fireState;
            player.AimingAngle = input.FireAngle();
            player.AimingGuideSize = RealExtension::ToFP(row->MarkerSize);
            // Needed before firing: on release AimingTime still holds the time charged in earlier
            // ticks, so UseSkill gets the charged distance. The time is set back only after the
            // end-of-aiming hooks.
            player.AimingDistance = CalculateAimingDistance(player, *row, input.FireMagnitude());
            player.AimingGuideType = input.FireMagnitude().RawValue > 0 ? static_cast<std::int32_t>(row->MarkerType) : 0;
            if (input.Fire()) {
                // A shot requested while another skill is playing is dropped, not queued.
                if (character.CurrentSkillID == 0) steps.UseSkill(f, player, fireState);
            } else if (input.IsHolding()) {
                player.IsAiming = true;
                aimTurning = !row->LockAimingRotation;
                // Time starts at 0 on the first held tick and grows by dt from the second. It
                // starts over if the slot is not ready or a skill is playing, so charge cannot be
                // built up in advance.
                if (wasAiming && slot->IsReady() && character.CurrentSkillID == 0)
                    player.AimingTime += dt;
                else
                    player.AimingTime = FP::Zero;
                // Computed again because AimingTime has just changed.
                player.AimingDistance = CalculateAimingDistance(player, *row, input.FireMagnitude());
            }
        }
    }

    // A hook may have ended the player or its character: both are taken again after each.
    const auto still = [&] { return f.TryGet<Player>(e) == &player && f.TryGet<Character>(e) == &character; };
    if (!still()) return;

    // 9. Aiming events.
    if (player.IsAiming) {
        player.AimingEventType = wasAiming ? Sim::AimingEventType::Aiming : Sim::AimingEventType::AimingBegin;
        Robots::Get(player.RobotType).OnAiming(f, character, player, player.AimingEventType, fireState);
        Pilots::Get(player.PilotType).OnAiming(f, character, player, player.AimingEventType, fireState);
    } else if (player.AimingEventType != Sim::AimingEventType::AimingEnd) {
        // The type stays at AimingEnd afterwards, so the end is reported once per aim. The fire
        // state passed is this tick's: the released slot when firing, None when the input names no
        // slot.
        player.AimingEventType = Sim::AimingEventType::AimingEnd;
        Robots::Get(player.RobotType).OnAiming(f, character, player, player.AimingEventType, fireState);
        Pilots::Get(player.PilotType).OnAiming(f, character, player, player.AimingEventType, fireState);
        // Reset after both hooks, so they can still read how long the player aimed.
        player.AimingTime = FP::Zero;
    }

    if (!still()) return;

    // 10. Heal kit.
    if (player.HealKitCooldown.RawValue <= 0 && input.HealKit() && steps.CanUseHealKit(f, player)) steps.UseHealKit(f, player);

    if (!still()) return;

    // 11, 12. The behaviours' own tick, then the skill time line.
    Robots::Get(player.RobotType).OnUpdate(f, character, player);
    if (!still()) return;
    Pilots::Get(player.PilotType).OnUpdate(f, character, player);
    if (!still()) return;
    // Runs after the fire step, so a skill entered earlier in this tick already goes through its
    // time line now.
    steps.UpdateCharacter(f, character);
    if (!still()) return;

    // 13. Turning.
    if (!stunned && !character.RotationLock) {
        // The body turns towards the movement before knockback is added below, so this tick's push
        // does not turn it.
        if (!IsZero(character.Velocity) && !character.CurrentSkillRotationLock)
            transform.Rotation = Utilities::GetNextAngle(transform.Rotation, Utilities::GetAngle(character.Velocity), turn);
        // The upper body is held relative to the body: rotation 90 with aiming angle 60 gives 30.
        // Without aiming the target is 0, which brings it back in line.
        const FP target = aimTurning && input.FireMagnitude().RawValue > 0 ? transform.Rotation - player.AimingAngle : FP::Zero;
        player.UpperRelativeAngle = target;
        if (player.UpperTargetTime.RawValue > 0) {
            // While UpperTargetTime runs, the fixed UpperTargetAngle takes precedence over the
            // aim. It is made relative to the body each tick, so the upper body keeps its
            // direction while the body turns.
            player.UpperAngle = Utilities::GetNextAngle(player.UpperAngle, transform.Rotation - player.UpperTargetAngle, turn);
            // May end slightly below 0; the test above treats that as expired.
            player.UpperTargetTime -= dt;
        } else {
            player.UpperAngle = Utilities::GetNextAngle(player.UpperAngle, target, turn);
        }
    }

    // 14. Knockback.
    if (!IsBuffExists(f, character, BT::IgnoreKnockback)) character.Velocity = character.Velocity + character.KnockbackPowerCalculated;
}

}  // namespace Sim
