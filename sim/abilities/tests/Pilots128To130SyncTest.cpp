// Pilots 128-130 casting their skills at each other in one match that rolls back and
// re-simulates every tick (check distance 15): wisps and their random throws, the two casts of
// skill 2, the struck list and shockwave, catalysts, the black hole and the cosmic ray keep every
// peer's frame the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/RadozoziCatalystSystem.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Frame.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace pilots128_to130_sync_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using combattest::V;
using unittest::R;

// One whole unit in raw fixed point; kOne / 10 truncates to 6553, slightly under 0.1.
constexpr std::int64_t kOne = 65536;

// The wisp, the black hole and the cosmic ray have just a transform and a sub-object component
// here, while the catalyst is built by the helper with a size of 0.75.
const std::string kPrototypes = unittest::Prototypes({
    unittest::ProjectilePrototype("Projectile"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Dokkaebi_Wisp|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    unittest::SubObjectPrototype("Radozozi_Catalyst", "0.75"),
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Radozozi_BlackHole|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Radozozi_CosmicRay|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// One line of the skill table below. Marker and Distance are raw fixed-point values, so they are
// written as multiples of kOne; a Projectile of 0 means that the row names none.
struct SkillSpec {
    std::int32_t Id, Projectile;
    std::int64_t Marker, Distance;
};

// Every skill: grade 1, events id x 100 + 1 and + 2 (an Attack of 40 and of 60), a 4 s cooldown.
void InstallTables() {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    std::vector<BuffTableRow> buffs;
    for (std::int32_t id : {102, 103, 12800, 12802, 12900, 12901, 13000}) {
        BuffTableRow r;
        r.Id = id;
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
    // Skill 12882 has its own row although MakePlayer never puts it in a slot: the slots start
    // with ids ending in 01 and 02. Its row and events must be present all the same for the second
    // cast of skill 2.
    const SkillSpec specs[] = {{12801, 0, 90 * kOne, 5 * kOne}, {12802, 0, 0, 0},         {12882, 0, 4 * kOne, 8 * kOne},
                          {12901, 12901, kOne, 4 * kOne},   {12902, 0, 6 * kOne, 0}, {13001, 0, 3 * kOne, 8 * kOne},
                          {13002, 0, 3 * kOne, 8 * kOne}};
    std::vector<SkillTableRow> skills;
    std::vector<SkillEventTableRow> events;
    // Values pair up with types by position and are repeated for every level, so the level a skill
    // has does not change its numbers. Every effect lasts 2 seconds.
    auto event = [&](std::int32_t id, std::vector<std::int32_t> types, std::vector<std::int64_t> values) {
        SkillEventTableRow e;
        e.EventID = id;
        e.TypeID = types;
        e.EffectType = std::vector(types.size(), Enums::Effect{});
        for (auto& level : e.ValueLevel)
            for (std::int64_t v : values) level.push_back(R(v));
        e.BuffDuration = std::vector(types.size(), R(2 * kOne));
        events.push_back(e);
    };
    for (const SkillSpec& s : specs) {
        SkillTableRow row;
        row.SkillID = s.Id;
        row.Grade = 1;
        row.SkillGradeID = s.Id * 10 + 1;
        row.Cooldown = R(4 * kOne);
        row.MarkerSize = R(s.Marker);
        row.DistanceMax = R(s.Distance);
        row.ProjectileID = s.Projectile;
        // Skill 12901 names events 1290101 and 1290102, and the two event calls below create just
        // those ids, so no skill points at an absent event row.
        row.Event = {s.Id * 100 + 1, s.Id * 100 + 2};
        skills.push_back(row);
        event(s.Id * 100 + 1, {1}, {40 * kOne});
        event(s.Id * 100 + 2, {1}, {60 * kOne});
    }
    event(1280002, {102, 103}, {kOne / 10, kOne / 10});  // the Dokkaebi's passive row
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
    // The id must equal the Projectile column of skill 12901, the one skill here that names a
    // projectile. At 12 units a second, half a second of life is enough for 6 units.
    ProjectileTableRow shockwave;
    shockwave.ID = 12901;
    shockwave.Type = static_cast<std::int32_t>(Sim::ProjectileType::BlackKnightProjectile);
    shockwave.Size.RawFP = kOne / 2;
    shockwave.MoveSpeed.RawFP = 12 * kOne;
    shockwave.LifeTime.RawFP = kOne / 2;
    shockwave.PenetrateType = 1;
    rk::tables::TableSlot<ProjectileTable>::value = std::make_shared<const ProjectileTable>(std::vector<ProjectileTableRow>{shockwave});
}

using unittest::Triggers;

// Each idle player starts its next usable pilot skill (1 and 2 in turn) aimed at the centre
// every tenth tick and plays it one tick; the skill slots and buffs run; velocities carry the
// characters.
class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.Caster") {}
    // Runs the players one after another and then the shared character update once for the tick. A
    // dead player is skipped entirely: it starts no skill, its slots and buffs are not advanced,
    // and its velocity is not applied.
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        std::vector<EntityRef> players;
        // The refs are collected first and acted on afterwards, because starting and playing
        // skills can create entities and change components, which should not happen in the middle
        // of the walk.
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { players.push_back(e); });
        for (const EntityRef e : players) {
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            const auto* t = f.TryGet<lockstep::Transform2D>(e);
            if (!c || !p || !t || c->IsDead.Value) continue;
            // Starts are tried on ticks divisible by ten, and a player whose skill is still
            // running waits for the next such tick.
            if (c->CurrentSkillID == 0 && f.Number() % 10 == 0) {
                Sim::CharacterSkill* slots[] = {&p->PilotSkill1, &p->PilotSkill2};
                for (std::int32_t k = 0; k < 2; ++k) {
                    // The first choice alternates with the tick and differs between neighbouring
                    // entities. At tick 20, entity 3 gives (2 + 3 + 0) % 2 = 1, so skill 2 is
                    // tried first and skill 1 second; at tick 30 the order is reversed. The second
                    // try keeps a cooldown on one slot from wasting the turn.
                    Sim::CharacterSkill& slot = *slots[(f.Number() / 10 + e.Index + k) % 2];
                    if (!Sim::IsTotallyUsable(f, slot, *c)) continue;
                    // The vector from the player to the origin supplies both arguments: a player
                    // at (0, -3) aims along +y at a distance of 3. The position is read now, so
                    // the aim follows a player that has moved.
                    const FPVector2 aim = FPVector2{} - t->Position;
                    Sim::EnterSkill(f, *c, slot, Sim::Utilities::GetAngle(aim), aim.Magnitude());
                    break;
                }
            }
            // Each step looks its component up again instead of reusing the pointers from above,
            // since the skill code just run may have added or removed components or the entity
            // itself.
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) Sim::Update(f, *again);
            if (Sim::Player* again = f.TryGet<Sim::Player>(e)) {
                Sim::Update(f, again->PilotSkill1);
                Sim::Update(f, again->PilotSkill2);
            }
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) {
                if (auto* tr = f.TryGet<lockstep::Transform2D>(e)) tr->Position += again->Velocity * f.DeltaTime();
                // Velocity is consumed after it has moved the body. Without the reset, one dash
                // would keep pushing the character on every later tick.
                again->Velocity = FPVector2{};
                f.MarkMoved(e);
            }
        }
        Sim::CharacterSystemUpdate(f);
    }
};

// The Player is added before its skills are set, so that Set works on the component stored in the
// frame. Skill ids come from the pilot's number: 128 gives 12801 and 12802. Initialize comes last
// and therefore finds the slots, the team and the passive in place.
EntityRef MakePlayer(Sim::Frame& f, FPVector2 at, std::int32_t team, Sim::PilotType pilot) {
    const EntityRef e = unittest::AddBody(f, at);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = pilot;
    p.PilotLevel = 1;
    f.Add(e, p);
    const std::int32_t id = static_cast<std::int32_t>(pilot);
    Sim::Player& added = *f.Get<Sim::Player>(e);
    Sim::Set(f, added.PilotSkill1, Sim::SkillType::PilotSkill1, id * 100 + 1, 1, 1);
    Sim::Set(f, added.PilotSkill2, Sim::SkillType::PilotSkill2, id * 100 + 2, 1, 1);
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    Sim::Character& ch = *f.Get<Sim::Character>(e);
    // This passive's value is the id of event row 1280002, which InstallTables must provide; the
    // other two passives carry fractions instead.
    if (pilot == Sim::PilotType::Dokkaebi) Sim::AddBuff(f, ch, BT::DokkaebiPassive, e, Sim::NullableFP(), FP(1280002), 12800, 0, 0);
    // 4096 raw is 0.0625.
    if (pilot == Sim::PilotType::BlackKnight)
        Sim::AddBuff(f, ch, BT::BlackKnightPassive, e, Sim::NullableFP(), FP::FromRaw(4096), 12900, 0, 0);
    if (pilot == Sim::PilotType::Radozozi) Sim::AddBuff(f, ch, BT::RadozoziPassive, e, Sim::NullableFP(), FP::FromRaw(6553), 13000, 0, 0);
    Sim::Pilots::Get(pilot).Initialize(f, *f.Get<Sim::Character>(e), *f.Get<Sim::Player>(e));
    return e;
}

TEST(Pilots128To130Sync, TheirSkillsPassTheSyncTest) {
    Sim::RegisterAbilities();
    InstallTables();
    unittest::SyncFightOptions options;
    // A factory rather than an instance is handed over, so every call yields a fresh Caster. The
    // class keeps no fields of its own: all it decides comes from the frame, which is what lets a
    // re-simulated tick repeat the same choices.
    options.MakeCaster = [] { return std::make_unique<Caster>(); };
    options.Ticks = 300;
    // The catalyst has its own system, which has to be added for the one laid in the setup to be
    // collected.
    options.Extra.push_back([] { return std::make_unique<Sim::RadozoziCatalystSystem>(); });
    unittest::RunSyncFight(
        kPrototypes,
        [](Sim::Frame& f) {
            // All three stand 3 units from the centre on separate teams, so skills aimed at the
            // centre have enemies around their path.
            MakePlayer(f, V(0, -3), 1, Sim::PilotType::Dokkaebi);
            MakePlayer(f, V(0, 3), 2, Sim::PilotType::BlackKnight);
            MakePlayer(f, V(-3, 0), 3, Sim::PilotType::Radozozi);
            Sim::RadozoziCatalystSystem::CreateCatalyst(f, V(-3, 0));  // under the Radozozi
        },
        [](Sim::Frame& f) {
            EXPECT_GE(unittest::HurtCount(f), 2);
            EXPECT_GT(f.Global()->IncrementSubObjectId, 4);  // wisps, black holes, rays
            // The Radozozi collected the catalyst under her; the BlackKnight keeps her list.
            f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player* p) {
                Sim::CharacterBuff* passive = nullptr;
                if (p->PilotType == Sim::PilotType::Radozozi) {
                    // ASSERT_TRUE leaves just this lambda when it fails, which keeps the null
                    // passive from being read on the next line.
                    ASSERT_TRUE(Sim::TryGetBuff(f, *f.Get<Sim::Character>(e), BT::RadozoziPassive, passive));
                    // One catalyst is laid in the setup, and the count must be exactly 1 after all
                    // the rollbacks.
                    EXPECT_EQ(passive->SubValue, 1);
                }
                if (p->PilotType == Sim::PilotType::BlackKnight) {
                    EXPECT_TRUE(f.Has<Sim::EntityListHolder>(e));
                }
            });
        },
        std::move(options));
    Tables::Clear();
}

}  // namespace

}  // namespace pilots128_to130_sync_test
