/*
 * Builds everything in the constructor in a fixed order: assets and config, the frame with the
 * player's components, the skill table, the fake match, and last the HUD, which reads all of
 * these. Tests then edit the frame or the fake match directly and send pointer gestures; nothing
 * advances the simulation itself. LocalInput reads the frame through FakeMatch, so an edit is
 * visible at its next read. The skill table is shared by the whole process and is cleared in the
 * destructor.
 */
#pragma once
// The HUD fixture with a match around it: a one-frame match (no systems) holding the local
// player's entity, the HUD's five sticks and heal-kit button built in code, and a LocalInput
// reading the frame through a fake match.
#include <memory>
#include <vector>

#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/LocalInput.h"
#include "client/Game/UI/tests/HudFixture.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/tests/SimModelFixture.h"
#include "sim/combat/PlayerSkills.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace hudtest {

// Answers LocalInput's questions from plain fields, so a test can flip one condition at a time.
// Notices are recorded in call order and pile up until the test clears them.
struct FakeMatch : LocalInputMatch {
    // Borrowed from the test class, which owns the frame.
    Sim::Frame* frame = nullptr;
    lockstep::EntityRef followed;
    bool hud = true, controller = true, view = true;
    std::vector<std::pair<lockstep::EntityRef, InputNotice>> notices;

    Sim::Frame* PredictedFrame() override { return frame; }
    lockstep::EntityRef CurrentReference() override { return followed; }
    bool IsLocalPlayer(Sim::Frame&, const Sim::Player&) override { return true; }
    bool HasHudController() override { return hud; }
    bool HasMatchController() override { return controller; }
    bool HasCharacterView(lockstep::EntityRef) override { return view; }
    void ShowNotice(lockstep::EntityRef e, InputNotice n) override { notices.emplace_back(e, n); }
    // Views stand where the frame puts their entities (the ground plane's x, z).
    std::optional<engine::Vector3> ViewPosition(lockstep::EntityRef e) override {
        const auto* t = frame ? frame->TryGet<lockstep::Transform2D>(e) : nullptr;
        // A missing frame and an entity without a transform both come out as no position.
        if (!t) return std::nullopt;
        // Raw values are divided by 65536, and the 2D Y becomes the 3D z: raw (131072, 65536)
        // gives (2, 0, 1).
        return engine::Vector3{static_cast<float>(t->Position.X.RawValue) / 65536, 0, static_cast<float>(t->Position.Y.RawValue) / 65536};
    }
};

// Rest points of the sticks on the 1280 x 720 screen (their UI space is screen pixels).
inline constexpr engine::Vector2 kMoveRest{320, 320};
inline constexpr engine::Vector2 kRobot1Rest{1000, 150};
inline constexpr engine::Vector2 kRobot2Rest{1150, 300};
inline constexpr engine::Vector2 kPilot1Rest{850, 100};
inline constexpr engine::Vector2 kPilot2Rest{1150, 500};
inline constexpr engine::Vector2 kHealKitAt{700, 80};

class MatchFixture : public HudFixture {
protected:
    MatchFixture() {
        // The assets and the map have to be in the database before the config is made, because the
        // results of Get are dereferenced for their Ref.
        Sim::RegisterSimulationAssets(db);
        db.LoadJson(simtest::kTestMapJson);
        config = simtest::ThreePlayerConfig(db.Get<lockstep::MapAsset>("Resources/DB/Map/Test")->Ref,
                                            db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref);
        ctx = Sim::CreateFrameContext({}, db, config, simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        // Heal-kit presses are latched while the state is Playing, so the button tests depend on
        // this line.
        frame->Global()->GameState = Sim::GameState::Playing;

        player = frame->Create();
        Sim::Character c;
        c.EntityRef = player;
        c.Team = 1;
        frame->Add(player, c);
        // The rotation is a small value other than zero, raw 1000 or about 0.015, so an aim along
        // the character's rotation can be told apart from a plain 0.
        frame->Add(player, lockstep::Transform2D{{}, lockstep::FP::FromRaw(1000)});
        Sim::Player p;
        p.EntityRef = player;
        p.HealKitCount = 2;
        frame->Add(player, p);

        // Every skill slot holds a targeting skill of grade 1 (ids 11, 12, 14, 15 by fire state).
        InstallSkills({});
        for (auto [state, id] : {std::pair{Sim::FireState::RobotSkill1, 11}, std::pair{Sim::FireState::RobotSkill2, 12},
                                 std::pair{Sim::FireState::PilotSkill1, 14}, std::pair{Sim::FireState::PilotSkill2, 15}}) {
            // The slot pointer leads into the frame's Player, which has to be added before this
            // loop; the writes below change the frame itself.
            Sim::CharacterSkill* slot = Sim::GetCharacterSkill(*frame->TryGet<Sim::Player>(player), state);
            slot->ID = id;
            slot->Grade = 1;
            slot->Type = state == Sim::FireState::RobotSkill2 ? Sim::SkillType::RobotSkill2 : Sim::SkillType::Unknown;
        }

        match = std::make_shared<FakeMatch>();
        match->frame = frame.get();
        match->followed = player;
        // Comes last because it activates the LocalInput and steps a frame, and by then the match,
        // the player and the skill table must be in place.
        BuildHud();
    }
    // The table slot is static, so rows left in it would be seen by the next test in the process.
    ~MatchFixture() override { Tables::Clear(); }

    // The skill table of the tests: the four slots' skills (no range) and the given rows.
    static void InstallSkills(std::vector<SkillTableRow> rows) {
        // Each call replaces the whole table. The four slot skills are added again each time,
        // while rows from an earlier call are gone.
        for (int id : {11, 12, 14, 15}) rows.push_back(SkillRow(id, 0, 0));
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::move(rows));
    }
    static SkillTableRow SkillRow(std::int32_t id, int distanceMin, int distanceMax, bool charging = false) {
        SkillTableRow r;
        r.SkillID = id;
        r.Grade = 1;
        r.SkillGradeID = id * 10 + 1;
        // Shifting by 16 turns whole units into raw fixed point: 2 becomes 131072. The value is
        // widened to 64 bits first, so large distances do not overflow an int.
        r.DistanceMin.RawFP = std::int64_t{distanceMin} << 16;
        r.DistanceMax.RawFP = std::int64_t{distanceMax} << 16;
        // A charging skill is one whose charging time is above zero; 65536 is 1.0.
        r.ChargingTime.RawFP = charging ? 65536 : 0;
        r.AimType = ::AutoAimType::Enemy;
        r.SubAimType = ::AutoAimSubType::Nearest;
        r.Targeting = true;
        return r;
    }
    // Looks the component up on each call and dereferences it unchecked, so the player has to keep
    // its Player component.
    Sim::Player& P() { return *frame->Get<Sim::Player>(player); }

    void BuildHud() {
        hud = &canvas->CreateChild("Hud");
        // Kept inactive until the LocalInput has its sticks, buttons and Match, so it is not
        // active while half wired.
        hud->SetActive(false);
        hud->MakeRect().StretchToParent();
        auto stick = [&](const char* name, engine::Vector2 rest, bool move) -> Thumbstick& {
            ingamecanvas::StickLayout l;
            l.name = name;
            l.areaSize = move ? engine::Vector2{640, 720} : engine::Vector2{280, 280};
            // A skill stick's area is 280 wide, so its corner lies 140 before the rest point: 1000
            // - 140 = 860, and the rest point 140 inside the area is at 1000 again. The move area
            // starts at the screen's corner, so its rest point needs no shift.
            l.anchoredPosition = move ? engine::Vector2{0, 0} : rest - engine::Vector2{140, 140};
            l.rest = move ? rest : engine::Vector2{140, 140};
            l.move = move;
            Thumbstick& s = ingamecanvas::BuildThumbstick(*hud, l);
            // Keeps the sticks from vibrating the device, whose vibration count is checked for
            // hits.
            s.ShouldVibrate = false;
            return s;
        };
        input = &hud->AddComponent<LocalInput>();
        input->MoveThumbstick = &stick("Move", kMoveRest, true);
        input->RobotSkill1_Thumbstick = &stick("RobotSkill1", kRobot1Rest, false);
        input->RobotSkill2_Thumbstick = &stick("RobotSkill2", kRobot2Rest, false);
        input->PilotSkill1_Thumbstick = &stick("PilotSkill1", kPilot1Rest, false);
        input->PilotSkill2_Thumbstick = &stick("PilotSkill2", kPilot2Rest, false);
        input->HealKitButton = &ingamecanvas::BuildHealKitButton(*hud, kHealKitAt);
        auto button = [&](const char* name) -> engine::Button* {
            engine::GameObject& o = hud->CreateChild(name);
            o.MakeRect();
            o.AddComponent<engine::Image>();
            o.SetActive(false);
            return &o.AddComponent<engine::Button>();
        };
        input->Skill1LevelUpButton = button("Skill1LevelUp");
        input->Skill2LevelUpButton = button("Skill2LevelUp");
        auto frameOf = [&](Thumbstick* s) -> ImageWithFrames* {
            engine::GameObject& o = s->GetGameObject().CreateChild("LevelFrame");
            o.MakeRect();
            auto& frames = o.AddComponent<ImageWithFrames>();
            frames.Image = &o.AddComponent<engine::Image>();
            // As the canvas art gives them: nothing at level 0, one picture per level.
            frames.Frames = {nullptr};
            for (int level = 1; level <= 4; ++level) frames.Frames.push_back(std::make_shared<engine::Sprite>());
            return &frames;
        };
        input->RobotPowerLevelImage = frameOf(input->RobotSkill1_Thumbstick.Get());
        input->PilotPowerLevel1Image = frameOf(input->PilotSkill1_Thumbstick.Get());
        input->PilotPowerLevel2Image = frameOf(input->PilotSkill2_Thumbstick.Get());
        input->Match = match;
        hud->SetActive(true);
        // Called by hand after activation, when the match already names the followed player.
        input->OnCurrentReferenceChanged();
        Frames(1);
    }
    // A finger pressed at `at`, dragged by `by` and lifted, one frame each.
    void Swipe(int finger, engine::Vector2 at, engine::Vector2 by) {
        In().PointerDown(finger, at);
        Frames(1);
        In().PointerMove(finger, at + by);
        Frames(1);
        In().PointerUp(finger, at + by);
        Frames(1);
    }
    // Ends with the release handled by the engine but not yet read by OnInput, so several gestures
    // can be collected for one tick.
    void Tap(int finger, engine::Vector2 at) {
        In().PointerDown(finger, at);
        Frames(1);
        In().PointerUp(finger, at);
        Frames(1);
    }

    // Members are destroyed in reverse order: the frame goes before the context, config and
    // database it was made from.
    lockstep::AssetDatabase db;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;
    lockstep::EntityRef player;
    std::shared_ptr<FakeMatch> match;
    engine::GameObject* hud = nullptr;
    LocalInput* input = nullptr;
};

}  // namespace hudtest
