/*
 * Drives robot models through simulated frames and checks which sounds, animator values and HUD
 * calls come out. A test builds a unit with MakeUnit, changes its simulation state or sends it an
 * event, advances it with Step or Seconds, and then reads the robot, its animator, the playing
 * sounds or the recorded HUD calls. State written into the frame needs a Step before it is
 * checked, and table rows are loaded before the step or event that depends on them. The frame,
 * tables and HUD belong to the fixture, so tests that loop over cases clear them or compare
 * against an earlier count.
 */
#include <gtest/gtest.h>

#include "client/Model/Ingame/Robots/IngameRobotModel_Defender.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_J3FF.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_RapidFire.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Sharpshooter.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Speedster.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Stealth.h"
#include "client/Model/Ingame/Robots/tests/ModelFixture.h"
#include "client/Game/UnitViewSetters.h"
#include "sim/combat/SkillActions.h"

namespace {

using modeltest::ModelTest;
using viewtest::F;

// Adds nothing to ModelTest; it only gives these tests a suite name of their own.
class RobotModelTest : public ModelTest {};

// The followed robot alone plays the loops: water at the knocked pitch 0.5, the knock-down idle
// at 1, the move loop off in water; a robot that is not followed plays none.
TEST_F(RobotModelTest, LoopsPlayOnlyForTheFollowedRobotAtTheKnockedPitch) {
    auto followed = MakeUnit<IngameRobotModel_J3FF>();
    auto other = MakeUnit<IngameRobotModel_J3FF>(Sim::RobotType::RapidFire, 11);
    Follow(followed);
    // Both robots move alike, so the second one's silence cannot come from standing still.
    for (auto* u : {&followed, &other}) CharacterOf(*u).Velocity = {F(1), F(0)};
    Step(followed);
    Step(other);
    EXPECT_EQ(ClipOf(followed.robot->moveSound_loop.Get()), "Audios/Game/sfx_j3ff_move_1.ogg");
    EXPECT_EQ(other.robot->moveSound_loop.Get(), nullptr);

    // Water and knock-down are set together, so a single step has to start both loops, drop the
    // move loop and play the enter sound.
    CharacterOf(followed).InWater = true;
    PlayerOf(followed).BattleData.State = Sim::PlayerBattleState::Knockdown;
    Step(followed);
    ASSERT_NE(followed.robot->inWaterSound_loop.Get(), nullptr);
    EXPECT_EQ(ClipOf(followed.robot->inWaterSound_loop.Get()), "Audios/Game/sfx_water_move_1.ogg");
    EXPECT_FLOAT_EQ(followed.robot->inWaterSound_loop->pitch, 0.5f);
    ASSERT_NE(followed.robot->knockdownIdleSound_loop.Get(), nullptr);
    EXPECT_FLOAT_EQ(followed.robot->knockdownIdleSound_loop->pitch, 1.0f);
    EXPECT_EQ(followed.robot->moveSound_loop.Get(), nullptr);
    EXPECT_EQ(ClipOf(followed.robot->inWaterSound_once.Get()), "Audios/Game/sfx_water_in_1.ogg");

    // Leaving the water stops the enter sound still playing; following another stops the loops.
    CharacterOf(followed).InWater = false;
    // The player is still knocked down here, so the idle loop has no reason to end until another
    // robot is followed below.
    Step(followed);
    EXPECT_EQ(followed.robot->inWaterSound_once.Get(), nullptr);
    Follow(other);
    Step(followed);
    EXPECT_EQ(followed.robot->knockdownIdleSound_loop.Get(), nullptr);
    EXPECT_EQ(followed.robot->moveSound_loop.Get(), nullptr);
}

// A skin of another robot, or one the table lacks, falls back to the robot's default skin.
TEST_F(RobotModelTest, ARobotSkinOfAnotherRobotFallsBackToTheDefault) {
    struct Case {
        std::int32_t skin;
        std::int32_t expected;
    };
    // Three rows cover the cases: 2010005 belongs to unit 201 and is kept, 2020001 exists but
    // belongs to unit 202, and 999 is in no row. The last two must give 2010001.
    SkinTableRow other;
    other.Id = 2020001;
    other.UnitId = 202;
    SkinTableRow own;
    own.Id = 2010005;
    own.UnitId = 201;
    SkinTableRow fallback;
    fallback.Id = 2010001;
    fallback.UnitId = 201;
    viewtest::LoadRows<SkinTable>({other, own, fallback});
    for (const Case& c : {Case{2010005, 2010005}, Case{2020001, 2010001}, Case{999, 2010001}}) {
        auto u = MakeUnit<IngameRobotModel_J3FF>();
        // The skin goes into the player's config before Initialize, because the skin id is checked
        // right after that call with no step between.
        frame.Config().Players[static_cast<std::size_t>(PlayerOf(u).ConfigIndex)].RobotSkin = c.skin;
        u.robot->Initialize(updater->TryGetView(u.entity));
        EXPECT_EQ(u.robot->SkinId(), c.expected) << c.skin;
    }
}

// A RapidFire burst stops (no further muzzle effects, the firing sound stopped) once the
// followed character is stunned.
TEST_F(RobotModelTest, RapidFireBurstStopsWhenTheFollowedCharacterIsStunned) {
    LoadEffects({viewtest::EffectRow("Rapidfire_Skill_01_Begin", "RapidFire/Skill01_Begin")});
    viewtest::LoadRows<SkinSoundTable>({modeltest::SoundRow("Rapidfire_Skill_01_Shoot", "Robots/rapidfire_shoot")});
    // The pass without a stun is the control: it shows that the burst would still be running after
    // the same 0.6 s.
    for (bool stunned : {false, true}) {
        auto u = MakeUnit<IngameRobotModel_RapidFire>();
        Follow(u);
        Event(u, Sim::PlayerEventType::RobotSkill1);
        ASSERT_TRUE(u.robot->IsFiring());
        EXPECT_FLOAT_EQ(u.robot->firingAudioSource->Source->pitch, 1.3f);
        Step(u, 4);  // past the pre-delay: the first shot
        if (stunned) frame.AddBuff(u.entity, viewtest::Buff(Sim::CharacterBuffType::Stun));
        Seconds(u, 0.6);
        EXPECT_EQ(u.robot->IsFiring(), !stunned);
        const auto effects = u.robotObject->GetComponentsInChildren<Effect>(true);
        // Shots return their effect to the pool after 0.16 s; a stunned burst made only one.
        EXPECT_TRUE(effects.empty());
        if (stunned) {
            EXPECT_FALSE(u.robot->firingAudioSource->Source->IsPlaying());
        }
        // Buffs are kept in the frame and not in the unit made for this pass, so they are taken
        // off before the pass ends.
        frame.ClearBuffs(u.entity);
    }
}

// Speedster: skill 2 puts the pilot on the transformed controller for 6 s; a knock-down ends it
// at once with the end sound.
TEST_F(RobotModelTest, SpeedsterTransformsForSixSecondsAndResetsWhenKnockedDown) {
    viewtest::LoadRows<SkinSoundTable>({modeltest::SoundRow("Speedster_Skill_02_End", "Robots/speedster_end")});
    for (bool knocked : {false, true}) {
        auto u = MakeUnit<IngameRobotModel_Speedster>(Sim::RobotType::Speedster);
        auto& setter = u.pilotObject->AddComponent<PilotAnimatorSetter2>();
        auto transformed = modeltest::PilotController(true, "Transformed");
        // The entry pairs the robot type with the pilot's normal controller and the transformed
        // one. It is in place before Initialize and the skill event, and the checks below tell the
        // two states apart by comparing controller pointers.
        setter.PilotAnimatorDatas.push_back({Sim::RobotType::Speedster, u.pilot->Animator()->Controller(), transformed});
        u.robot->Initialize(updater->TryGetView(u.entity));
        Follow(u);
        Event(u, Sim::PlayerEventType::RobotSkill2);
        EXPECT_EQ(u.pilot->Animator()->Controller(), transformed);
        EXPECT_FLOAT_EQ(u.robot->Animator()->GetLayerWeight(2), 1.0f);
        Seconds(u, 1);
        if (knocked) {
            PlayerOf(u).BattleData.State = Sim::PlayerBattleState::Knockdown;
            // Only about 1 s of the 6 s has passed, so a controller that has changed back here
            // must be due to the knock-down and not to the timer.
            Step(u);
            EXPECT_NE(u.pilot->Animator()->Controller(), transformed);
            EXPECT_TRUE(Has(Playing3D(), "Audios/Robots/speedster_end.ogg"));
            continue;
        }
        // 1 + 4.8 = 5.8 s is just inside the 6 s; the further 0.4 s makes 6.2 s, just past it.
        Seconds(u, 4.8);
        EXPECT_EQ(u.pilot->Animator()->Controller(), transformed) << "still within 6 s";
        Seconds(u, 0.4);
        EXPECT_NE(u.pilot->Animator()->Controller(), transformed);
        EXPECT_FLOAT_EQ(u.robot->Animator()->GetLayerWeight(0), 1.0f);
        EXPECT_FLOAT_EQ(u.robot->Animator()->GetLayerWeight(2), 0.0f);
    }
}

// Defender: guard mode by skill 2 (once, however often it comes), off by the cancel of robot
// skill 2; the sub-timer follows the guard skill's duration, and is left alone without its row.
TEST_F(RobotModelTest, DefenderGuardModeAndItsSubTimer) {
    viewtest::LoadRows<SkinSoundTable>({modeltest::SoundRow("Defender_Skill_02_Activate", "Robots/defender_activate"),
                                        modeltest::SoundRow("Defender_Skill_02_Remain", "Robots/defender_remain")});
    for (bool withRow : {true, false}) {
        SkillTableRow skill;
        skill.SkillGradeID = 2070201;
        skill.Event = {207021};
        SkillEventTableRow event;
        event.EventID = 207021;
        // The raw values count 65536 to the second. The entries differ so that the sub-timer's
        // amount shows which one was used: 0.5 s into a guard of 2 s leaves 0.75, while 4 s would
        // leave 0.875.
        event.BuffDuration = {Real(0, 0), Real(2, 2 * 65536), Real(4, 4 * 65536)};
        viewtest::LoadRows<SkillTable>(withRow ? std::vector<SkillTableRow>{skill} : std::vector<SkillTableRow>{});
        viewtest::LoadRows<SkillEventTable>({event});
        // The HUD recorder is shared by both passes; without clearing it, the first pass's
        // sub-timer would make the pass without a row fail.
        hud->subTimers.clear();
        hud->sprites.clear();
        auto u = MakeUnit<IngameRobotModel_Defender>(Sim::RobotType::Defender);
        Follow(u);
        // Sounds of the earlier pass may still be listed, so the test compares the increase and
        // not the total.
        const auto activations = Count(Playing3D(), "Audios/Robots/defender_activate.ogg");
        Event(u, Sim::PlayerEventType::RobotSkill2);
        Event(u, Sim::PlayerEventType::RobotSkill2);
        EXPECT_TRUE(u.robot->GuardMode());
        EXPECT_EQ(Count(Triggers(*u.robot->Animator()), "RobotSkill2"), 1);
        EXPECT_EQ(Count(Playing3D(), "Audios/Robots/defender_activate.ogg") - activations, 1);
        // The exact list also proves that the second event sent nothing more to the HUD.
        EXPECT_EQ(hud->sprites, (std::vector<std::string>{"2:4:Skill_cancel", "2:fixed=1"}));

        CharacterOf(u).CurrentSkillID = 20702;
        CharacterOf(u).CurrentSkillGradeID = 2070201;
        CharacterOf(u).CurrentSkillTime = F(0.5);
        Step(u);
        if (withRow) {
            ASSERT_EQ(hud->subTimers.size(), 1u);
            EXPECT_EQ(hud->subTimers[0].fireState, 2);
            EXPECT_NEAR(hud->subTimers[0].amount, 0.75f, 1e-4);
        } else {
            EXPECT_TRUE(hud->subTimers.empty());
        }
        u.robot->OnSkillCancel(u.entity, Sim::SkillType::RobotSkill1, Sim::ExitSkillCause{});
        EXPECT_TRUE(u.robot->GuardMode()) << "only the cancel of robot skill 2 ends the guard";
        u.robot->OnSkillCancel(u.entity, Sim::SkillType::RobotSkill2, Sim::ExitSkillCause{});
        EXPECT_FALSE(u.robot->GuardMode());
        EXPECT_FALSE(u.robot->Animator()->GetBool("GuardMode"));
        // The double negative reads as: GuardDuration has a value exactly when the skill row was
        // loaded.
        EXPECT_FALSE(IngameRobotModel_Defender::GuardDuration(2070201).has_value() != withRow);
    }
}

// Stealth at diamond grade: two shots 0.3 s apart set "IsFirstStrikeEnd" 0.6 s after the second.
TEST_F(RobotModelTest, StealthSecondStrikeComesSixTenthsAfterTheLatestShot) {
    auto u = MakeUnit<IngameRobotModel_Stealth>(Sim::RobotType::Stealth);
    PlayerOf(u).RobotSkill1.Grade = 4;
    Event(u, Sim::PlayerEventType::RobotSkill1);
    EXPECT_TRUE(u.robot->Animator()->GetBool("IsDiamondGrade"));
    Seconds(u, 0.3);
    Event(u, Sim::PlayerEventType::RobotSkill1);
    Seconds(u, 0.5);
    EXPECT_FALSE(u.robot->Animator()->GetBool("IsFirstStrikeEnd")) << "0.8 s after the first shot, 0.5 s after the second";
    // Now 0.5 + 0.2 = 0.7 s after the second shot, past the 0.6 s counted from it.
    Seconds(u, 0.2);
    EXPECT_TRUE(u.robot->Animator()->GetBool("IsFirstStrikeEnd"));
}

// Sharpshooter: the charge sound starts once aiming passed 0.1 s (raw 6553), not at it.
TEST_F(RobotModelTest, SharpshooterChargeSoundAfterATenthOfASecond) {
    viewtest::LoadRows<SkinSoundTable>({modeltest::SoundRow("Sharpshooter_Skill_01_Charge", "Robots/sharp_charge"),
                                        modeltest::SoundRow("Sharpshooter_Skill_01_Remain", "Robots/sharp_remain")});
    auto u = MakeUnit<IngameRobotModel_Sharpshooter>(Sim::RobotType::Sharpshooter);
    Follow(u);
    // Aiming is written straight into the player's state; the model has to notice it in Step,
    // without any event.
    Sim::Player& p = PlayerOf(u);
    p.RobotSkill1.ID = 206;
    p.IsAiming = true;
    p.AimingEventType = Sim::AimingEventType::Aiming;
    p.AimingFireState = Sim::FireState::RobotSkill1;
    struct Case {
        std::int64_t raw;
        bool started;
    };
    // 0.1 s is 6553.6 in raw units of 1/65536, cut to 6553, so the pair sits on either side of a
    // strict comparison. Both cases use the same unit, so the one that must stay silent has to
    // come first.
    for (const Case& c : {Case{6553, false}, Case{6554, true}}) {
        // The raw value is set directly, since a conversion from a float could miss a difference
        // of one unit.
        PlayerOf(u).AimingTime = lockstep::FP::FromRaw(c.raw);
        Step(u);
        EXPECT_EQ(u.robot->ChargingSoundStarted(), c.started) << c.raw;
        EXPECT_EQ(Has(Playing3D(), "Audios/Robots/sharp_charge.ogg"), c.started) << c.raw;
    }
}

}  // namespace
