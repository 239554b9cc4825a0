// The new player's direction arrows and world labels on the match hub: the trophy gate, the
// safe-zone arrow's 11 s / 10 s edge in a waiting phase and its tint in a shrinking one, the
// air-drop arrow, the label scans and their timers, the bronze shield, and the low-health label
// with the heal-kit button's arrow, and the message bar's danger-zone hint.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/Game/UI/GameUI.h"
#include "client/Game/UI/HealKitButton.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/IngameGuideMarker.h"
#include "client/Game/UI/IngameNewbieGuide.h"
#include "client/Game/UI/IngameNewbieGuideTextMesh.h"
#include "client/Game/UI/MatchPhasePanels.h"
#include "client/Game/tests/HubFixture.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/engine/Device.h"
#include "platform/engine/Resources.h"
#include "platform/tween/EngineTweens.h"
#include "tables/ConfigTable.h"
#include "tables/MatchTables.h"
#include "tables/TextTables.h"

namespace {

using Type = IngameNewbieGuideTextMesh::NewbieGuideType;
constexpr std::int64_t U = 65536;

lockstep::FPVector2 At(double x, double y) {
    return {lockstep::FP::FromRaw(static_cast<std::int64_t>(x * U)), lockstep::FP::FromRaw(static_cast<std::int64_t>(y * U))};
}
lockstep::FP Units(double v) { return lockstep::FP::FromRaw(static_cast<std::int64_t>(v * U)); }

class Guides : public hubtest::HubFixture {
protected:
    Guides() {
        static const bool registered = (RegisterGameUI(), RegisterMatchPhasePanels(), true);
        (void)registered;
        Utilities::SetLocalUidProvider([] { return SessionData::Instance()->Basic->UID; });
        tween::Manager::Global().Clear();
        tween::InstallDriver(eng);
        eng.GetDevice().SetScreen(1280, 720, 96);

        // The rule set's zone phases: phase k's end radius is row k of group 0.
        std::vector<HellfireTableRow> phases(4);
        const float ends[] = {40, 30, 20, 10};
        for (std::size_t i = 0; i < phases.size(); ++i)
            phases[i].RadiusEnd = Real{ends[i], static_cast<std::int64_t>(ends[i]) * U};
        rk::tables::TableSlot<HellfireTable>::value = std::make_shared<const HellfireTable>(std::move(phases));

        std::vector<LanguageTableRow> texts;
        for (const char* key : {"IngameMarker_Guide_1", "IngameTutorial_Gear", "IngameTutorial_Shield", "IngameTutorial_Hellburger",
                                "IngameTutorial_Capsule", "IngameTutorial_Airdrop", "IngameTutorial_HellburgerBox",
                                "IngameTutorial_CapsuleBox", "IngameTutorial_Robot", "IngameTutorial_Hp"}) {
            LanguageTableRow row;
            row.Key = key;
            row.English = key;
            texts.push_back(row);
        }
        Tables::Load_Seperate(rk::tables::WriteTableFile<LanguageTableRow>(texts), LanguageTable::FileName);

        Place(Entity(0), 50, 0);
        const lockstep::EntityRef z = Frame().Create();
        Sim::DangerZone zone;
        zone.EntityRef = z;
        zone.Radius = Units(60);
        Frame().Add(z, zone);
    }
    ~Guides() override {
        IngameController::DebugAccountUID = 0;
        tween::Manager::Global().Clear();
        Utilities::SetLocalUidProvider(nullptr);
    }
    void MakeHud() {
        hud = &engine::Instantiate(*eng.GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath));
        marker = hud->GetComponentInChildren<IngameGuideMarker>(true);
        labels = hud->GetComponentInChildren<IngameNewbieGuideTextMesh>(true);
        heal = hud->GetComponentInChildren<HealKitButton>(true);
        ASSERT_TRUE(marker && labels && heal);
    }
    void Start() {
        MakeHud();
        StartPlaying();
    }
    void SetConfig(const char* key, float value) {
        std::vector<ConfigTableRow> rows = Tables::Config()->Rows();
        std::erase_if(rows, [key](const ConfigTableRow& r) { return r.ID == key; });
        ConfigTableRow row;
        row.ID = key;
        row.Value = Real{value, static_cast<std::int64_t>(value * U)};
        rows.push_back(row);
        rk::tables::TableSlot<ConfigTable>::value = std::make_shared<const ConfigTable>(std::move(rows));
    }
    void Place(lockstep::EntityRef e, double x, double y) {
        lockstep::Transform2D t;
        t.Position = At(x, y);
        Frame().Set(e, t);
    }
    Sim::DangerZone& Zone() { return *Frame().GetSingleton<Sim::DangerZone>(); }
    Sim::Player& Me() { return *Frame().TryGet<Sim::Player>(Entity(0)); }
    lockstep::EntityRef AirDrop(double x, double y, Sim::AirDropBoxState state = Sim::AirDropBoxState::Dropped) {
        const lockstep::EntityRef e = Frame().Create();
        Sim::AirDropBox box;
        box.DropBoxState = state;
        box.EntityRef = e;
        Frame().Add(e, box);
        Place(e, x, y);
        return e;
    }
    lockstep::EntityRef Item(Sim::ItemType type, std::int16_t level, double x, double y) {
        const lockstep::EntityRef e = Frame().Create();
        Sim::Item item;
        item.Type = type;
        item.Level = level;
        item.EntityRef = e;
        Frame().Add(e, item);
        Place(e, x, y);
        return e;
    }
    lockstep::EntityRef Crate(std::int32_t objectType, double x, double y) {
        const lockstep::EntityRef e = Frame().Create();
        Frame().Add(e, Sim::ItemCrate{});
        Sim::ItemCrateAppearance look;
        look.objectType = objectType;
        Frame().Add(e, look);
        Place(e, x, y);
        return e;
    }
    lockstep::EntityRef Robot(std::int32_t type, double x, double y, bool dead = false) {
        const lockstep::EntityRef e = Frame().Create();
        Sim::NPC npc;
        npc.Type = type;
        npc.EntityRef = e;
        Frame().Add(e, npc);
        Sim::Character c;
        c.EntityRef = e;
        c.IsDead = dead;
        Frame().Add(e, c);
        Place(e, x, y);
        return e;
    }
    // The label of a kind while it shows (null when hidden or never made).
    IngameNewbieGuideElementTextMesh* Shown(Type type) const {
        IngameNewbieGuideElementTextMesh* label = labels->Element(type);
        return label != nullptr && label->GetGameObject().ActiveSelf() ? label : nullptr;
    }
    std::string TextOf(Type type) const {
        IngameNewbieGuideElementTextMesh* label = Shown(type);
        return label != nullptr ? label->Text->GetText() : std::string("(hidden)");
    }

    engine::GameObject* hud = nullptr;
    IngameGuideMarker* marker = nullptr;
    IngameNewbieGuideTextMesh* labels = nullptr;
    HealKitButton* heal = nullptr;
};

// ---- the trophy gate ----------------------------------------------------------------------------

TEST_F(Guides, TrophyGateKeepsEqualTotalsAndSwitchesOffBelowThem) {
    // A new account has 0 trophies: a config value of 0 keeps both, -1 switches both off.
    for (float value : {0.0f, -1.0f}) {
        SCOPED_TRACE(value);
        SetConfig("IngameMarkerTotalTrophy", value);
        SetConfig("BattleGuideCondition", value);
        MakeHud();
        Steps(1);
        EXPECT_EQ(marker->GetGameObject().ActiveSelf(), value == 0.0f);
        EXPECT_EQ(labels->GetGameObject().ActiveSelf(), value == 0.0f);
        EXPECT_EQ(marker->GuideText->GetText(), value == 0.0f ? "IngameMarker_Guide_1" : "");
        engine::Engine::Current().Destroy(hud);
        Steps(1);
    }
}

TEST_F(Guides, FriendlyMatchSwitchesTheGuidesOffAndSpectatingTheArrows) {
    MatchManager::Instance()->IsFriendlyMatch = true;
    Start();
    Steps(1);
    EXPECT_FALSE(marker->GetGameObject().ActiveSelf());
    EXPECT_FALSE(labels->GetGameObject().ActiveSelf());
    engine::Engine::Current().Destroy(hud);
    MatchManager::Instance()->IsFriendlyMatch = false;
    MakeHud();
    Steps(1);
    ASSERT_TRUE(marker->GetGameObject().ActiveSelf());
    controller->SetLocalGameState(IngameController::GameState::Spectating);
    Steps(1);
    EXPECT_FALSE(marker->GetGameObject().ActiveSelf());
    EXPECT_TRUE(labels->GetGameObject().ActiveSelf());
}

// ---- the direction arrows ---------------------------------------------------------------------

TEST_F(Guides, WaitingPhaseShowsTheArrowFromTenSecondsLeftWithTheHintOnce) {
    Sim::DangerZone& zone = Zone();
    zone.Phase = 0;
    zone.PhaseEndTime = Units(20);
    zone.PhaseRateTick = Units(9);  // 11 s left
    Start();
    Steps(20);
    EXPECT_EQ(marker->safeZoneRadius, Units(30));  // the next phase's end radius
    EXPECT_FALSE(marker->isSafeZoneGuideEnabled);
    EXPECT_FLOAT_EQ(marker->SafeZoneCanvas->Alpha(), 0);
    EXPECT_EQ(marker->TimerText->GetText(), "");

    Zone().PhaseRateTick = Units(10);  // 10 s left
    Steps(20);
    EXPECT_TRUE(marker->isSafeZoneGuideEnabled);
    EXPECT_EQ(marker->TimerText->GetText(), "10");
    EXPECT_FLOAT_EQ(marker->SafeZoneCanvas->Alpha(), 1);
    EXPECT_FALSE(marker->SafeZoneEffect->GetGameObject().ActiveSelf());
    // The centre lies along -x from the player: the arrow turns a quarter to the left.
    EXPECT_NEAR(marker->SafeZoneCanvas->GetTransform().LocalEulerAngles().z, 90, 0.1);
    EXPECT_NEAR(marker->GuideText->Alpha(), 1, 1e-4);
    Steps(100);  // the hint fades out after its 2.5 s and does not come back in this phase
    EXPECT_NEAR(marker->GuideText->Alpha(), 0, 1e-4);
    EXPECT_TRUE(marker->isSafeZoneGuideTextInformed);

    Place(Entity(0), 20, 0);  // inside the coming radius: no arrow, no countdown
    Steps(20);
    EXPECT_FALSE(marker->isSafeZoneGuideEnabled);
    EXPECT_FLOAT_EQ(marker->SafeZoneCanvas->Alpha(), 0);
    EXPECT_EQ(marker->TimerText->GetText(), "");
}

TEST_F(Guides, ShrinkingPhaseTintsTheArrowAndShowsTheEffectWheneverOutside) {
    Sim::DangerZone& zone = Zone();
    zone.Phase = 1;
    zone.RadiusEnd = Units(45);
    zone.PhaseEndTime = Units(100);  // long before the end
    Start();
    Steps(20);
    EXPECT_TRUE(marker->isSafeZoneGuideEnabled);
    EXPECT_EQ(marker->SafeZoneGuide->GetColor(), engine::Color::FromBytes(192, 0, 0, 255));
    EXPECT_EQ(marker->SafeZoneEffect->GetColor(), engine::Color::FromBytes(192, 0, 0, 255));
    EXPECT_TRUE(marker->SafeZoneEffect->GetGameObject().ActiveSelf());
    EXPECT_FALSE(marker->isSafeZoneGuideTextInformed);  // no hint while shrinking
    EXPECT_NEAR(marker->GuideText->Alpha(), 0, 1e-4);

    Place(Entity(0), 45, 0);  // on the end radius counts as inside
    Steps(20);
    EXPECT_FALSE(marker->isSafeZoneGuideEnabled);
    EXPECT_FLOAT_EQ(marker->SafeZoneCanvas->Alpha(), 0);
}

TEST_F(Guides, AirDropArrowPointsAtTheNearestDroppedBoxOutsideTheDangerZone) {
    Start();
    AirDrop(50, 30);                                   // 30 units up
    AirDrop(50, -20, Sim::AirDropBoxState::Ready);     // not dropped yet
    AirDrop(200, 0);                                   // dropped, but in the danger zone
    Steps(20);
    EXPECT_TRUE(marker->isAirDropGuideEnabled);
    EXPECT_FLOAT_EQ(marker->AirDropCanvas->Alpha(), 1);
    EXPECT_NEAR(marker->AirDropCanvas->GetTransform().LocalEulerAngles().z, 0, 0.1);  // straight up

    const lockstep::EntityRef near = AirDrop(50 + 6.9, 6.9);  // the player is at a box already
    Steps(20);
    EXPECT_FALSE(marker->isAirDropGuideEnabled);
    EXPECT_FLOAT_EQ(marker->AirDropCanvas->Alpha(), 0);
    Frame().Destroy(near);
    Steps(20);
    EXPECT_TRUE(marker->isAirDropGuideEnabled);
}

// ---- the world labels -------------------------------------------------------------------------

TEST_F(Guides, ScanLabelsTheMostUsefulItemBoxAndRobotInReach) {
    Item(Sim::ItemType::Shield, 2, 51, 0);
    Item(Sim::ItemType::HealKit, 1, 52, 0);
    const lockstep::EntityRef gear = Item(Sim::ItemType::RobotPower, 2, 58, 4);
    Item(Sim::ItemType::PilotSkillPoint, 1, 70, 0);  // 20 units away in x: out of reach
    Crate(105, 51, 1);
    const lockstep::EntityRef burgerBox = Crate(106, 60, 10);
    Robot(902, 51, -1);
    const lockstep::EntityRef shieldRobot = Robot(901, 60, -10);
    Robot(903, 52, 0, /*dead=*/true);
    Start();
    Steps(1);
    EXPECT_EQ(TextOf(Type::Item), "IngameTutorial_Gear");
    EXPECT_EQ(Shown(Type::Item)->TargetEntityRef, gear);
    const engine::Vector3 at = Shown(Type::Item)->GetTransform().Position();
    EXPECT_NEAR(at.x, 58, 1e-4);
    EXPECT_NEAR(at.y, 0.1, 1e-4);
    EXPECT_NEAR(at.z, 4 - 2.7, 1e-4);
    EXPECT_EQ(TextOf(Type::Object), "IngameTutorial_HellburgerBox");
    EXPECT_EQ(Shown(Type::Object)->TargetEntityRef, burgerBox);
    EXPECT_EQ(TextOf(Type::NPC), "IngameTutorial_Robot");
    EXPECT_EQ(Shown(Type::NPC)->TargetEntityRef, shieldRobot);
    EXPECT_FLOAT_EQ(Shown(Type::Item)->Duration, 5.05f);

    // A dropped air-drop box takes the box label from the crates at the next scan.
    const lockstep::EntityRef box = AirDrop(55, 5);
    Steps(5 * 30 + 2);
    EXPECT_EQ(TextOf(Type::Object), "IngameTutorial_Airdrop");
    // A box that is opened (no longer dropped) loses its label at once; so does a robot that falls.
    Frame().TryGet<Sim::AirDropBox>(box)->DropBoxState = Sim::AirDropBoxState::Ready;
    Frame().TryGet<Sim::Character>(shieldRobot)->IsDead = true;
    Steps(1);
    EXPECT_EQ(Shown(Type::Object), nullptr);
    EXPECT_EQ(Shown(Type::NPC), nullptr);
}

TEST_F(Guides, LabelsStayUpBetweenScansAndGoWithTheirTimer) {
    const lockstep::EntityRef kit = Item(Sim::ItemType::HealKit, 1, 53, 2);
    Start();
    Steps(1);
    ASSERT_NE(Shown(Type::Item), nullptr);
    Frame().Destroy(kit);  // looted: the label stays where it was until its timer ends
    Steps(4 * 30);
    ASSERT_NE(Shown(Type::Item), nullptr);
    EXPECT_NEAR(Shown(Type::Item)->GetTransform().Position().x, 53, 1e-4);
    Steps(35);  // past 5.05 s; the scan at 5 s found nothing to show again
    EXPECT_EQ(Shown(Type::Item), nullptr);
}

TEST_F(Guides, BronzeShieldGainedSwitchesTheShieldLabelOff) {
    Item(Sim::ItemType::Shield, 1, 52, 0);
    Start();
    Steps(1);
    EXPECT_EQ(TextOf(Type::Item), "IngameTutorial_Shield");
    Sim::EventOnItemGained other;
    other.entity = Entity(1);
    other.itemType = Sim::ItemType::Shield;
    other.itemLevel = 1;
    Deliver(other);
    EXPECT_FALSE(labels->hasEarnedBronzeShield);
    Sim::EventOnItemGained mine = other;
    mine.entity = Entity(0);
    Deliver(mine);
    EXPECT_TRUE(labels->hasEarnedBronzeShield);
    Steps(6 * 30);
    EXPECT_EQ(Shown(Type::Item), nullptr);
}

TEST_F(Guides, LowHpLabelAndHealKitArrowGoInTheSameFrame) {
    Start();
    Me().HealKitCount = 1;
    controller->OnLowHpEvent.Invoke(true);
    Steps(1);
    ASSERT_NE(Shown(Type::Capsule), nullptr);
    EXPECT_EQ(TextOf(Type::Capsule), "IngameTutorial_Hp");
    EXPECT_EQ(Shown(Type::Capsule)->TargetEntityRef, Entity(0));
    EXPECT_FALSE(Shown(Type::Capsule)->IsTimerRunning());
    EXPECT_TRUE(heal->Arrow->ActiveSelf());
    Steps(10 * 30);  // no timer: it stays
    EXPECT_NE(Shown(Type::Capsule), nullptr);

    Me().HealKitCount = 0;  // the last kit used
    Steps(1);
    EXPECT_EQ(Shown(Type::Capsule), nullptr);
    EXPECT_FALSE(heal->Arrow->ActiveSelf());

    Me().HealKitCount = 2;
    Steps(1);
    EXPECT_TRUE(heal->Arrow->ActiveSelf());
    controller->OnLowHpEvent.Invoke(false);  // out of the low-health state
    Steps(1);
    EXPECT_EQ(Shown(Type::Capsule), nullptr);
    EXPECT_FALSE(heal->Arrow->ActiveSelf());
}

TEST_F(Guides, LocalMatchWithoutAnAccountGuidesItsHumanPlayer) {
    // The offline match: no signed-in UID, the human record carries the debug UID.
    session->Basic->UID = 0;
    IngameController::DebugAccountUID = hubtest::kLocalUID;
    Item(Sim::ItemType::HealKit, 1, 53, 2);
    AirDrop(50, 30);
    Start();
    Steps(20);
    EXPECT_EQ(TextOf(Type::Item), "IngameTutorial_Capsule");
    EXPECT_TRUE(marker->isAirDropGuideEnabled);
}

TEST_F(Guides, MessageBarGivesTheDangerZoneHintOutsideTheZone) {
    Place(Entity(0), 70, 0);  // beyond the zone's radius of 60
    Start();
    auto* bar = hud->GetComponentInChildren<IngameNewbieGuide>(true);
    ASSERT_NE(bar, nullptr);
    Steps(2);
    EXPECT_EQ(bar->CurrentMessage(), &bar->guideMsg_gameStart);
    EXPECT_FALSE(bar->guideMsg_dangerZoneDmg.isInformed);  // dropped while the first one shows
    Steps(6 * 30);
    EXPECT_EQ(bar->CurrentMessage(), &bar->guideMsg_dangerZoneDmg);
}

TEST(NewbieGuideLabels, PointBehindTheCameraIsProjectedInFront) {
    engine::Engine eng;
    eng.GetDevice().SetScreen(1280, 720, 96);
    engine::GameObject& go = engine::GameObject::Create("Camera");
    auto& camera = go.AddComponent<engine::Camera>();
    camera.orthographic = false;
    const engine::Vector3 ahead = IngameNewbieGuideTextMesh::WorldToScreenPointProjected(camera, {1, 1, 5});
    EXPECT_EQ(ahead.x, camera.WorldToScreenPoint({1, 1, 5}).x);
    // Depth -100 moves forward by 101 to depth 1.
    const engine::Vector3 behind = IngameNewbieGuideTextMesh::WorldToScreenPointProjected(camera, {1, 1, -100});
    const engine::Vector3 moved = camera.WorldToScreenPoint({1, 1, 1});
    EXPECT_NEAR(behind.x, moved.x, 1e-2);
    EXPECT_NEAR(behind.y, moved.y, 1e-2);
}

}  // namespace
