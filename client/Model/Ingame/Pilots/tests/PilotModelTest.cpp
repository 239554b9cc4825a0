#include <gtest/gtest.h>

#include "client/Model/Ingame/Pilots/IngamePilotModel_DarkElf.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Frank.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Gangsi.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Hook.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Kunoichi.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Mafia.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Medusa.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Minotaur.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Mummy.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Ninja.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Reaper.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_RockStar.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Saja.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Vampire.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Witch.h"
#include "client/Model/Ingame/Pilots/IngamePilotModel_Zazivurov.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_J3FF.h"
#include "client/Model/Ingame/Robots/IngameRobotModel_Sharpshooter.h"
#include "client/Model/Ingame/Robots/tests/ModelFixture.h"
#include "client/Common/LifetimeComponents.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"

namespace {

using modeltest::ModelTest;
using viewtest::F;

class PilotModelTest : public ModelTest {
protected:
    // The pilot's Play writes (state and normalised time), oldest first.
    static std::vector<std::string> Plays(const engine::Animator& a) {
        std::vector<std::string> out;
        for (const auto& w : a.Writes())
            if (w.op == "Play") out.push_back(w.name);
        return out;
    }
};

// The four sync rules: a walk entry aligned to the robot's walk, each aim state of the robot
// played on the pilot's layer 0 (the third only for a robot with the "AimingWalk" layer); the
// RockStar never syncs.
TEST_F(PilotModelTest, ThePilotFollowsTheRobotsAnimationStates) {
    struct Case {
        const char* name;
        int layer;
        const char* robotState;  // played on the robot's layer
        bool sharpshooter;
        const char* expected;  // the pilot's Play, or "" for none
    };
    const Case cases[] = {
        {"aim on layer 1", 1, "AttackAim", false, "RobotAim1"},
        {"skill 2 aim", 1, "Skill2Aim", false, "RobotAim2"},
        {"aiming walk of a sharpshooter", 3, "AimingWalk", true, "RobotAim1 Extra"},
        {"aiming walk of another robot", 3, "AimingWalk", false, ""},
        {"robot idle", 0, "Idle", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> plays;
        auto run = [&](auto u) {
            u.robot->Animator()->Play(c.robotState, c.layer, 0);
            u.pilot->Animator()->ClearWrites();
            Step(u);
            plays = Plays(*u.pilot->Animator());
        };
        if (c.sharpshooter) {
            run(MakeUnit<IngameRobotModel_Sharpshooter, IngamePilotModel_Medusa>(Sim::RobotType::Sharpshooter));
        } else {
            run(MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Medusa>());
        }
        if (*c.expected == 0) {
            EXPECT_TRUE(plays.empty()) << c.name;
        } else {
            EXPECT_TRUE(Has(plays, c.expected)) << c.name;
        }
    }
    // A walking robot re-syncs the pilot only while the pilot blends into "Walk".
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Medusa>();
    u.robot->Animator()->SetBool("IsWalking", true);
    u.robot->Animator()->Play("Walk", 0, 0.4f);
    u.pilot->Animator()->ClearWrites();
    Step(u);
    EXPECT_FALSE(Has(Plays(*u.pilot->Animator()), "Walk")) << "the pilot is not blending into Walk";
    u.pilot->Animator()->SetBool("IsWalking", true);
    u.pilot->Animator()->Advance(0.01f);
    u.pilot->Animator()->ClearWrites();
    Step(u);
    EXPECT_TRUE(Has(Plays(*u.pilot->Animator()), "Walk"));

    auto rock = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_RockStar>();
    rock.robot->Animator()->Play("AttackAim", 1, 0);
    rock.pilot->Animator()->ClearWrites();
    Step(rock);
    EXPECT_TRUE(Plays(*rock.pilot->Animator()).empty());
}

// Player events route to triggers: robot skills by the robot's trigger names, pilot skills and
// the extra event by their own; a heal kit gives none.
TEST_F(PilotModelTest, PlayerEventsRouteToTriggers) {
    const std::pair<Sim::PlayerEventType, const char*> cases[] = {
        {Sim::PlayerEventType::RobotSkill1, "RobotSkill1"}, {Sim::PlayerEventType::RobotSkill2, "RobotSkill2"},
        {Sim::PlayerEventType::PilotSkill1, "PilotSkill1"}, {Sim::PlayerEventType::PilotSkill2, "PilotSkill2"},
        {Sim::PlayerEventType::ExtraEvent_1, "ExtraAction1"}, {Sim::PlayerEventType::UseHealKit, ""}};
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Medusa>();
    for (const auto& [type, trigger] : cases) {
        u.pilot->Animator()->ClearWrites();
        u.pilot->OnPlayerEvent(type, {}, 0);
        const auto triggers = Triggers(*u.pilot->Animator());
        if (*trigger == 0) {
            EXPECT_TRUE(triggers.empty());
        } else {
            EXPECT_EQ(triggers, std::vector<std::string>{trigger});
        }
    }
}

// Gangsi's 1.0 s jump: up for 0.8 s with a cubic ease-out to the full height, down for 0.2 s
// with a cubic ease-in; the robot ends at local height 0.
TEST_F(PilotModelTest, GangsiJumpHeights) {
    const std::pair<float, float> curve[] = {{0, 0}, {0.4f, 0.875f}, {0.8f, 1}, {0.9f, 0.875f}, {0.999f, 0.0f}};
    for (const auto& [t, k] : curve) EXPECT_NEAR(IngamePilotModel_Gangsi::JumpCurve(t, 1.0f), k, 0.02f) << t;
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Gangsi>();
    u.pilot->Jump(u.entity, 6, 1);  // the first step runs at t = 0
    std::vector<float> heights;
    for (int i = 0; i < 32; ++i) {
        heights.push_back(u.robotObject->GetTransform().LocalPosition().y);
        Step(u);
    }
    EXPECT_NEAR(heights[0], 0, 1e-4);
    EXPECT_NEAR(heights[12], 6 * 0.875f, 0.05f);  // 0.4 s
    EXPECT_NEAR(heights[24], 6, 0.01f);           // 0.8 s: the turning point
    EXPECT_LT(heights[27], heights[24]);          // falling
    EXPECT_FLOAT_EQ(heights[31], 0);              // after 1.0 s
    EXPECT_GT(u.pilot->Animator()->GetFloat("YSpeed"), -10);
    // Another entity's jump moves nothing.
    u.pilot->Jump(lockstep::EntityRef{}, 6, 1);
    Step(u);
    EXPECT_FLOAT_EQ(u.robotObject->GetTransform().LocalPosition().y, 0);
}

}  // namespace

namespace {

class PilotMemberTest : public ModelTest {
protected:
    PilotMemberTest() {
        LoadEffects({viewtest::EffectRow("Mafia_Skill01_Begin", "Mafia/Skill01_Begin", 0.5f), viewtest::EffectRow("Mafia_Skill02_Begin", "Mafia/Skill02_Begin", 0.5f),
                     viewtest::EffectRow("Mafia_Skill03_Begin", "Mafia/Skill03_Begin"), viewtest::EffectRow("Witch_Skill_02_Idle", "Witch/Skill02_Idle"),
                     viewtest::EffectRow("Frank_Skill02_Begin", "Frank/Skill02_Begin"), viewtest::EffectRow("Darkelf_Skill_01_Begin1", "DarkElf/Begin1"),
                     viewtest::EffectRow("Darkelf_Skill_01_Begin2", "DarkElf/Begin2"), viewtest::EffectRow("Zazivurov_Skill_03_Idle", "Zazivurov/Skill03_Idle"),
                     viewtest::EffectRow("Minotaur_Skill02_Idle", "Minotaur/Skill02_Idle"), viewtest::EffectRow("Minotaur_Skill03_Idle", "Minotaur/Skill03_Idle")});
        viewtest::LoadRows<SkinSoundTable>({modeltest::SoundRow("Frank_Skill_02_Shoot", "Pilots/frank_shoot"),
                                            modeltest::SoundRow("DarkElf_Skill_01_Remain", "Pilots/darkelf_remain"),
                                            modeltest::SoundRow("Kunoichi_Skill_00_Log_Disappear", "Pilots/kunoichi_log"),
                                            modeltest::SoundRow("Zazivurov_Skill_00_Activate", "Pilots/zazivurov_activate")});
    }
    // Effects of a template path under an object, active or not.
    static int EffectsUnder(engine::GameObject& root, std::string_view templateName) {
        int n = 0;
        for (Effect* e : root.GetComponentsInChildren<Effect>(true))
            if (e->EffectTableData() && e->EffectTableData()->PrefabName == templateName && e->GetGameObject().ActiveInHierarchy()) ++n;
        return n;
    }
};

// Mafia skill 1: six muzzle effects 0.1 s apart for seven projectiles, "SkillCancel" 0.1 s after
// the sixth; a cancel before the end stops the rest.
TEST_F(PilotMemberTest, MafiaTimelineAndCancel) {
    for (bool cancel : {false, true}) {
        auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Mafia>();
        engine::GameObject& root = *u.pilot->PrefabRoot();
        const int before = static_cast<int>(root.GetComponentsInChildren<AutoDestroyWithLifetime>(true).size());
        u.pilot->OnPlayerEvent(Sim::PlayerEventType::PilotSkill1, {}, 0);
        Step(u, 3);  // 0.1 s
        if (cancel) u.pilot->OnSkillCancel(u.entity, Sim::SkillType::PilotSkill1, Sim::ExitSkillCause{});
        u.pilot->Animator()->ClearWrites();
        Seconds(u, 0.7);
        const int made = static_cast<int>(root.GetComponentsInChildren<AutoDestroyWithLifetime>(true).size()) - before;
        EXPECT_EQ(made, cancel ? 2 : 6) << cancel;
        EXPECT_EQ(Has(Triggers(*u.pilot->Animator()), "SkillCancel"), !cancel) << cancel;
    }
}

// Witch: a model released and fetched again for another player shows exactly one potion.
TEST_F(PilotMemberTest, WitchReinitialisedShowsOnePotion) {
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Witch>();
    Effect* first = u.pilot->AimingEffect();
    ASSERT_NE(first, nullptr);
    InstancePool::Release(first);  // the release of the model returns its pooled effects
    u.pilot->Initialize(updater->TryGetView(u.entity));
    int potions = 0;
    for (Effect* e : u.pilotObject->GetComponentsInChildren<Effect>(true))
        if (e->EffectTableData() && e->EffectTableData()->Name == "Witch_Skill_02_Idle") ++potions;
    EXPECT_EQ(potions, 1);
    EXPECT_FALSE(u.pilot->AimingEffect()->GetGameObject().ActiveSelf());
}

// Frank: the shot sound plays once per channel, and again for a second channel after the
// first one's play ended.
TEST_F(PilotMemberTest, FranksSecondChannelSounds) {
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Frank>();
    Follow(u);
    auto shots = [&] { return Count(Playing3D(), "Audios/Pilots/frank_shoot.ogg"); };
    for (int channel = 0; channel < 2; ++channel) {
        CharacterOf(u).CurrentSkillID = IngamePilotModel_Frank::ChannelSkillId;
        CharacterOf(u).CurrentSkillTime = F(0.5);
        Step(u, 2);
        EXPECT_EQ(shots(), 1) << channel;
        EXPECT_TRUE(u.pilot->Skill2Effect()->GetGameObject().ActiveSelf());
        Seconds(u, 1.2);  // the 1 s clip ends inside the channel
        CharacterOf(u).CurrentSkillID = 0;
        Step(u);
        EXPECT_FALSE(u.pilot->Skill2Effect()->GetGameObject().ActiveSelf());
    }
    ASSERT_FALSE(hud->subTimers.empty());
    EXPECT_EQ(hud->subTimers.front().fireState, 5);
    EXPECT_NEAR(hud->subTimers.front().amount, 1 - 0.5f / 3, 1e-4);
}

// DarkElf at exactly 0.5 s of aiming: the second charge effect shows, the first hides; the
// loop starts only above 0.5 s.
TEST_F(PilotMemberTest, DarkElfChargeAtHalfASecond) {
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_DarkElf>();
    Follow(u);
    Sim::Player& p = PlayerOf(u);
    p.PilotSkill1.ID = 125;
    p.AimingEventType = Sim::AimingEventType::Aiming;
    p.AimingFireState = Sim::FireState::PilotSkill1;
    struct Case {
        double seconds;
        bool first, second, loop;
    };
    for (const Case& c : {Case{0.3, true, false, false}, Case{0.5, false, true, false}, Case{0.6, false, true, true}}) {
        PlayerOf(u).AimingTime = F(c.seconds);
        Step(u);
        EXPECT_EQ(u.pilot->ChargeEffect(1)->ActiveSelf(), c.first) << c.seconds;
        EXPECT_EQ(u.pilot->ChargeEffect(2)->ActiveSelf(), c.second) << c.seconds;
        EXPECT_EQ(Has(Playing3D(), "Audios/Pilots/darkelf_remain.ogg"), c.loop) << c.seconds;
    }
    EXPECT_EQ(hud->gaugeMaximum[0], 0.5f);
    PlayerOf(u).AimingEventType = Sim::AimingEventType{};
    Step(u);
    EXPECT_FALSE(u.pilot->ChargeEffect(2)->ActiveSelf());
    EXPECT_FALSE(UnitModelKit::IsPlaying(u.pilot->chargingSoundObject));
}

// Kunoichi: a log-disappear event with a delay of 1.0 s sounds 1.0 s later at its position,
// also when the model was hidden meanwhile; every Kunoichi model answers it.
TEST_F(PilotMemberTest, KunoichiDelayedSoundWhileInactive) {
    auto a = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Kunoichi>();
    auto b = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Kunoichi>(Sim::RobotType::RapidFire, 11);
    Sim::EventPlayerDelayedPositionSoundEvent e;
    e.EventType = Sim::PlayerDelayedPositionSoundType::NinjaPassiveLogDisappear;
    e.DelayTime = F(1);
    e.Position = {F(2), F(3)};
    a.pilot->OnPlayerSoundEvent(e);
    b.pilot->OnPlayerSoundEvent(e);
    a.robotObject->SetActive(false);
    Seconds(a, 0.9);
    EXPECT_EQ(Count(Playing3D(), "Audios/Pilots/kunoichi_log.ogg"), 0);
    Seconds(a, 0.2);
    EXPECT_EQ(Count(Playing3D(), "Audios/Pilots/kunoichi_log.ogg"), 2);
    ASSERT_TRUE(a.pilot->passiveLogDisappearSoundObject);
    const engine::Vector3 at = a.pilot->passiveLogDisappearSoundObject->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.z, 3);
}

}  // namespace

namespace {

// Zazivurov at buff 10300 SubValue 2 while its "PilotSkill1" state plays: not powered up; the
// power-up starts when that state ends, and the activation sound plays once per entry.
TEST_F(PilotMemberTest, ZazivurovPowerUpOncePerEntry) {
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Zazivurov>();
    Follow(u);
    auto activations = [&] { return Count(Playing3D(), "Audios/Pilots/zazivurov_activate.ogg"); };
    frame.AddBuff(u.entity, viewtest::Buff(static_cast<Sim::CharacterBuffType>(10300), 0, 2));
    u.pilot->Animator()->Play("PilotSkill1", 0, 0);
    Step(u);
    EXPECT_FALSE(u.pilot->IsPowerUp()) << "the skill 1 state plays";
    Seconds(u, 1.1);  // the state ends
    EXPECT_TRUE(u.pilot->IsPowerUp());
    EXPECT_EQ(activations(), 1);
    Step(u, 3);
    EXPECT_EQ(activations(), 1) << "once per entry";
    frame.ClearBuffs(u.entity);
    frame.AddBuff(u.entity, viewtest::Buff(static_cast<Sim::CharacterBuffType>(10300), 0, 1));
    Step(u);
    EXPECT_FALSE(u.pilot->IsPowerUp());
    frame.ClearBuffs(u.entity);
    Step(u);
    EXPECT_FALSE(u.pilot->IsPowerUp()) << "without the buff nothing changes";
}

// Saja losing two souls in one frame plays one end effect, at the lower index (SubValue).
TEST_F(PilotMemberTest, SajaLosingTwoSoulsPlaysOneEndEffect) {
    eng.GetResources().RegisterPrefab(std::string(IngamePilotModel_Saja::RotationPath), [](engine::GameObject& root) {
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& soul = root.CreateChild("Soul" + std::to_string(i));
            soul.CreateChild("Idle").SetActive(false);  // the template's soul effects start hidden
            engine::GameObject& end = soul.CreateChild("End");
            end.AddComponent<engine::ParticleSystem>().duration = 0.5f;
            end.SetActive(false);
        }
    });
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Saja>();
    auto souls = [&](int n) {
        frame.ClearBuffs(u.entity);
        auto b = viewtest::Buff(static_cast<Sim::CharacterBuffType>(11600), 0, n);
        b.Source = u.entity;
        frame.AddBuff(u.entity, b);
        Step(u);
    };
    souls(3);
    EXPECT_EQ(u.pilot->CurrentSoulCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(u.pilot->SoulIdle(i)->ActiveSelf()) << i;
    souls(1);
    EXPECT_EQ(u.pilot->CurrentSoulCount(), 1);
    EXPECT_TRUE(u.pilot->SoulIdle(0)->ActiveSelf());
    EXPECT_FALSE(u.pilot->SoulIdle(1)->ActiveSelf());
    EXPECT_TRUE(u.pilot->SoulEnd(1)->ActiveSelf());
    EXPECT_FALSE(u.pilot->SoulEnd(2)->ActiveSelf());
    Seconds(u, 0.6);
    EXPECT_FALSE(u.pilot->SoulEnd(1)->ActiveSelf()) << "the end effect hides after its particles' duration";
}

}  // namespace

namespace {

// Minotaur: swing events show the weapon effect only for the followed character; the enforced
// state picks the skill trigger.
TEST_F(PilotMemberTest, MinotaurSwingOnlyForTheFollowedCharacterAndEnforcedTriggers) {
    for (bool followed : {true, false}) {
        auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Minotaur>();
        if (followed) Follow(u);
        else hub.current = lockstep::EntityRef{};
        u.pilot->OnPlayerActionEvent(*frame, PlayerOf(u), CharacterOf(u), Sim::PlayerActionType::MinotaurSwingBegin);
        ASSERT_NE(u.pilot->WeaponChargingEffect(), nullptr);
        EXPECT_EQ(u.pilot->WeaponChargingEffect()->GetGameObject().ActiveSelf(), followed);
    }
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Minotaur>();
    for (bool enforced : {false, true}) {
        frame.ClearBuffs(u.entity);
        if (enforced) frame.AddBuff(u.entity, viewtest::Buff(static_cast<Sim::CharacterBuffType>(11000), 0, 2));
        u.pilot->Animator()->ClearWrites();
        u.pilot->OnPlayerEvent(Sim::PlayerEventType::PilotSkill1, {}, 0);
        EXPECT_EQ(Triggers(*u.pilot->Animator()), std::vector<std::string>{enforced ? "PilotSkill1_Enforced" : "PilotSkill1"});
    }
}

}  // namespace

namespace {

// Hook's parrot: hidden while it dashes, shown again when idle; a second initialisation (the
// model fetched for another player) replaces the parrot of the first.
TEST_F(PilotMemberTest, HookParrotByItsEventsAndReinitialisation) {
    engine::GameObject& parrotTemplate = eng.CreateTemplate("Parrot");
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Hook>();
    u.pilot->ParrotObject = &parrotTemplate;
    u.pilot->Initialize(updater->TryGetView(u.entity));
    engine::GameObject* first = u.pilot->Parrot();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetComponent<ChaseTarget>(), nullptr);
    Sim::EventParrotEvent e;
    e.EntityRef = u.entity;
    e.State = Sim::ParrotState::Dash;
    u.pilot->OnParrotStateChanged(e);
    EXPECT_FALSE(first->ActiveSelf());
    e.State = Sim::ParrotState::Idle;
    u.pilot->OnParrotStateChanged(e);
    EXPECT_TRUE(first->ActiveSelf());
    e.EntityRef = lockstep::EntityRef{};
    e.State = Sim::ParrotState::Attack;
    u.pilot->OnParrotStateChanged(e);
    EXPECT_TRUE(first->ActiveSelf()) << "another entity's parrot event";
    u.pilot->Initialize(updater->TryGetView(u.entity));
    EXPECT_NE(u.pilot->Parrot(), first);
    EXPECT_TRUE(first->IsPendingDestroy());
}

}  // namespace

namespace {

// Mummy: the ritual and bandage actions trigger the pilot; skill 1's begin plays its shot and
// holds one loop (a second begin starts none), which stops once buff 10804 is gone; the local,
// followed Mummy's sub-timer runs over the skill's first event duration.
TEST_F(PilotMemberTest, MummyActionsLoopAndSubTimer) {
    SkillTableRow skill;
    skill.SkillGradeID = Sim::CharacterSkill::MakeGradeID(10801, 1);
    skill.SkillID = 10801;
    skill.Event = {1080101};
    SkillEventTableRow event;
    event.EventID = 1080101;
    event.TypeID = {10804};
    event.ValueLevel[0] = {Real(1, 65536)};
    event.BuffDuration = {Real(4, 4 * 65536)};
    viewtest::LoadRows<SkillTable>({skill});
    viewtest::LoadRows<SkillEventTable>({event});
    viewtest::LoadRows<SkinSoundTable>({modeltest::SoundRow("Mummy_Skill_01_Shoot1", "Pilots/mummy_shoot"),
                                        modeltest::SoundRow("Mummy_Skill_01_Remain", "Pilots/mummy_remain")});
    const std::pair<Sim::PlayerActionType, const char*> triggers[] = {
        {Sim::PlayerActionType::MummyPassiveSoulRitualReady, "PassiveActive"},
        {Sim::PlayerActionType::MummyPassiveSoulRitualSuccess, "PassiveEnd"},
        {Sim::PlayerActionType::MummyBandageHitSuccess, "ExtraAction1"},
        {Sim::PlayerActionType::MummySkill1End, ""}};
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Mummy>();
    for (const auto& [type, trigger] : triggers) {
        u.pilot->Animator()->ClearWrites();
        u.pilot->OnPlayerActionEvent(*frame, PlayerOf(u), CharacterOf(u), type);
        EXPECT_EQ(Triggers(*u.pilot->Animator()), *trigger ? std::vector<std::string>{trigger} : std::vector<std::string>{});
    }
    PlayerOf(u).PilotSkill1.ID = 10801;
    PlayerOf(u).PilotSkill1.Grade = 1;
    u.pilot->Initialize(updater->TryGetView(u.entity));
    ASSERT_TRUE(u.pilot->BuffDuration().has_value());
    EXPECT_FLOAT_EQ(*u.pilot->BuffDuration(), 4);
    Follow(u);
    auto buff = viewtest::Buff(static_cast<Sim::CharacterBuffType>(IngamePilotModel_Mummy::RemainBuff));
    buff.Time = viewtest::F(2);
    frame.AddBuff(u.entity, buff);
    for (int i = 0; i < 2; ++i) u.pilot->OnPlayerActionEvent(*frame, PlayerOf(u), CharacterOf(u), Sim::PlayerActionType::MummySkill1Begin);
    Step(u);
    EXPECT_EQ(Count(Playing3D(), "Audios/Pilots/mummy_shoot.ogg"), 1);
    EXPECT_EQ(Count(Playing3D(), "Audios/Pilots/mummy_remain.ogg"), 1);
    ASSERT_FALSE(hud->subTimers.empty());
    EXPECT_EQ(hud->subTimers.back().fireState, 4);
    EXPECT_NEAR(hud->subTimers.back().amount, 0.5f, 1e-3);
    frame.ClearBuffs(u.entity);
    Step(u);
    EXPECT_FALSE(u.pilot->skill1LoopSound);
    EXPECT_EQ(Count(Playing3D(), "Audios/Pilots/mummy_remain.ogg"), 0);
    // Another player's Mummy reads no duration.
    auto other = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Mummy>(Sim::RobotType::RapidFire, 11);
    EXPECT_FALSE(other.pilot->BuffDuration().has_value());
}

// Reaper: the tracking passive plays its particles and one loop while its own buff of the
// passive skill holds a value above 0, and stops both when it goes; death stops the loop.
TEST_F(PilotMemberTest, ReaperTrackingPassive) {
    LoadEffects({viewtest::EffectRow("Reaper_Skill03_Active", "Reaper/Skill03_Active"), viewtest::EffectRow("Reaper_Skill02_Idle", "Reaper/Skill02_Idle")});
    eng.GetResources().RegisterPrefab("Prefabs/Effects/Reaper/Skill03_Active", [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
    viewtest::LoadRows<SkinSoundTable>({modeltest::SoundRow("Reaper_Skill_00_Tracking", "Pilots/reaper_tracking")});
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Reaper>();
    ASSERT_NE(u.pilot->PassiveActiveEffect(), nullptr);
    EXPECT_FALSE(u.pilot->PassiveActiveEffect()->IsEmitting());
    struct Case {
        const char* name;
        bool ownSource;
        std::int32_t skillId;
        double value;
        bool on;
    };
    const Case cases[] = {{"own passive", true, Sim::Pilots::Reaper::P_SkillId, 1, true},
                          {"value 0", true, Sim::Pilots::Reaper::P_SkillId, 0, false},
                          {"another source", false, Sim::Pilots::Reaper::P_SkillId, 1, false},
                          {"another skill", true, 1, 1, false}};
    for (const Case& c : cases) {
        frame.ClearBuffs(u.entity);
        auto b = viewtest::Buff(static_cast<Sim::CharacterBuffType>(11106), c.value);
        b.Source = c.ownSource ? u.entity : lockstep::EntityRef{};
        b.SkillID = c.skillId;
        frame.AddBuff(u.entity, b);
        Step(u);
        EXPECT_EQ(u.pilot->PassiveActiveEffect()->IsEmitting(), c.on) << c.name;
        EXPECT_EQ(Count(Playing3D(), "Audios/Pilots/reaper_tracking.ogg"), c.on ? 1 : 0) << c.name;
        if (c.on) {
            u.pilot->OnDead(*frame, PlayerOf(u), CharacterOf(u));
            Step(u);
            EXPECT_EQ(Count(Playing3D(), "Audios/Pilots/reaper_tracking.ogg"), 0) << "death stops the loop";
        }
    }
    // A second initialisation keeps the one passive object.
    engine::ParticleSystem* first = u.pilot->PassiveActiveEffect();
    u.pilot->Initialize(updater->TryGetView(u.entity));
    EXPECT_EQ(u.pilot->PassiveActiveEffect(), first);
}

// Vampire: for the followed Vampire while playing, the wait loop while a bat's collider is off
// and the return sound while a bat flies back; another player's bats and a match that does not
// play give nothing.
TEST_F(PilotMemberTest, VampireBatSounds) {
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Vampire>();
    Follow(u);
    const lockstep::EntityRef bat = frame->Create();
    Sim::Projectile projectile;
    projectile.Source = u.entity;
    frame->Add(bat, projectile);
    frame->Add(bat, Sim::VampireBatProjectile{});
    frame->Add(bat, lockstep::PhysicsCollider2D{});
    struct Case {
        const char* name;
        bool disabled;
        std::int32_t state;
        bool ownBat, playing;
        bool wait, back;
    };
    const Case cases[] = {{"waiting", true, 0, true, true, true, false},
                          {"returning", false, Sim::Pilots::Vampire::BatState_RedirectMove, true, true, false, true},
                          {"flying out", false, 0, true, true, false, false},
                          {"another's bat", true, 0, false, true, false, false},
                          {"not playing", true, 0, true, false, false, false}};
    for (const Case& c : cases) {
        frame->Get<lockstep::PhysicsCollider2D>(bat)->Disabled = c.disabled;
        frame->Get<Sim::VampireBatProjectile>(bat)->StateValue = c.state;
        frame->Get<Sim::Projectile>(bat)->Source = c.ownBat ? u.entity : lockstep::EntityRef{};
        hub.state = c.playing ? 2 : 1;
        Step(u, 2);
        EXPECT_EQ(ClipOf(u.pilot->batWaitSound.Get()), c.wait ? "Audios/Pilots/sfx_vampire_skill01_remain.ogg" : "") << c.name;
        EXPECT_EQ(ClipOf(u.pilot->batReturnSound.Get()), c.back ? "Audios/Pilots/sfx_vampire_skill01_shoot_2.ogg" : "") << c.name;
    }
}

// Ninja: while the followed Ninja charges its throw the casting sound plays in pieces just over
// 0.3 s; in the pull phase the local player's gauge shows the pull object's remaining time and
// the range circle shows; the pull trigger follows the buff's phase.
TEST_F(PilotMemberTest, NinjaThrowPiecesPullGaugeAndTriggers) {
    viewtest::LoadRows<SkinSoundTable>({modeltest::SoundRow("Ninja_Skill_01_Casting", "Pilots/ninja_casting"),
                                        modeltest::SoundRow("Ninja_Skill_01_Remain", "Pilots/ninja_remain")});
    auto u = MakeUnit<IngameRobotModel_J3FF, IngamePilotModel_Ninja>();
    Follow(u);
    Sim::Player& p = PlayerOf(u);
    p.PilotSkill1.ID = 117;
    p.AimingEventType = Sim::AimingEventType::Aiming;
    p.AimingFireState = Sim::FireState::PilotSkill1;
    p.AimingTime = viewtest::F(0.2);
    frame.AddBuff(u.entity, viewtest::Buff(static_cast<Sim::CharacterBuffType>(11701), 0, 0));
    int pieces = 0;
    bool held = false;
    for (int i = 0; i < 30; ++i) {
        Step(u);
        const engine::AudioSource* s = u.pilot->skill1BeforeThrowingRemainAudioSource.Get();
        if (s && !held) ++pieces;
        held = s != nullptr;
        if (s) {
            EXPECT_LE(s->Time(), IngamePilotModel_Ninja::ThrowPieceSeconds + 0.04f) << i;
        }
    }
    EXPECT_EQ(pieces, 3) << "pieces of 0.33 s in one second";
    u.pilot->Animator()->ClearWrites();
    u.pilot->OnPlayerEvent(Sim::PlayerEventType::PilotSkill1, {}, 0);
    EXPECT_EQ(Triggers(*u.pilot->Animator()), std::vector<std::string>{"PilotSkill1"});

    frame.ClearBuffs(u.entity);
    frame.AddBuff(u.entity, viewtest::Buff(static_cast<Sim::CharacterBuffType>(11701), 0, 1));
    const lockstep::EntityRef hook = frame->Create();
    Sim::SubObject pull;
    pull.Type = static_cast<Sim::SubObjectType>(11701);
    pull.Source = u.entity;
    pull.LifeTime = viewtest::F(2.5);
    frame->Add(hook, pull);
    Step(u);
    EXPECT_FALSE(u.pilot->skill1BeforeThrowingRemainAudioSource) << "no throw sound while pulling";
    EXPECT_EQ(ClipOf(u.pilot->skill1BeforePullingRemainAudioSource.Get()), "Audios/Pilots/ninja_remain.ogg");
    EXPECT_FLOAT_EQ(hud->gaugeMaximum[0], 3.5f);
    ASSERT_FALSE(hud->gaugeUpdates[0].empty());
    EXPECT_FLOAT_EQ(hud->gaugeUpdates[0].back().first, 2.5f);
    u.pilot->Animator()->ClearWrites();
    u.pilot->OnPlayerEvent(Sim::PlayerEventType::PilotSkill1, {}, 0);
    EXPECT_EQ(Triggers(*u.pilot->Animator()), std::vector<std::string>{"PilotSkill1_Pull"});
    frame.ClearBuffs(u.entity);
    u.pilot->Animator()->ClearWrites();
    u.pilot->OnPlayerEvent(Sim::PlayerEventType::PilotSkill1, {}, 0);
    EXPECT_TRUE(Triggers(*u.pilot->Animator()).empty()) << "no buff, no trigger";
}

}  // namespace
