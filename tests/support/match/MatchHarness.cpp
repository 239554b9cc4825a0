// The scripted match harness (MatchHarness.h).
#include "tests/support/match/MatchHarness.h"

#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/KillmarkerSystem.h"
#include "sim/combat/LeaderSystem.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/MoveSubSystem.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/combat/RuntimePlayer.h"
#include "sim/combat/SimplifiedPhysicsSystem.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/combat/SquadSystem.h"
#include "sim/model/FrameInput.h"
#include "sim/model/ReactingSystems.h"
#include "sim/model/SimAssets.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace harness {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using Json = nlohmann::json;

namespace {

// AssetDatabaseJson files the assets under these paths and the constructor looks them up by the
// same ones.
constexpr const char* kMapPath = "Resources/DB/Map/Harness";
constexpr const char* kNavMeshPath = "Resources/DB/Map/Harness_NavMesh";
constexpr const char* kSettingsPath = "Resources/DB/SimulationConfig";

// Stands where the game-progress system stands: the first tick enters Playing.
class MatchStartSystem : public lockstep::SystemBase {
public:
    MatchStartSystem() : SystemBase("Test.MatchStartSystem") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The state check makes this a single change: once the match has left Ready_1, later ticks
        // do nothing here.
        if (f.Global()->GameState == Sim::GameState::Ready_1) Sim::Utilities::GameStateChange(f, Sim::GameState::Playing);
    }
};

// Takes the fixed-point value as stored, with 16 fraction bits: 65536 is 1.0 and 32768 is 0.5.
// Whole numbers must be shifted left by 16 first.
Real RawReal(std::int64_t raw) {
    Real r;
    r.RawFP = raw;
    return r;
}

// The harness's skill script (see MatchHarness.h).
class TestSkill : public Sim::Skill {
public:
    void OnUpdate(Sim::Frame& f, const ::SkillTableRow* row, Sim::Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef caster = character.EntityRef;
        // The hit belongs to time 0 of the skill. Without a table row there is no hit, but the
        // skill still ends below.
        if (IsTriggered(0, previous, current) && row) Hit(f, *row, caster);
        // A hit may have ended the caster (a reflected death, a destroyed entity): take it again.
        Sim::Character* self = f.TryGet<Sim::Character>(caster);
        // The hit may also have ended the skill itself, so the playing check keeps it from being
        // exited twice.
        if (self && Sim::IsSkillPlaying(*self) && IsTriggered(kTestSkillEndMs, previous, current)) Sim::ExitSkill(f, *self, Sim::ExitSkillCause::None);
    }

private:
    // Reads the skill's first event row, turns it into actions at the caster's current skill
    // level, collects the living enemies in range and applies the actions to each. It returns
    // without effect when the event, the caster, its transform or the actions are missing.
    static void Hit(Sim::Frame& f, const ::SkillTableRow& row, EntityRef caster) {
        const auto events = Sim::SkillEventTableExtension::GetSkillEventRows(&row);
        if (events.empty() || !events.front()) return;
        Sim::Character* self = f.TryGet<Sim::Character>(caster);
        const lockstep::Transform2D* from = std::as_const(f).TryGet<lockstep::Transform2D>(caster);
        if (!self || !from) return;
        const std::vector<Sim::SkillAction> actions =
            Sim::GetSkillActions(*self, events.front(), self->CurrentSkillID, self->CurrentSkillLevel, self->CurrentSkillType);
        if (actions.empty()) return;
        // The targets first: applying actions changes the frame under a running filter.
        const FP reach = row.DistanceMax.RawFP > 0 ? FP::FromRaw(row.DistanceMax.RawFP) : FP::Zero;
        const FPVector2 origin = from->Position;
        // Holds entity references and not component pointers, because the pointers may no longer
        // be valid once the first target's actions have run.
        std::vector<EntityRef> targets;
        f.FilterWithoutCulling<Sim::Character, lockstep::Transform2D>().Each([&](EntityRef e, Sim::Character* c, lockstep::Transform2D* t) {
            if (e == caster || c->IsDead || !Sim::IsEnemyTeam(*self, c->Team)) return;
            // Squared lengths avoid a square root: at a reach of 7 an enemy at offset (3, 4) gives
            // 25 <= 49 and is hit. The edge counts as inside, and a reach of zero hits only
            // enemies standing on the caster's exact position.
            if ((t->Position - origin).SqrMagnitude() <= reach * reach) targets.push_back(e);
        });
        // Looks each target up again, since the actions on an earlier one may have removed it.
        for (EntityRef e : targets)
            if (Sim::Character* target = f.TryGet<Sim::Character>(e)) Sim::ProcessSkillActions(f, *target, caster, actions);
    }
};

// One class serves both test skills. They differ only in data: each skill's table row names its
// own event, and that event carries the damage.
RK_REGISTER_SKILL(TestSkill, kTestSkill1);
RK_REGISTER_BEHAVIOUR_AS(::Sim::Skill, TestSkill, kTestSkill2);

// Builds an event with a single attack action: the type, effect and duration lists have one entry
// each and belong together by position. Every level gets the same damage, so a test's expected
// numbers do not depend on the skill's level.
SkillEventTableRow AttackEvent(std::int32_t id, std::int32_t damage) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {static_cast<std::int32_t>(Sim::SkillEventType::Attack)};
    r.EffectType = {Enums::Effect{}};
    // Widened to 64 bits before the shift, because a damage of 40000 shifted by 16 no longer fits
    // 32 bits.
    for (auto& level : r.ValueLevel) level = {RawReal(std::int64_t{damage} << 16)};
    r.BuffDuration = {RawReal(0)};
    return r;
}

// Only the range grows with the grade: DistanceMax is 6 + grade, so 7 at grade 1 and 10 at grade
// 4.
SkillTableRow SkillRow(std::int32_t id, std::int32_t grade) {
    SkillTableRow r;
    r.SkillID = id;
    r.Grade = grade;
    // The grade is the last decimal digit, so skill 1201 at grade 3 gives 12013. This stays unique
    // for grades 0 to 9.
    r.SkillGradeID = id * 10 + grade;
    r.Cooldown = RawReal(65536);
    r.DistanceMin = RawReal(2 << 16);
    r.DistanceMax = RawReal((6 + grade) << 16);
    r.MarkerSize = RawReal(1 << 16);
    r.UnderwaterAct = true;
    // Only the two test skills point at an event, whose id equals the skill id; the others carry
    // 0, for which InstallTables adds no event row.
    r.Event = {id == kTestSkill1 || id == kTestSkill2 ? id : 0};
    return r;
}

// hx and hy are half sizes around the centre: (10, 10) with (5, 2) covers x 5 to 15 and y 8 to 12.
// A tag of 0 is left out of the JSON.
Json Collider(std::int32_t x, std::int32_t y, std::int32_t hx, std::int32_t hy, std::int32_t layer, std::int32_t tag = 0) {
    Json c = {{"Shape", {{"Type", "Box"}, {"Extents", {hx, hy}}}}, {"Position", {x, y}}, {"Layer", layer}};
    if (tag != 0) c["Tag"] = tag;
    return c;
}

}  // namespace

// Fills process-wide table slots, replacing what they held. All harnesses share them and each
// destructor clears them, so keep only one harness alive at a time.
void InstallTables() {
    std::vector<RuleSetTableRow> rules;
    const auto rule = [&](std::int32_t id, ::BaseRuleType base, std::int32_t perTeam) {
        RuleSetTableRow r;
        r.RuleSetID = id;
        r.BaseRule = base;
        r.PlayerCount = perTeam;
        r.HPMultiplier = RawReal(65536);
        // 1 is the Id of the kill bonus rows below; the tutorial has no bonus and gets 0.
        r.KillBonusID = base == ::BaseRuleType::Tutorial ? 0 : 1;
        rules.push_back(r);
    };
    rule(kSquadRuleSet, ::BaseRuleType::BattleRoyale, 2);
    rule(kSoloRuleSet, ::BaseRuleType::BattleRoyale, 1);
    rule(kTrioRuleSet, ::BaseRuleType::BattleRoyale, 3);
    rule(kTutorialRuleSet, ::BaseRuleType::Tutorial, 1);
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::move(rules));

    // Kill bonuses: 10 % and 20 % more damage and hit points at one and at two or more stacks.
    std::vector<KillBonusTableRow> bonuses(2);
    // Both rows carry the same Id, and their order tells the stacks apart: 10 first, then 20.
    for (std::int32_t i = 0; i < 2; ++i) {
        bonuses[static_cast<std::size_t>(i)].Id = 1;
        bonuses[static_cast<std::size_t>(i)].BonusDamage = bonuses[static_cast<std::size_t>(i)].BonusHP = 10 * (i + 1);
    }
    rk::tables::TableSlot<KillBonusTable>::value = std::make_shared<const KillBonusTable>(std::move(bonuses));

    PilotTableRow pilot;
    pilot.UnitId = kPilot;
    pilot.HP = kPilotHP;
    // Passive ids are the unit id times 100, and robot skills add 1 or 2. The skill table below
    // builds its ids by the same formula, so change both together.
    pilot.RakmoorPassive = kPilot * 100;
    pilot.RakmoorSkill1 = kTestSkill1;
    pilot.RakmoorSkill2 = kTestSkill2;
    rk::tables::TableSlot<PilotTable>::value = std::make_shared<const PilotTable>(std::vector<PilotTableRow>{pilot});
    RobotTableRow robot;
    robot.UnitId = kRobot;
    robot.HP_Rate = RawReal(65536);
    robot.MoveSpeed = RawReal(std::int64_t{kRobotMoveSpeed} << 16);
    robot.RobotPassive = kRobot * 100;
    robot.RobotSkill1 = kRobot * 100 + 1;
    robot.RobotSkill2 = kRobot * 100 + 2;
    rk::tables::TableSlot<RobotTable>::value = std::make_shared<const RobotTable>(std::vector<RobotTableRow>{robot});

    // Grade 0 for the passives and robot skill 2, grades 1 to 4 for the others.
    std::vector<SkillTableRow> skills;
    // The two loops cover all six skill ids named by the pilot and robot rows: three rows at grade
    // 0, and three ids at four grades, 15 rows in all.
    for (std::int32_t id : {kPilot * 100, kRobot * 100, kRobot * 100 + 2}) skills.push_back(SkillRow(id, 0));
    for (std::int32_t id : {kTestSkill1, kTestSkill2, kRobot * 100 + 1})
        for (std::int32_t grade = 1; grade <= 4; ++grade) skills.push_back(SkillRow(id, grade));
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(
        std::vector<SkillEventTableRow>{AttackEvent(kTestSkill1, kTestSkill1Damage), AttackEvent(kTestSkill2, kTestSkill2Damage)});

    std::vector<ConfigTableRow> configs;
    // Takes raw fixed-point values: 19661 is about 0.3 and 32768 is 0.5. A constant in whole
    // units, such as kKhpDefault, is shifted at the call, while those ending in Raw pass
    // unchanged.
    const auto config = [&](std::string key, std::int64_t raw) {
        ConfigTableRow r;
        r.ID = std::move(key);
        r.Value = RawReal(raw);
        configs.push_back(r);
    };
    config("HealPack_RecoveryRate", 19661);
    config("KHP_Default", kKhpDefault << 16);
    config("KHP_Lv", kKhpLvRaw);
    config("KHP_Damage", kKhpDamageRaw);
    config("KHP_ReviveHP", kKhpReviveHpRaw);
    config("KHP_Buff", 32768);
    // Shield points grow in proportion to the grade: grade 3 gives three times grade 1.
    for (std::int64_t level = 1; level <= 4; ++level) config("ShieldPoint_Grade" + std::to_string(level), kShieldGrade1Raw * level);
    rk::tables::TableSlot<ConfigTable>::value = std::make_shared<const ConfigTable>(std::move(configs));
}

void ClearTables() { Tables::Clear(); }

// Builds the whole asset database as text, so tests need no files on disk. Assets refer to each
// other by path, as the map does to its navigation mesh, so the paths must agree.
std::string AssetDatabaseJson() {
    Json assets = Json::array();
    assets.push_back({{"kind", "SimulationConfig"}, {"path", kSettingsPath}, {"entityCapacity", 128}});
    // The ground: the whole map but a 2-unit border.
    assets.push_back({{"kind", "NavMesh"},
                      {"path", kNavMeshPath},
                      {"vertices", {{-18, -18}, {18, -18}, {18, 18}, {-18, 18}}},
                      {"triangles", {{0, 1, 2}, {0, 2, 3}}}});
    // The obstacles lie apart in different parts of the map, so a test can place players at one
    // kind of terrain without touching another. The wall and bush positions are fixed numbers that
    // tests may rely on.
    Json statics = Json::array();
    statics.push_back(Collider(-10, 10, 3, 3, 4));      // water
    statics.push_back(Collider(10, 10, 5, 2, 10, 3));   // bush 3: x 5..15, y 8..12
    statics.push_back(Collider(10, -10, 5, 2, 10, 4));  // bush 4: x 5..15, y -12..-8
    statics.push_back(Collider(0, 15, 4, 1, 11));       // a high wall
    statics.push_back(Collider(0, 19, 20, 1, 11));      // a high wall along the north edge, beyond the ground
    statics.push_back(Collider(0, -15, 4, 1, 12));      // a middle wall
    statics.push_back(Collider(15, 0, 1, 4, 13));       // a low wall
    assets.push_back({{"kind", "Map"}, {"path", kMapPath}, {"worldSize", 40}, {"navMeshes", {kNavMeshPath}}, {"staticColliders", statics}});
    // The player's radius is given raw: 49125 / 65536 is just under 0.75 units.
    assets.push_back({{"kind", "EntityPrototype"},
                      {"path", Sim::PlayerSystem::kPlayerPrototype},
                      {"components",
                       {{{"type", "Transform2D"}},
                        {{"type", "PhysicsBody2D"}, {"IsKinematic", true}},
                        {{"type", "PhysicsCollider2D"}, {"Shape", {{"Type", "Circle"}, {"Radius", {{"raw", 49125}}}}}, {"Layer", 8}}}}});
    assets.push_back({{"kind", "EntityPrototype"},
                      {"path", "Resources/DB/Killmarker|EntityPrototype"},
                      {"components", {{{"type", "Transform2D"}}, {{"type", "Sim.Killmarker"}}}}});
    return Json{{"assets", assets}}.dump();
}

// Builds the match in order of dependence: tables, assets, configuration, frame context,
// simulator, session. The simulator is built on the context and the session on the simulator, so
// these steps cannot be swapped.
MatchHarness::MatchHarness(MatchSpec spec) : spec_(std::move(spec)) {
    InstallTables();
    Sim::RegisterSimulationAssets(db_);
    db_.LoadJson(AssetDatabaseJson());

    Sim::RuntimeConfig config;
    config.Seed = spec_.Seed;
    config.Map = db_.Get<lockstep::MapAsset>(kMapPath)->Ref;
    config.SimulationConfig = db_.Get<lockstep::SimulationConfigAsset>(kSettingsPath)->Ref;
    config.RuleSetID = spec_.RuleSetID;
    // A player's place in the spec is kept as its place in the configuration and as its input
    // slot, so one index serves throughout.
    for (std::size_t i = 0; i < spec_.Players.size(); ++i) {
        const PlayerSpec& p = spec_.Players[i];
        Sim::RuntimeConfig::Player record;
        record.UID = p.UID;
        record.IsBot = p.IsBot;
        record.Team = p.Team;
        record.IsLeader = p.IsLeader;
        record.Name = "player" + std::to_string(i);
        record.StartPosition = p.Start;
        // Everyone gets the same robot and pilot, the only ones InstallTables has rows for.
        record.RobotType = static_cast<Sim::RobotType>(kRobot);
        record.PilotType = static_cast<Sim::PilotType>(kPilot);
        record.PilotLevel = p.PilotLevel;
        record.PowerStones = p.PowerStones;
        record.Killmarker = p.Killmarker;
        config.Players.push_back(record);
    }
    // As the client receives it: bytes, read back.
    const std::vector<std::uint8_t> bytes = Sim::RuntimeConfig::ToByteArray(config, 8192);
    std::string error;
    // The match runs on the decoded copy, so a field that the encoding lost would be missing from
    // the match as well.
    std::optional<Sim::RuntimeConfig> decoded = Sim::RuntimeConfig::TryFromByteArray(bytes, &error);
    if (!decoded) throw std::runtime_error("runtime configuration does not read back: " + error);
    config_ = std::move(*decoded);

    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    // Goes in ahead of the systems that play the match, so the change to Playing is at the head of
    // the list.
    systems.push_back(std::make_unique<MatchStartSystem>());
    systems.push_back(std::make_unique<Sim::SimplifiedPhysicsSystem>());
    systems.push_back(std::make_unique<Sim::SightSystem>());
    systems.push_back(std::make_unique<Sim::CharacterSystem>());
    systems.push_back(std::make_unique<Sim::PlayerSystem>());
    systems.push_back(std::make_unique<Sim::LeaderSystem>());
    systems.push_back(std::make_unique<Sim::NPCPatrolSystem>());
    systems.push_back(std::make_unique<Sim::ItemCrateSystem>());
    systems.push_back(std::make_unique<Sim::MoveSubSystem>());
    if (config_.RuleSetID != kTutorialRuleSet) systems.push_back(std::make_unique<Sim::KillmarkerSystem>());  // the battle royales
    if (config_.IsSquadSystemRequired()) systems.push_back(std::make_unique<Sim::SquadSystem>());
    // Called after the standard systems are in place and handed the list itself, so a test can
    // append, insert or replace entries.
    if (spec_.ExtraSystems) spec_.ExtraSystems(systems);
    lockstep::SimulationSettings settings;
    // The same 128 stands in the SimulationConfig asset of AssetDatabaseJson; change them
    // together. The heap below is 4 MiB.
    settings.EntityCapacity = 128;
    settings.HeapBytes = std::size_t{4} << 20;
    ctx_ = Sim::CreateFrameContext(std::move(systems), db_, config_, settings);

    const auto players = static_cast<std::int32_t>(config_.Players.size());
    lockstep::SessionSettings session;
    session.PlayerCount = players;
    session.LocalPlayers.clear();
    // Every slot is local, bots included, so this one session takes the input of the whole match.
    for (std::int32_t i = 0; i < players; ++i) session.LocalPlayers.push_back(i);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(config_);
    callbacks.Input = Sim::GameInputCodec();
    const lockstep::AssetRef mesh = db_.Get<lockstep::NavMeshAsset>(kNavMeshPath)->Ref;
    // The mesh reference is captured by value because the callback outlives this constructor's
    // locals.
    callbacks.InitFrame = [mesh](lockstep::Frame& frame) { static_cast<Sim::Frame&>(frame).Global()->NavMeshRef = mesh; };
    sim_ = std::make_unique<lockstep::Simulator>(*ctx_, session, std::move(callbacks));
    session_ = std::make_unique<lockstep::LocalSession>(*sim_);
    if (spec_.SyncTestTicks > 0) session_->EnableSyncTest(spec_.SyncTestTicks);
    session_->Start();

    // One entry per slot. Each starts with a zeroed input, so a player that a test never steers
    // sends a neutral input and not a missing one.
    next_.assign(static_cast<std::size_t>(players), {});
    dropped_.assign(static_cast<std::size_t>(players), false);
    for (std::int32_t i = 0; i < players; ++i) {
        const auto zero = Sim::Input::ToBytes(Sim::Input{});
        next_[static_cast<std::size_t>(i)].Input = lockstep::Bytes(zero.begin(), zero.end());
        // Human slots announce their UID once: the data goes out with the first Tick, which then
        // clears it. Bots send none.
        if (!config_.Players[static_cast<std::size_t>(i)].IsBot) {
            const auto data = Sim::RuntimePlayer::ToBytes({config_.Players[static_cast<std::size_t>(i)].UID});
            next_[static_cast<std::size_t>(i)].PlayerData = lockstep::Bytes(data.begin(), data.end());
        }
    }
}

// Tears down against the order of construction, as the session uses the simulator and the
// simulator uses the context. The tables go last, so they are still there while the other three
// are destroyed.
MatchHarness::~MatchHarness() {
    session_.reset();
    sim_.reset();
    ctx_.reset();
    ClearTables();
}

// The input holds for every following tick until replaced, since Tick clears only the player data.
// A slot outside the match throws std::out_of_range.
void MatchHarness::SetInput(std::int32_t player, const Sim::Input& input) {
    const auto bytes = Sim::Input::ToBytes(input);
    next_.at(static_cast<std::size_t>(player)).Input = lockstep::Bytes(bytes.begin(), bytes.end());
}

// A dropped slot sends no input, though pending player data still goes out. Its stored input is
// kept, so after Reconnect it resumes with the last one set.
void MatchHarness::Drop(std::int32_t player) { dropped_.at(static_cast<std::size_t>(player)) = true; }
void MatchHarness::Reconnect(std::int32_t player) { dropped_.at(static_cast<std::size_t>(player)) = false; }

// The bytes pass unchecked, so a test can also send malformed data. They replace data still
// waiting for the slot and go out once, with the next Tick.
void MatchHarness::SendPlayerData(std::int32_t slot, std::vector<std::uint8_t> bytes) { next_.at(static_cast<std::size_t>(slot)).PlayerData = std::move(bytes); }

bool MatchHarness::Tick() {
    // Works on a copy: the player data goes out with this tick and is cleared in next_, while a
    // drop empties only the copy's input.
    lockstep::TickInputs inputs = next_;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (dropped_[i]) inputs[i].Input.reset();
        next_[i].PlayerData.reset();
    }
    const bool ok = session_->Tick(inputs);
    // Recorded even when the tick fails, so checksums_ gains one entry per call and two runs can
    // be compared tick by tick.
    checksums_.push_back(session_->Verified().CalculateChecksum());
    return ok;
}

// Stops at the first tick that fails; zero ticks count as success.
bool MatchHarness::Run(std::int32_t ticks) {
    for (std::int32_t i = 0; i < ticks; ++i)
        if (!Tick()) return false;
    return true;
}

// The cast holds because the CreateFrame callback comes from Sim::FrameFactory.
Sim::Frame& MatchHarness::Frame() { return static_cast<Sim::Frame&>(session_->Verified()); }

// Searches the players by ConfigIndex on each call and keeps the first match; the validity check
// is there because the loop has no early exit. Gives EntityRef::None when nobody has the index.
EntityRef MatchHarness::Entity(std::int32_t index) {
    EntityRef found = EntityRef::None;
    Frame().FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player* p) {
        if (!found.IsValid() && p->ConfigIndex == index) found = e;
    });
    return found;
}

// These three look the entity up afresh in the verified frame. Fetch again after a Tick instead of
// keeping the pointer, and check it for null.
Sim::Player* MatchHarness::Player(std::int32_t index) { return Frame().TryGet<Sim::Player>(Entity(index)); }
Sim::Character* MatchHarness::Character(std::int32_t index) { return Frame().TryGet<Sim::Character>(Entity(index)); }
Sim::Health* MatchHarness::Health(std::int32_t index) { return Frame().TryGet<Sim::Health>(Entity(index)); }

// A missing entity gives the zero vector, which looks the same as standing at the origin.
FPVector2 MatchHarness::Position(std::int32_t index) {
    const lockstep::Transform2D* t = std::as_const(Frame()).TryGet<lockstep::Transform2D>(Entity(index));
    return t ? t->Position : FPVector2{};
}

// Writes straight into the verified frame between ticks, past input and movement, so the next tick
// starts from the new place. Without a transform nothing happens.
void MatchHarness::SetPosition(std::int32_t index, FPVector2 position) {
    if (lockstep::Transform2D* t = Frame().TryGet<lockstep::Transform2D>(Entity(index))) t->Position = position;
}

}  // namespace harness
