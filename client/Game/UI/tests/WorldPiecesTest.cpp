/*
 * Drives the world-space HUD pieces one at a time and checks what they would draw: the safe zone
 * ring, damage texts, buff slots, map markers, scan blips, the radar, overhead displays and the
 * revive ring. A test either writes the simulation frame and runs engine frames so that the piece
 * reads it, or calls the piece's setters directly. Pooled pieces come from HudRegistry::Fetch and
 * are cast to their concrete class to reach their parts. Several tests run a table of steps on one
 * object, where a step's result depends on the steps before it, so the order of the rows matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Game/UI/BuffPanel.h"
#include "client/Game/UI/DamageText.h"
#include "client/Game/UI/GUIConfigs.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/MapMarkers.h"
#include "client/Game/UI/OverHeadUI.h"
#include "client/Game/UI/ResurrectionGauge.h"
#include "client/Game/UI/WorldSpace/Billboard.h"
#include "client/Game/UI/SafeZoneIndicator.h"
#include "client/Game/UI/tests/WorldDisplayFixture.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Camera.h"
#include "tables/BuffTables.h"

namespace world_pieces_test {
namespace {

using worldtest::F;
using BT = Sim::CharacterBuffType;

class WorldPiecesTest : public worldtest::WorldDisplayTest {};

// ---- safe zone ----------------------------------------------------------------------------------

TEST_F(WorldPiecesTest, SafeZoneRingFollowsOddPhasesOnly) {
    // The zone is a singleton component that the indicator looks up itself; the test only writes
    // its fields and runs a frame.
    SafeZoneIndicator& indicator = worlddisplays::BuildSafeZoneIndicator();
    SafeZoneIndicatorCircleMesh& ring = *indicator.CircleMesh;
    const lockstep::EntityRef zoneEntity = frame->Create();
    frame->Add(zoneEntity, Sim::DangerZone{});
    Sim::DangerZone& zone = *frame->TryGetSingleton<Sim::DangerZone>();
    zone.Position = {F(4), F(-2)};
    struct Step {
        std::int32_t phase;
        double radiusEnd;
        bool shown;
        float builtRadius;  // inner radius of the mesh after the step (0: no mesh yet)
    };
    // One indicator lives through all the rows, so shown and builtRadius also state what is
    // carried over. Phase 5 has no end radius and stays hidden as phase 4 left it, while phase 9,
    // just as empty, stays visible after phase 7.
    const Step steps[] = {
        {1, 20, false, 0},   // the start phase: nothing changes
        {2, 20, false, 0},   // even: hidden
        {3, 20, true, 20},   // odd: rebuilt at the end radius
        {3, 10, true, 20},   // same phase: nothing rebuilt
        {4, 10, false, 20},  // even: hidden
        {5, 0, false, 20},   // odd without an end radius: left as it was
        {7, 8, true, 8},
        {9, 0, true, 8},     // left as it was, visible
        {-1, 8, false, 8},   // negative: hidden
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.phase);
        zone.Phase = s.phase;
        zone.RadiusEnd = F(s.radiusEnd);
        Frames(1);
        EXPECT_EQ(ring.GetGameObject().ActiveSelf(), s.shown);
        const engine::Mesh* mesh = ring.CurrentMesh();
        // No mesh exists until the first odd phase is built, so there is nothing to measure in the
        // first two rows.
        if (s.builtRadius == 0) {
            EXPECT_EQ(mesh, nullptr);
            continue;
        }
        ASSERT_NE(mesh, nullptr);
        // The counts fit 64 segments: an outer and an inner vertex for each (128), and two
        // triangles of three indices for each (384).
        EXPECT_EQ(mesh->vertices.size(), 128u);
        EXPECT_EQ(mesh->triangles.size(), 384u);
        // The first vertex pair lies along x, so x alone gives the radius: an end radius of 20
        // puts the inner edge at 20 and the outer one OutlineWidth further out.
        EXPECT_NEAR(mesh->vertices[1].x, s.builtRadius, 1e-4);                        // inner
        EXPECT_NEAR(mesh->vertices[0].x, s.builtRadius + ring.OutlineWidth, 1e-4);   // outer
        EXPECT_TRUE(mesh->Problem().empty());
    }
    // The zone's position is planar: its second coordinate, -2, lands on the ring's z.
    EXPECT_FLOAT_EQ(ring.GetTransform().LocalPosition().x, 4);
    EXPECT_FLOAT_EQ(ring.GetTransform().LocalPosition().z, -2);
    // Without the zone the ring is hidden.
    zone.Phase = 11;
    // An odd phase with a radius brings the ring back first, so that the hiding below can only
    // come from removing the zone.
    zone.RadiusEnd = F(3);
    Frames(1);
    EXPECT_TRUE(ring.GetGameObject().ActiveSelf());
    frame->Remove<Sim::DangerZone>(zoneEntity);
    Frames(1);
    EXPECT_FALSE(ring.GetGameObject().ActiveSelf());
}

// ---- damage text --------------------------------------------------------------------------------

TEST_F(WorldPiecesTest, DamageTextPicksItsTextByDigits) {
    struct Case {
        const char* text;
        bool number;
    };
    // Only a text made wholly of digits uses NumberText. The empty string passes because it has no
    // other character, and "-5" fails on its minus sign.
    for (const Case& c : {Case{"123", true}, Case{"", true}, Case{"12a", false}, Case{"Immune", false}, Case{"-5", false}}) {
        SCOPED_TRACE(c.text);
        auto* t = static_cast<DamageText*>(HudRegistry::Fetch<IDamageText>());
        ASSERT_NE(t, nullptr);
        t->Initialize(&canvas->GetTransform(), engine::Vector3{0, 0, 0});
        t->SetText(c.text, DamageTextType::Heal);
        // Checks both directions: NumberText is current for a number and must not be for anything
        // else.
        EXPECT_EQ(t->CurrentText() == t->NumberText.Get(), c.number);
        EXPECT_TRUE(t->CurrentText()->GetGameObject().ActiveSelf());
        EXPECT_EQ(t->CurrentText()->GetText(), c.text);
        EXPECT_EQ(t->CurrentText()->GetColor(), (engine::Color{0, 1, 0, 1}));
    }
}

TEST_F(WorldPiecesTest, DamageTextFliesItsArcAndGoesBackToThePool) {
    auto* t = static_cast<DamageText*>(HudRegistry::Fetch<IDamageText>());
    ASSERT_NE(t, nullptr);
    engine::GameObject& target = engine::GameObject::Create("Target");
    t->Initialize(&canvas->GetTransform(), target.GetTransform());
    t->SetText("42", DamageTextType::HurtDamage);
    // The launch speeds are checked as ranges, so the later expectations are worked out from the
    // values read here.
    const DamageText::Motion start = t->CurrentMotion();
    EXPECT_FLOAT_EQ(start.lifetime, 0.6f);
    EXPECT_GE(start.vx, -4);
    EXPECT_LE(start.vx, 4);
    EXPECT_GE(start.vy, 300);
    EXPECT_LE(start.vy, 350);
    // Step by hand at 60 frames a second: the peak comes near t = vy / 800 and the text ends
    // below its start height; vx is added every frame.
    float peak = 0, peakAt = 0;
    int frames = 0;
    // The cap of 100 frames ends the test with a failure instead of a hang if the text never
    // stops.
    while (t->Moving() && frames < 100) {
        Frames(1);
        ++frames;
        // The peak is sampled only while the text moves. A launch at vy = 320 should peak at 0.4
        // s; the tolerance of 0.05 s is three frames.
        if (t->Moving() && t->CurrentMotion().y > peak) {
            peak = t->CurrentMotion().y;
            peakAt = t->CurrentMotion().t;
        }
        if (frames == 1) {
            EXPECT_NEAR(t->CurrentText()->GetTransform().LocalScale().x, 2.5f, 1e-4);  // popped large
        }
    }
    EXPECT_EQ(frames, 36);  // 0.6 s
    EXPECT_NEAR(peakAt, start.vy / 800, 0.05);
    EXPECT_FALSE(t->Moving());
    EXPECT_LT(t->CurrentMotion().y, 26);
    // The sideways speed is a distance per frame, not per second: with vx = 2 the text ends at 36
    // * 2 + 1 = 73.
    EXPECT_NEAR(t->CurrentMotion().x, 36 * start.vx + 1, 1e-2);
    EXPECT_FALSE(t->GetGameObject().ActiveInHierarchy());  // back in the pool

    // The revive text rises straight for 2 s in the Heal green.
    auto* revive = static_cast<DamageText*>(HudRegistry::Fetch<IDamageText>());
    ASSERT_NE(revive, nullptr);
    revive->Initialize(&canvas->GetTransform(), engine::Vector3{1, 0, 1});
    revive->SetText("Revived", DamageTextType::NewbieResurrection);
    EXPECT_FLOAT_EQ(revive->CurrentMotion().vx, 0);
    EXPECT_FLOAT_EQ(revive->CurrentMotion().lifetime, 2);
    EXPECT_EQ(revive->CurrentText()->GetColor(), (engine::Color{0, 1, 0, 1}));
    // Sixty frames are half of the 2 s lifetime, so the text still moves. The next 61 make 121,
    // one frame past the end.
    Frames(60);
    EXPECT_TRUE(revive->Moving());
    Frames(61);
    EXPECT_FALSE(revive->Moving());
}

// These are the values the damage text tests lean on: 0.6 s and 2 s are the lifetimes they expect.
TEST_F(WorldPiecesTest, GuiConfigsComeFromTheBuiltInResource) {
    const GUIConfigs* c = GUIConfigs::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->Scale.x, 1.25f);
    EXPECT_FLOAT_EQ(c->Scale.y, 1.38f);
    EXPECT_FLOAT_EQ(c->DamageTextOffset.z, 4.5f);
    EXPECT_FLOAT_EQ(c->DamageTextTime, 0.6f);
    EXPECT_FLOAT_EQ(c->NewbieResurrectionTextTime, 2);
}

// ---- buff panel ---------------------------------------------------------------------------------

class BuffPanelTest : public worldtest::WorldDisplayTest {
protected:
    // Gives the panel three kinds of row: 101 to 107 are plain buffs with an icon, 108 has its
    // active effect enabled, and 109 has no icon. The table and the followed player are in place
    // before the canvas is built.
    BuffPanelTest() {
        std::vector<BuffTableRow> rows;
        for (int id : {101, 102, 103, 104, 105, 106, 107, 108}) {
            BuffTableRow r;
            r.Id = id;
            r.Icon = "buff_" + std::to_string(id);
            r.ActiveEffectEnable = id == 108;
            rows.push_back(r);
        }
        BuffTableRow noIcon;
        noIcon.Id = 109;
        rows.push_back(noIcon);
        rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(rows));
        me = Player(1);
        match->followed = me;
        ingamecanvas::BuildIngameCanvasInto(*canvas);
        panel = canvas->GetComponentInChildren<BuffPanel>(true);
    }
    // The type is the table id cast to the enum, which is how a buff finds its row. Buff() sets no
    // Time, so only buffs made here get a countdown.
    Sim::CharacterBuff Timed(std::int32_t type, double seconds) {
        Sim::CharacterBuff b = Buff(static_cast<BT>(type));
        b.Time = Sim::NullableFP{F(seconds)};
        return b;
    }
    // One digit for each slot from the left, hidden ones included: "10100" means that slots 0 and
    // 2 show.
    std::string Shown() {
        std::string s;
        for (int i = 0; i < BuffPanel::MaxDisplayItems; ++i) s += panel->Item(i)->GetGameObject().ActiveSelf() ? '1' : '0';
        return s;
    }
    lockstep::EntityRef me;
    BuffPanel* panel = nullptr;
};

TEST_F(BuffPanelTest, FiveSlotsInListOrderWithActiveEffectGaps) {
    ASSERT_NE(panel, nullptr);
    Frames(1);
    EXPECT_EQ(Shown(), "00000");
    // The list becomes 101, 109, 108, 102. Buff 109 takes no slot, 108 holds slot 1 without
    // showing, and 102 therefore lands in slot 2.
    AddBuff(me, Timed(101, 2.1));
    AddBuff(me, Buff(static_cast<BT>(109)));  // no icon: skipped
    AddBuff(me, Buff(static_cast<BT>(108)));  // active effect not displayed: a hidden slot
    AddBuff(me, Buff(static_cast<BT>(102)));
    Frames(1);
    EXPECT_EQ(Shown(), "10100");
    BuffPanelItem& timed = *panel->Item(0);
    EXPECT_EQ(timed.TimeText->GetText(), "3");  // rounded up
    EXPECT_TRUE(timed.TimeHandle->ActiveSelf());
    // A timed buff dims its icon to half grey; the permanent one below keeps it white.
    EXPECT_EQ(timed.IconImage->GetColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    BuffPanelItem& permanent = *panel->Item(2);
    EXPECT_FALSE(permanent.TimeHandle->ActiveSelf());
    EXPECT_EQ(permanent.TimeText->GetText(), "");
    EXPECT_EQ(permanent.IconImage->GetColor(), (engine::Color{1, 1, 1, 1}));
    // Displayed now: the slot shows with its highlight.
    frame->ResolveList(C(me).Buffs())[2].IsActiveEffectDisplay = true;
    Frames(1);
    EXPECT_EQ(Shown(), "11100");
    // The buff just changed has list index 2 but panel slot 1, because 109 before it in the list
    // takes no slot.
    EXPECT_TRUE(panel->Item(1)->FrameParticle->ActiveSelf());
    // Six displayable buffs: the first five.
    for (int id : {103, 104, 105}) AddBuff(me, Buff(static_cast<BT>(id)));
    // The displayable buffs are now 101, 108, 102, 103, 104 and 105, so 105 is the one left out.
    Frames(1);
    EXPECT_EQ(Shown(), "11111");
}

TEST_F(BuffPanelTest, NoFollowedCharacterOrBuffListLeavesThePanel) {
    AddBuff(me, Buff(static_cast<BT>(101)));
    Frames(1);
    EXPECT_EQ(Shown(), "10000");
    match->followed = lockstep::EntityRef{};
    // Emptying the list as well makes the check sharp: a panel that still read it would go to
    // "00000", so the unchanged slot shows that the panel kept its last state.
    frame->ResolveList(C(me).Buffs()).Clear();
    Frames(1);
    EXPECT_EQ(Shown(), "10000");
}

// ---- markers ------------------------------------------------------------------------------------

TEST_F(WorldPiecesTest, MarkerTeamColourPowerAndAscension) {
    auto* m = static_cast<Marker*>(HudRegistry::Fetch<IMarker>());
    ASSERT_NE(m, nullptr);
    engine::SpriteRenderer& team = *m->TeamTypeMarker;
    // The team colour goes to the ring and to the ascension marker alike.
    m->SetTeamColor(3);
    EXPECT_TRUE(team.GetGameObject().ActiveSelf());
    EXPECT_EQ(team.color, Marker::EnemyColor);
    EXPECT_EQ(m->AscensionMarker->color, team.color);
    m->SetAlpha(0.5f);  // the team marker keeps its colour with the alpha; power and shadow go white
    EXPECT_EQ(team.color, (engine::Color{Marker::EnemyColor.r, Marker::EnemyColor.g, Marker::EnemyColor.b, 0.5f}));
    EXPECT_EQ(m->Shadow->color, (engine::Color{1, 1, 1, 0.5f}));
    // Black is a probe written behind the marker's back: it would be overwritten if the repeated
    // type below set the colour again.
    team.color = {0, 0, 0, 1};
    m->SetTeamColor(3);  // the same type: no colour change
    EXPECT_EQ(team.color, (engine::Color{0, 0, 0, 1}));
    m->SetTeamColor(0);  // None: hidden, colour kept
    EXPECT_FALSE(team.GetGameObject().ActiveSelf());
    // The probe arrives here because a change of type copies the ring's current colour to the
    // ascension marker, even when the new type is 0.
    EXPECT_EQ(m->AscensionMarker->color, (engine::Color{0, 0, 0, 1}));
    m->SetPowerMarker(2);
    EXPECT_TRUE(m->RobotPowerMarker->GetGameObject().ActiveSelf());
    m->SetPowerMarker(0);
    EXPECT_FALSE(m->RobotPowerMarker->GetGameObject().ActiveSelf());
    // Grades 1001 to 1003 have a marker, so 1002 shows one and 1004 hides it.
    m->SetAscensionMarker(1002);
    EXPECT_TRUE(m->AscensionMarker->GetGameObject().ActiveSelf());
    m->SetAscensionMarker(1004);
    EXPECT_FALSE(m->AscensionMarker->GetGameObject().ActiveSelf());
}

// A character's marker is given its values every frame and keeps what it gave last: through a run
// of changes, frame by frame, it looks as a marker that writes every part every frame would.
TEST_F(WorldPiecesTest, AKeptMarkerLooksAsIfEveryPartWereWrittenEveryFrame) {
    struct Step {
        float alpha;
        std::int32_t team, power, grade;
    };
    const Step steps[] = {
        {0.5f, 3, 2, 1002},
        {0.5f, 2, 2, 1002},  // the team changes under the same alpha: the new colour takes it again
        {0.7f, 2, 0, 1004},
        {0.7f, 0, 0, 1004},  // hidden ring, its colour kept
        {0.7f, 3, 4, 1001},
        {1.0f, 1, 1, 1003},
        {1.0f, 1, 1, 1003},
    };
    auto* m = static_cast<Marker*>(HudRegistry::Fetch<IMarker>());
    ASSERT_NE(m, nullptr);
    // The order is shared with want[]: 0 shadow, 1 team ring, 2 power, 3 ascension.
    engine::SpriteRenderer* parts[] = {m->Shadow.Get(), m->TeamTypeMarker.Get(), m->RobotPowerMarker.Get(), m->AscensionMarker.Get()};
    for (auto* p : parts) ASSERT_NE(p, nullptr);
    // Every part written every frame, as the character view gives the values.
    struct Look {
        engine::Color color;
        std::shared_ptr<engine::Sprite> sprite;
        bool shown;
    } want[4];
    // The expectation starts from the marker's look as fetched, so a part that no step has written
    // yet must still look untouched.
    for (int i = 0; i < 4; ++i) want[i] = {parts[i]->color, parts[i]->sprite, parts[i]->GetGameObject().ActiveSelf()};
    std::int32_t team = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // The second round repeats the same values, which is where a marker that skips unchanged
        // ones could drift from the expected look.
        for (int frame = 0; frame < 2; ++frame) {
            const Step& s = steps[i];
            m->SetAlpha(s.alpha);
            m->SetTeamColor(s.team);
            m->SetAscensionMarker(s.grade);
            m->SetPowerMarker(s.power);

            want[0].color = {1, 1, 1, s.alpha};
            want[2].color = {1, 1, 1, s.alpha};
            // Alpha comes before the team colour, as in the calls above. In the first row the ring
            // ends round one as plain EnemyColor with that constant's own alpha, and only round
            // two brings it to 0.5.
            want[1].color.a = s.alpha;
            want[1].shown = s.team != 0;
            if (s.team != team) {
                team = s.team;
                if (team >= 1 && team <= 3) want[1].color = team == 1 ? Marker::OwnColor : team == 2 ? Marker::AllyColor : Marker::EnemyColor;
                // The ascension marker copies the ring's colour, alpha included, only when the
                // team changes; later alpha changes pass it by.
                want[3].color = want[1].color;
            }
            want[3].shown = s.grade >= 1001 && s.grade <= 1003;
            // Grade 1002 picks sprite 1, as power 2 does below. A hidden part keeps its last
            // sprite, so want is left alone then.
            if (want[3].shown) want[3].sprite = m->AscensionSprites[static_cast<std::size_t>(s.grade - 1001)];
            want[2].shown = s.power >= 1;
            if (want[2].shown) want[2].sprite = m->RobotPowerSprites[static_cast<std::size_t>(s.power - 1)];
            for (int part = 0; part < 4; ++part) {
                SCOPED_TRACE(testing::Message() << "step " << i << ", frame " << frame << ", part " << part);
                EXPECT_EQ(parts[part]->color, want[part].color);
                EXPECT_EQ(parts[part]->sprite, want[part].sprite);
                EXPECT_EQ(parts[part]->GetGameObject().ActiveSelf(), want[part].shown);
            }
        }
    }
}

TEST_F(WorldPiecesTest, ScannedBlipsFadeToHalfOrOutForTheLastScan) {
    auto blip = [&](bool last) -> ScannedPlayerIcon& {
        engine::GameObject& o = canvas->CreateChild("Blip");
        auto& icon = o.AddComponent<ScannedPlayerIcon>();
        icon.CanvasGroup = &o.AddComponent<engine::CanvasGroup>();
        icon.Init(match->followed, last);
        return icon;
    };
    // Must come before the blips are made, since the helper passes the followed entity to Init().
    match->followed = Player(1);
    int done = 0;
    ScannedPlayerIcon& middle = blip(false);
    ScannedPlayerIcon& last = blip(true);
    // The callbacks add 1 and 10 to one counter, so its value tells which blip finished and how
    // often: 1 is the middle one alone, 11 is both once.
    middle.SetOnFadeOutCompleteCallback([&] { ++done; });
    last.SetOnFadeOutCompleteCallback([&] { done += 10; });
    Frames(1, 0.1);  // the first frame waits
    EXPECT_FLOAT_EQ(middle.CanvasGroup->Alpha(), 1);
    // With 2.1 s of fading the middle blip has stopped at half alpha and reported, while the last
    // one is still on its way to zero.
    Frames(21, 0.1);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(middle.CanvasGroup->Alpha(), 0.5f, 0.03f);
    // Another 2.1 s finishes the last blip. A second report from the middle one would make the
    // counter 12.
    Frames(21, 0.1);
    EXPECT_EQ(done, 11);
    EXPECT_FLOAT_EQ(last.CanvasGroup->Alpha(), 0);
}

TEST_F(WorldPiecesTest, RadarTurnsInPlayStatesAndShowsOnlyInPlaying) {
    engine::GameObject& o = canvas->CreateChild("Radar");
    auto& radar = o.AddComponent<PlayerSearchRadar>();
    radar.CanvasGroup = &o.AddComponent<engine::CanvasGroup>();
    engine::GameObject& line = o.CreateChild("Line");
    radar.ScanLine = &line.AddComponent<engine::Image>();
    radar.Init();
    Frames(1, 0.25);
    // A quarter second turns the line by 45 degrees, or 180 a second; the negative angle reads
    // back as 360 - 45 = 315.
    EXPECT_NEAR(line.GetTransform().LocalEulerAngles().z, 315, 1e-3);  // -45 degrees
    match->state = 5;  // Spectating: turns, hidden
    Frames(1, 0.25);
    EXPECT_FALSE(line.ActiveSelf());
    radar.StartFadeOut();
    Frames(1, 1);
    // One second into the fade the alpha is at half, so the Init() that follows really interrupts
    // a running fade.
    EXPECT_NEAR(radar.CanvasGroup->Alpha(), 0.5f, 1e-5);
    radar.Init();  // a new scan during the fade: full alpha at once
    EXPECT_FLOAT_EQ(radar.CanvasGroup->Alpha(), 1);
    EXPECT_FALSE(radar.FadingOut());
}

}  // namespace

namespace {

// The match camera's stand-in: top-down over the origin, 10 units high on the 720-pixel screen.
engine::Camera& TopDownCamera() {
    // The size is half the view height, so 10 units cover 720 pixels and one unit is 72 pixels.
    auto& cam = engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 20, 0});
    cam.GetTransform().SetEulerAngles({90, 0, 0});
    auto& c = cam.AddComponent<engine::Camera>();
    c.orthographic = true;
    c.orthographicSize = 5;
    return c;
}

TEST_F(WorldPiecesTest, DisplaysSitAtTheirTargetsScreenPointAndBillboardsFaceTheCamera) {
    engine::Camera& cam = TopDownCamera();
    const lockstep::EntityRef me = Player(1);
    match->followed = me;
    engine::GameObject& model = engine::GameObject::Create("Model");
    model.GetTransform().SetPosition({1, 0, 0});
    auto* ui = static_cast<OverHeadUI*>(HudRegistry::Fetch<IOverHeadUI>());
    ASSERT_NE(ui, nullptr);
    ui->Initialize(model.GetTransform(), 150, true);
    // The expected point comes from the same camera, so the test does not depend on the screen's
    // width.
    const engine::Vector3 screen = cam.WorldToScreenPoint({1, 0, 0});
    EXPECT_NEAR(ui->GetTransform().Position().x, screen.x, 1e-3);  // snapped at once
    EXPECT_NEAR(ui->GetTransform().Position().y, screen.y, 1e-3);
    EXPECT_EQ(ui->GetGameObject().Parent(), canvas);  // under the 3D-UI root
    // Smoothed: part of the way after one frame, there after a few tenths of a second.
    model.GetTransform().SetPosition({2, 0, 0});
    // One unit of movement puts the goal 72 pixels further on. After one frame the display must be
    // more than a pixel from both ends, which rules out both standing still and snapping.
    const float goal = cam.WorldToScreenPoint({2, 0, 0}).x;
    Frames(1);
    EXPECT_GT(ui->GetTransform().Position().x, screen.x + 1);
    EXPECT_LT(ui->GetTransform().Position().x, goal - 1);
    Frames(30);
    EXPECT_NEAR(ui->GetTransform().Position().x, goal, 0.5f);

    engine::GameObject& board = engine::GameObject::Create("Board");
    board.AddComponent<Billboard>();
    Frames(1);
    // Facing means sharing the camera's forward direction, not pointing at its position, so where
    // the board stands does not matter.
    const engine::Vector3 f = board.GetTransform().Forward();
    const engine::Vector3 cf = cam.GetTransform().Forward();
    EXPECT_NEAR(f.x, cf.x, 1e-4);
    EXPECT_NEAR(f.y, cf.y, 1e-4);
    EXPECT_NEAR(f.z, cf.z, 1e-4);
}

TEST_F(WorldPiecesTest, ReviveRingMaterialReadsTheSpritesRectangleInItsSheet) {
    auto sheet = std::make_shared<engine::Sprite>();
    sheet->width = 256;
    sheet->height = 128;
    auto ringSprite = std::make_shared<engine::Sprite>();
    ringSprite->sheet = sheet;
    // x and width are divided by the sheet's 256, y and height by its 128: 64/256 = 0.25, 32/128 =
    // 0.25, 128/256 = 0.5 and 64/128 = 0.5.
    ringSprite->rect = {64, 32, 128, 64};
    ringSprite->width = 128;
    ringSprite->height = 64;
    auto* gauge = static_cast<ResurrectionGauge*>(HudRegistry::Fetch<IResurrectionGauge>());
    ASSERT_NE(gauge, nullptr);
    gauge->CircleGauge->sprite = ringSprite;
    // The sprite was swapped directly on the image, so the material is refreshed by hand before it
    // is read.
    gauge->RefreshSpriteData();
    const engine::Vector4 d = gauge->RingMaterial()->GetVector("_SpriteData");
    EXPECT_FLOAT_EQ(d.x, 0.25f);
    EXPECT_FLOAT_EQ(d.y, 0.25f);
    EXPECT_FLOAT_EQ(d.z, 0.5f);
    EXPECT_FLOAT_EQ(d.w, 0.5f);
}

}  // namespace

}  // namespace world_pieces_test
