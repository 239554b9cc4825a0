#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "client/Game/Player.h"
#include "client/Model/Ingame/Pilots/UnitModelTemplates.h"
#include "client/Model/Ingame/Robots/tests/ModelFixture.h"
#include "sim/enums/Effect.h"
#include "sim/enums/EnumTraits.h"

namespace {

using viewtest::F;

// Every pilot in a robot, through the player view and the stand-in templates, for 300 scripted
// frames: each player event, a skill cancel, every action, walking and aiming, knock-down, death,
// the new round, the entity's release, and the pooled models fetched again for another player.
class UnitRunTest : public modeltest::ModelTest {
protected:
    // Rows are generated from the enums, so a new effect, pilot or robot gets its row without an
    // edit here.
    UnitRunTest() {
        std::vector<EffectTableRow> rows;
        for (const auto& e : rk::EnumEntries<Enums::Effect>()) rows.push_back(viewtest::EffectRow(std::string(e.Name), "Fx/" + std::string(e.Name), 0.5f, 0.2f));
        LoadEffects(rows);
        std::vector<SkinTableRow> skins;
        auto skin = [&](std::int32_t unit, std::string_view name) {
            SkinTableRow s;
            // Unit 12 gets skin id 120001; MakePlayer builds its config skins with the same
            // formula, so the two must change together.
            s.Id = unit * 10000 + 1;
            s.UnitId = unit;
            s.PrefabName_Ingame = std::string(name) + "\\" + std::string(name) + "_Ingame";
            skins.push_back(s);
        };
        for (const auto& p : rk::EnumEntries<Sim::PilotType>()) skin(static_cast<std::int32_t>(p.Value), p.Name);
        for (const auto& r : rk::EnumEntries<Sim::RobotType>()) skin(static_cast<std::int32_t>(r.Value), r.Name);
        viewtest::LoadRows<SkinTable>(skins);
        UnitModelTemplates::Register();
    }

    lockstep::EntityRef MakePlayer(Sim::PilotType pilot, Sim::RobotType robot) {
        const lockstep::EntityRef e = Player(1);
        Sim::Player* p = frame->TryGet<Sim::Player>(e);
        p->PilotType = pilot;
        p->RobotType = robot;
        p->EntityRef = e;
        // The ref is the index of the last configured player, the same entry that back() fills
        // below: with three players it is 2.
        p->PlayerRef = lockstep::PlayerRef{static_cast<std::int32_t>(frame.Config().Players.size()) - 1};
        if (Sim::Sight* sight = frame->TryGet<Sim::Sight>(e)) sight->EntityRef = sight->Host = e;
        auto& config = frame.Config().Players.back();
        config.UID = modeltest::kLocalUID;
        config.PilotType = pilot;
        config.RobotType = robot;
        config.PilotSkin = static_cast<std::int32_t>(pilot) * 10000 + 1;
        config.RobotSkin = static_cast<std::int32_t>(robot) * 10000 + 1;
        hub.current = e;
        // One frame is run so that the updater can create the view before the caller asks for it.
        Frames(1);
        return e;
    }
    ::Player* ViewPlayer(lockstep::EntityRef e) {
        // Gives null when the updater holds no view for the entity, as after its release, so
        // callers look it up again and test it.
        lockstepview::EntityView* view = updater->TryGetView(e);
        return view ? view->GetGameObject().GetComponent<::Player>() : nullptr;
    }

    // One unit's scripted 300 frames.
    void Run(lockstep::EntityRef e) {
        static const Sim::PlayerEventType events[] = {Sim::PlayerEventType::RobotSkill1, Sim::PlayerEventType::RobotSkill2,
                                                      Sim::PlayerEventType::PilotSkill1, Sim::PlayerEventType::PilotSkill2,
                                                      Sim::PlayerEventType::ExtraEvent_1, Sim::PlayerEventType::UseHealKit};
        for (int i = 0; i < 300; ++i) {
            ::Player* view = ViewPlayer(e);
            ASSERT_NE(view, nullptr) << i;
            Sim::Player& p = *frame->TryGet<Sim::Player>(e);
            Sim::Character& c = frame.CharacterOf(e);
            // Movement flips every 40 frames and water every 50, so the phases drift apart: frames
            // 0-39 walk on land, 40-49 stand on land, 50-79 stand in water and 80-99 walk in
            // water.
            c.Velocity = (i / 40) % 2 == 0 ? lockstep::FPVector2{F(1), F(0)} : lockstep::FPVector2{};
            c.InWater = (i / 50) % 2 == 1;
            p.AimingEventType = (i % 60) < 20 ? Sim::AimingEventType::Aiming : Sim::AimingEventType{};
            // The fire state changes every 60 frames, in step with the aiming window, so frames
            // 0-19 aim with RobotSkill1 and 60-79 with PilotSkill1.
            p.AimingFireState = (i % 120) < 60 ? Sim::FireState::RobotSkill1 : Sim::FireState::PilotSkill1;
            // Climbs from 0 to 1.9 and restarts every 20 frames, so each aiming window begins at
            // zero.
            p.AimingTime = F(0.1 * (i % 20));
            p.UpperAngle = F(0.01 * i);
            p.BattleData.State = i >= 150 && i < 180 ? Sim::PlayerBattleState::Knockdown : Sim::PlayerBattleState::Normal;
            // Fires on frames 5, 20, 35 and so on, 20 times in all. Frame 20 picks index 1 and
            // frame 95 wraps to index 0, so each of the six events is sent at least three times.
            if (i % 15 == 5) {
                Sim::EventPlayerEvent pe;
                pe.Source = e;
                pe.EventType = events[(i / 15) % std::size(events)];
                view->OnPlayerEvent(pe);
            }
            // 45 is a multiple of 15, so a cancel always lands on a frame that has just sent a
            // player event. Frame 20 sends RobotSkill2 and then cancels PilotSkill1; frame 65
            // cancels RobotSkill2.
            if (i % 45 == 20) {
                Sim::EventSkillCancelEvent cancel;
                cancel.EntityRef = e;
                cancel.SkillType = (i / 45) % 2 == 0 ? Sim::SkillType::PilotSkill1 : Sim::SkillType::RobotSkill2;
                view->OnSkillCancel(cancel);
            }
            // Fifteen actions go out before the knock-down starts at frame 150. Values 0 to 11 are
            // sent in order, then frame 123 wraps to 0.
            if (i % 10 == 3 && i < 150) {
                Sim::EventPlayerActionEvent action;
                action.Source = e;
                action.EventType = static_cast<Sim::PlayerActionType>((i / 10) % 12);
                view->OnPlayerActionEvent(action);
            }
            // Death reaches the view as an event only; the simulated character is not marked dead
            // here. It comes after the knock-down has ended, and events and movement go on until
            // the new round at frame 230.
            if (i == 200) {
                Sim::EventCharacterDestroyEvent death;
                death.Target = e;
                view->OnCharacterDestroy(death);
            }
            if (i == 230) view->OnNewRoundBegin(Sim::EventNewRoundBegin{});
            // Stepping comes last, so the view updates with the state and events written in this
            // pass.
            Frames(1);
        }
    }
};

TEST_F(UnitRunTest, EveryPilotAndRobotRunsItsScriptedFramesWithoutAnErrorLine) {
    const auto robots = rk::EnumEntries<Sim::RobotType>();
    std::size_t k = 0;
    for (const auto& pilot : rk::EnumEntries<Sim::PilotType>()) {
        // Robots are dealt out in turn and wrap when there are more pilots: with four robots, the
        // sixth pilot (k = 5) gets the robot at index 1.
        const Sim::RobotType robot = robots[k++ % robots.size()].Value;
        const lockstep::EntityRef e = MakePlayer(pilot.Value, robot);
        ::Player* view = ViewPlayer(e);
        ASSERT_NE(view, nullptr) << pilot.Name;
        ASSERT_NE(view->PilotModel(), nullptr) << pilot.Name;
        ASSERT_NE(view->RobotModel(), nullptr) << pilot.Name;
        const IngamePilotModel& pilotModel = *view->PilotModel();
        const IngameRobotModel& robotModel = *view->RobotModel();
        // typeid on a reference to a polymorphic object gives its dynamic type, so this proves the
        // specific model class was made. A substring search is used because compilers decorate the
        // name.
        EXPECT_NE(std::string(typeid(pilotModel).name()).find(std::string(pilot.Name)), std::string::npos) << pilot.Name;
        EXPECT_NE(std::string(typeid(robotModel).name()).find(std::string(rk::EnumName(robot))), std::string::npos) << pilot.Name;
        // Counted after the spawn, so the comparison below blames this pair only for errors from
        // its run and release. Spawn errors still show in the final listing.
        const std::size_t before = errors.size();
        Run(e);
        // Released with its entity; the next player's view fetches the pooled models again.
        frame->Destroy(e);
        // The updater needs frames to notice the destroyed entity and drop its view.
        Frames(2);
        EXPECT_EQ(updater->TryGetView(e), nullptr) << pilot.Name;
        EXPECT_EQ(errors.size(), before) << pilot.Name << " in " << rk::EnumName(robot);
    }
    for (const std::string& line : errors) ADD_FAILURE() << "error line: " << line;
}

}  // namespace

namespace {

// The stand-in's token pulses while its unit walks and greys while it is knocked down; a unit
// that stands keeps its base look, frame after frame.
TEST_F(UnitRunTest, TheStandInTokenPulsesWhileWalkingAndGreysWhileKnockedDown) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{"IsWalking", engine::AnimatorParameter::Type::Bool}, {"KnockDownState", engine::AnimatorParameter::Type::Int}};
    engine::GameObject& unit = engine::GameObject::Create("Unit");
    auto& animator = unit.AddComponent<engine::Animator>();
    animator.SetController(controller);
    auto& token = unit.CreateChild("Token").AddComponent<engine::SpriteRenderer>();
    auto& drawing = unit.AddComponent<UnitStandInDrawing>();
    drawing.Source = &animator;
    drawing.Token = &token;
    // A base other than 1 shows that the drawing scales from BaseScale instead of resetting to
    // unit size.
    drawing.BaseScale = 2;
    const engine::Color grey{0.55f, 0.55f, 0.55f, 1};
    struct Case {
        const char* name;
        bool walking;
        int knocked;
        bool pulses;
        engine::Color color;
    };
    // The cases share one unit and run in order, so each also tests leaving the state before it:
    // "standing again" must drop both the pulse and the grey. States 1 and 2 grey the token, while
    // 0 and 3 leave it white.
    const Case cases[] = {
        {"standing", false, 0, false, engine::Color::White()},
        {"knocked down", false, 1, false, grey},
        {"being revived", false, 2, false, grey},
        {"walking", true, 0, true, engine::Color::White()},
        {"walking, knocked down", true, 1, true, grey},
        {"standing again", false, 0, false, engine::Color::White()},
        {"standing, dead", false, 3, false, engine::Color::White()},
    };
    for (const Case& c : cases) {
        animator.SetBool("IsWalking", c.walking);
        animator.SetInteger("KnockDownState", c.knocked);
        bool moved = false;
        for (int i = 0; i < 6; ++i) {
            eng.Step(1.0 / 30);
            const float s = token.GetTransform().LocalScale().x;
            // One frame off the base scale is enough, since a pulse may pass through exactly 2 on
            // the way. Cases that do not pulse must hold exactly 2 on all six frames.
            moved = moved || s != 2.0f;
            if (!c.pulses) {
                EXPECT_EQ(s, 2.0f) << c.name << ", frame " << i;
            }
            // Checked from the first step after the parameters change, so the colour has to follow
            // within one frame.
            EXPECT_EQ(token.color, c.color) << c.name << ", frame " << i;
        }
        EXPECT_EQ(moved, c.pulses) << c.name;
    }
}

}  // namespace
