// A fixed scenario of the character, buff, skill-slot and effect rules over 40 ticks, whose frame
// checksum is pinned: moving or rewriting these rules must leave every frame byte as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/tests/CombatFixture.h"
#include "tables/BuffTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace frame_checksum_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using BT = Sim::CharacterBuffType;
using State = Sim::PlayerBattleState;
using Sim::NullableFP;

// Fills the buff and skill table slots with hand-made rows. The rows differ in Cleansable and
// KnockdownRemove (0, 1 and 2), so the cleanse at tick 5 and the battle-state changes at ticks 10
// and 15 meet different settings. Changing a row can change the pinned checksums.
void InstallTables() {
    struct BuffSpec {
        BT Type;
        bool Cleansable;
        std::int32_t KnockdownRemove;
    };
    std::vector<BuffTableRow> buffs;
    for (const BuffSpec& s : {BuffSpec{BT::Stun, true, 2}, BuffSpec{BT::Root, true, 1}, BuffSpec{BT::Silence, false, 0},
                              BuffSpec{BT::MoveSpeedUp, true, 2}, BuffSpec{BT::MoveSpeedDown, true, 0}, BuffSpec{BT::BonusHP, false, 0}}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(s.Type);
        r.Cleansable = s.Cleansable;
        r.KnockdownRemove = s.KnockdownRemove;
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));

    std::vector<SkillTableRow> skills;
    // Cooldowns are raw fixed-point values with 65536 standing for 1, so skill 501 has a cooldown
    // of 2 and an auto-charge cooldown of 1, and skill 502 has 1.5 and 0. The grade ids become
    // 5011 and 5021.
    for (const auto& [id, count, cooldown, autoCharge] : {std::tuple{501, 3, 131072, 65536}, std::tuple{502, 1, 98304, 0}}) {
        SkillTableRow r;
        r.SkillID = id;
        r.Grade = 1;
        r.SkillGradeID = id * 10 + 1;
        r.Count = count;
        r.Cooldown.RawFP = cooldown;
        r.AutoChargeCooldown.RawFP = autoCharge;
        r.AimType = ::AutoAimType::Enemy;
        r.SubAimType = ::AutoAimSubType::NearestAddOffset;
        r.RaycastType = ::RaycastType::Ray;
        r.MarkerWallType = static_cast<decltype(r.MarkerWallType)>(0);
        skills.push_back(r);
    }
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(skills));
}

// Owns the match and its four units: two on team 1, two on team 2. Units 0 to 2 are players and
// unit 3 is a character without a Player component, so the rules are also asked about a
// non-player.
struct Scenario {
    combattest::Match m;
    std::vector<EntityRef> units;

    Scenario() {
        InstallTables();
        Sim::Frame& f = m.f();
        f.InitializeSystems();
        // The team dictionary has to be in place before the loop below calls SetTeam.
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        const std::int32_t teams[] = {1, 1, 2, 2};
        for (int i = 0; i < 4; ++i) {
            // The units stand at (-4,-2), (-1,-1), (2,0) and (5,1).
            const EntityRef e = m.Body(V(i * 3 - 4, i - 2));
            f.Add(e, Sim::Character{});
            Sim::Health h;
            // Health runs from 100 to 103, so no two units start with the same health.
            h.Current = h.Max = h.Base = 100 + i;
            f.Add(e, h);
            if (i < 3) {
                Sim::Player p{};
                p.BattleData.State = State::Normal;
                f.Add(e, p);
            }
            Sim::SetTeam(f, C(e), teams[i]);
            units.push_back(e);
        }
        f.Add(units[0], Sim::Leader{});
        Sim::Player& p = *f.Get<Sim::Player>(units[0]);
        Sim::Set(f, p.PilotSkill1, Sim::SkillType::Unknown, 501, 1, 1);
        Sim::Set(f, p.PilotSkill2, Sim::SkillType::Unknown, 502, 1, 1);
        // Starts the slot at 1 although the row of skill 501 lists a count of 3, which leaves room
        // for charging during the 40 ticks.
        p.PilotSkill1.Count = 1;
    }
    // The table slots are static and outlive the match, so they are emptied here for the next
    // test.
    ~Scenario() { Tables::Clear(); }

    // Dereferences the lookup without a check, so the entity must still exist. That is why no step
    // after tick 25 passes unit c.
    Sim::Character& C(EntityRef e) { return *m.f().Get<Sim::Character>(e); }

    // Advances one tick: clock first, then the scripted action for that tick, then the read-only
    // rules, then the skill slots of unit a, and the pending destroys last. No system update is
    // run; the rules are called directly. Any change to this order can change the checksums.
    void Tick(int t) {
        Sim::Frame& f = m.f();
        f.SetNumber(t);
        f.Global()->ElapsedTime = f.Global()->ElapsedTime + f.Global()->DeltaTime;
        const EntityRef a = units[0], b = units[1], c = units[2], d = units[3];
        switch (t) {
            case 1:
                // Raw 19660 is about 0.3, -26214 about -0.4 and 6553 about 0.1. NullableFP()
                // passes no value, unlike NullableFP(FP(4)).
                Sim::AddBuff(f, C(a), BT::MoveSpeedUp, a, NullableFP(FP(4)), FP::FromRaw(19660), 11, 0, 40);
                Sim::AddBuff(f, C(a), BT::MoveSpeedDown, c, NullableFP(FP(2)), FP::FromRaw(-26214), 12, 0, 41);
                Sim::AddBuff(f, C(c), BT::Stun, a, NullableFP(FP(1)), FP::Zero, 13, 0, 42);
                Sim::AddBuff(f, C(c), BT::Silence, b, NullableFP(), FP::Zero, 14, 2, 0);
                Sim::AddBuff(f, C(d), BT::BonusHP, d, NullableFP(), FP::FromRaw(6553), 15, 0, 43);
                Sim::Utilities::CreateEffect(f, 7, b, V(1, 2), FP::One, FP(3), a, false, false);
                break;
            case 5:
                // At tick 1 unit c was given Stun, whose row is cleansable, and Silence, whose row
                // is not.
                Sim::Cleanse(f, C(c));
                break;
            case 8:
                // Root and Stun have KnockdownRemove 1 and 2, so the knockdown at tick 10 meets
                // both values on one unit.
                Sim::AddBuff(f, C(b), BT::Root, c, NullableFP(FP(6)), FP::Zero, 16, 0, 44);
                Sim::AddBuff(f, C(b), BT::Stun, b, NullableFP(FP(6)), FP::Zero, 17, 0, 45);
                break;
            case 10:
                // The state is written to the player by hand, and the buff rule is then told of
                // the same state through its argument.
                f.Get<Sim::Player>(b)->BattleData.State = State::Knockdown;
                Sim::SetBuffsOnBattleState(f, C(b), State::Knockdown);
                break;
            case 12: {
                Sim::CharacterBuff* buff = nullptr;
                if (Sim::TryGetBuff(f, C(a), BT::MoveSpeedUp, buff)) {
                    Sim::CharacterBuffOps::ChangeBuff(f, *buff, BT::MoveSpeedDown, 46, NullableFP(FP(3)), FP::FromRaw(-6553));
                }
                break;
            }
            case 15:
                f.Get<Sim::Player>(b)->BattleData.State = State::Normal;
                Sim::SetBuffsOnBattleState(f, C(b), State::Normal);
                break;
            case 18:
                // Passes c, the entity given with the MoveSpeedDown of tick 1. The buff changed to
                // MoveSpeedDown at tick 12 had been added with a instead.
                Sim::RemoveBuff(f, C(a), BT::MoveSpeedDown, c);
                Sim::RemoveEffectByType(f.Global()->Effects, 7, a);
                break;
            case 20:
                Sim::MigrateTeamLeader(f, C(a), a, 1);
                Sim::AddBuff(f, C(c), BT::Root, d, NullableFP(FP(9)), FP::Zero, 18, 0, 47);
                break;
            case 25:
                f.Destroy(c);  // removing the character ends its buffs
                break;
            case 30:
                Sim::RemoveAllBuffs(f, C(b));
                break;
            default:
                break;
        }
        // The answers of the read-only rules go into frame fields, so the checksum covers them.
        for (const EntityRef e : units) {
            // In tick 25 unit c is only marked for destruction, and from tick 26 on it no longer
            // exists. Both tests are needed before C(e) may be called.
            if (!f.Exists(e) || f.IsDestroyPending(e)) continue;
            Sim::Character& ch = C(e);
            // These fields only serve as storage for results here; their values do not carry their
            // usual game meaning.
            ch.MoveSpeed = Sim::GetMoveSpeedMultiplier(f, ch) + Sim::GetBonusHPMultiplier(f, ch);
            // Because of the short circuit, the second rule is asked only when the first one says
            // no.
            ch.InBattle = Sim::IsStunned(f, ch) || Sim::IsUnderHardCrowdControl(f, ch);
            ch.LootingLock = Sim::IsMoveable(f, ch) && Sim::IsCollidable(f, ch, &C(a));
            ch.HealKitLock = Sim::IsEnemyTeam(f, ch, a) && Sim::IsVisible(f, ch, a);
        }
        if (Sim::Player* p = f.TryGet<Sim::Player>(a)) {
            Sim::Update(f, p->PilotSkill1);
            Sim::Update(f, p->PilotSkill2);
            // Comes after this tick's Update, so the shortened cooldown is first seen by the
            // Update of tick 7.
            if (t == 6) p->PilotSkill2.DecreaseCooldownByTime(FP::One);
            if (t == 22) Sim::Upgrade(f, p->PilotSkill1);
            p->IsAiming = Sim::IsTotallyUsable(f, p->PilotSkill1, C(a));
            const SkillTableRow* row = Sim::GetRowWithFallback(p->PilotSkill1);
            FP angle, distance;
            // angle and distance are read only when the call succeeds; otherwise the player keeps
            // the aim of an earlier tick.
            if (row && Sim::TryGetAutoAimData(f, C(a), *row, std::nullopt, angle, distance)) {
                p->AimingAngle = angle;
                // (-4,-2) is the position the constructor gave unit a.
                p->AimingDistance = Sim::GetAimingDistance(f, p->PilotSkill2, V(-4, -2), angle, distance);
            }
            std::int32_t players = 0, teams = 0;
            Sim::Utilities::GetRemainCount(f, players, teams);
            // Packs both counts into one number: 2 players and 2 teams give 22, the value the test
            // expects at the end.
            p->KillCount = static_cast<std::int16_t>(players * 10 + teams);
        }
        // Runs before the test takes its checksum, so a sampled frame has no destroy still
        // pending.
        f.CommitDestroys();
    }
};

TEST(FrameChecksum, FixedScenarioOfTheCharacterBuffSkillAndEffectRules) {
    Scenario s;
    std::vector<std::uint64_t> sums;
    for (int t = 1; t <= 40; ++t) {
        s.Tick(t);
        // Samples after ticks 10, 20, 30 and 40.
        if (t % 10 == 0) sums.push_back(s.m.f().CalculateChecksum());
    }
    // The scenario reaches what it is meant to: effects live, a unit and the leader gone.
    Sim::Frame& f = s.m.f();
    EXPECT_EQ(f.Global()->Effects.InUse(), 3);
    EXPECT_FALSE(f.Exists(s.units[2]));
    EXPECT_FALSE(f.Has<Sim::Leader>(s.units[0]));
    EXPECT_EQ(f.Get<Sim::Player>(s.units[0])->KillCount, 22);
    // The first sum that differs narrows the search: if the first matches and the second does not,
    // the difference arose in ticks 11 to 20.
    EXPECT_EQ(sums, (std::vector<std::uint64_t>{0xadabde10a2261f67ull, 0xc7ba880f3f1a1eeeull, 0x4ca791da0571f518ull,
                                                0xaf1b481f483998cdull}));
}

}  // namespace

}  // namespace frame_checksum_test
