// The minimap on a hand-stepped engine over a small frame: map units, who is drawn, the zone's
// circles and arrows, air drops, player-search blips, pings and the expand toggle.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "client/Game/UI/MatchMessagesCanvas.h"
#include "client/Game/UI/MiniMap.h"
#include "client/Game/UI/PingEvent.h"
#include "client/Game/UI/tests/MessagesFixture.h"
#include "platform/lockstepview/DefaultRunner.h"

namespace mini_map_test {
namespace {

using hudtest::At;

class MiniMapTest : public hudtest::MessagesFixture {
protected:
    // The map gets a sibling on either side, so its index is neither first nor last and the expand
    // test has an index + 1 to move to. Activating the holder comes after building, and the one
    // frame then lets the map start before a test body runs.
    MiniMapTest() {
        engine::GameObject& holder = Holder();
        holder.CreateChild("Before").MakeRect();
        map = &matchmessages::BuildMiniMap(holder);
        holder.CreateChild("After").MakeRect();
        holder.SetActive(true);
        Frames(1);
    }
    // Map units of a world position.
    engine::Vector3 Units(double x, double y) const {
        return {static_cast<float>(x) * map->ScaleFactor(), static_cast<float>(y) * map->ScaleFactor(), 0};
    }
    // Replaces the whole rule set table with a single row, so a later call overrides an earlier
    // one. A player count of 3 stands for squads and 1 for solo.
    void Squads(bool on) {
        RuleSetTableRow r;
        r.RuleSetID = 1;
        r.PlayerCount = on ? 3 : 1;
        rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{r});
    }
    // Returns the component stored in the frame, since the local z dies with the call. The
    // singleton lookup expects one danger zone in the frame, so call this once per test.
    Sim::DangerZone& Zone(double x, double y, double radius, double radiusEnd) {
        const lockstep::EntityRef e = frame->Create();
        Sim::DangerZone z;
        z.EntityRef = e;
        z.Phase = 1;
        z.Position = At(x, y);
        z.Radius = lockstep::FP::FromRaw(static_cast<std::int64_t>(radius * 65536));
        z.RadiusEnd = lockstep::FP::FromRaw(static_cast<std::int64_t>(radiusEnd * 65536));
        frame->Add(e, z);
        return *frame->GetSingleton<Sim::DangerZone>();
    }
    void AirDrop(double x, double y, Sim::AirDropBoxState state) {
        const lockstep::EntityRef e = frame->Create();
        Sim::AirDropBox b;
        b.EntityRef = e;
        b.DropBoxState = state;
        frame->Add(e, b);
        frame->Add(e, lockstep::Transform2D{At(x, y), {}});
    }
    MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, StartUpScaleAndIconsAtMapUnits) {
    ASSERT_TRUE(map->IsStarted());
    // 40 x 0.915 gives a world size of 36.6, and 560 / 36.6 gives a scale of about 15.30 map units
    // per world unit.
    EXPECT_FLOAT_EQ(map->WorldSize(), 40 * 0.915f);
    EXPECT_FLOAT_EQ(map->ScaleFactor(), 560 / (40 * 0.915f));
    frame->Get<lockstep::Transform2D>(players[0])->Position = At(4, -2);
    Frames(1);
    ASSERT_NE(map->LocalPlayerIcon(), nullptr);
    EXPECT_EQ(map->LocalPlayerIcon()->LocalPosition(), Units(4, -2));
    // Collapsed, the map content moves so the followed player sits in the middle of the frame.
    EXPECT_EQ(map->Big->GetTransform().LocalPosition(), Units(-4, 2));
}

TEST_F(MiniMapTest, WhoIsDrawn) {
    // Player 1 joins the followed player's team 1; player 2 is an enemy.
    frame->Get<Sim::Character>(players[1])->Team = 1;
    // An empty string in kinds means the icon is hidden; the three entries follow the order of
    // players.
    struct Case {
        const char* name;
        bool squads;
        bool enemyGrimoire, allyGrimoire, allyDead;
        std::vector<std::string> kinds;
    };
    for (const Case& c : {Case{"solo: only the own portrait", false, false, false, false, {"portrait", "", ""}},
                          Case{"squads: teammates too", true, false, false, false, {"portrait", "portrait", ""}},
                          Case{"an enemy with the grimoire, anywhere", false, true, false, false, {"portrait", "", "grimoire"}},
                          Case{"a teammate with the grimoire keeps its portrait", true, false, true, false, {"portrait", "portrait", ""}},
                          Case{"a dead teammate is hidden", true, false, false, true, {"portrait", "", ""}}}) {
        Squads(c.squads);
        // The cases share one frame, so buffs are cleared before the case adds its own, and IsDead
        // is written even when false. Otherwise the grimoire of one case would carry over into the
        // next.
        for (lockstep::EntityRef e : players) frame->ResolveList(frame->Get<Sim::Character>(e)->BuffsPtr).Clear();
        if (c.enemyGrimoire) AddBuff(players[2], Sim::CharacterBuffType::OwnGrimoire);
        if (c.allyGrimoire) AddBuff(players[1], Sim::CharacterBuffType::OwnGrimoire);
        frame->Get<Sim::Character>(players[1])->IsDead = c.allyDead;
        // Far from the followed player at (0, 0), which shows that the grimoire icon does not
        // depend on distance.
        frame->Get<lockstep::Transform2D>(players[2])->Position = At(-15, 15);
        Frames(1);
        // Stops the test here if the count is off, because the loop below reads icons 0 to 2 by
        // index.
        ASSERT_EQ(map->PlayerIconCount(), 3u) << c.name;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(map->PlayerIconKind(i), c.kinds[i]) << c.name << " icon " << i;
            EXPECT_EQ(map->PlayerIcon(i)->ActiveSelf(), !c.kinds[i].empty()) << c.name << " icon " << i;
        }
        if (c.enemyGrimoire) {
            EXPECT_EQ(map->PlayerIcon(2)->GetTransform().LocalPosition(), Units(-15, 15)) << c.name;
        }
        if (c.allyDead) {
            // The hidden icon is put back at the origin. Player 1 still stands at (3, -1), so a
            // position left over from an earlier case would fail this check.
            EXPECT_EQ(map->PlayerIcon(1)->GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0})) << c.name;
        }
    }
}

TEST_F(MiniMapTest, ZoneCirclesAndSafetyArrow) {
    Zone(2, 3, 10, 4);
    const float s = map->ScaleFactor();
    Frames(1);
    // With a scale of about 15.30, radius 10 has a diameter of about 306 map units, drawn as 321.3
    // and 336.6 for the two danger circles. The safety circle uses RadiusEnd: 122.4 x 1.1 is about
    // 134.6.
    EXPECT_EQ(map->DangerZone1Transform->SizeDelta().x, s * 10 * 2 * 1.05f);
    EXPECT_EQ(map->DangerZone2Transform->SizeDelta().x, s * 10 * 2 * 1.1f);
    EXPECT_EQ(map->SafetyZoneTransform->SizeDelta().x, s * 4 * 2 * 1.1f);
    EXPECT_EQ(map->DangerZone1Transform->LocalPosition(), Units(2, 3));
    // The map inside the circle is shifted by the opposite of the circle's own offset, so the two
    // cancel out.
    EXPECT_EQ(map->DangerZone1MapTransform->LocalPosition(), Units(-2, -3));

    struct Case {
        const char* name;
        double x, y;
        bool shown;
    };
    // Hidden while s x RadiusEnd + arrow height (18) >= s x distance - 26 - 14.
    const double edge = (s * 4 + 18 + 26 + 14) / s;
    for (const Case& c : {Case{"inside the target circle", 3, 3, false}, Case{"just inside the margin", 2 + edge - 0.05, 3, false},
                          Case{"just outside the margin", 2 + edge + 0.05, 3, true}, Case{"far outside", 2, -15, true}}) {
        frame->Get<lockstep::Transform2D>(players[0])->Position = At(c.x, c.y);
        Frames(1);
        EXPECT_EQ(map->SafetyArrowImage->GetGameObject().ActiveSelf(), c.shown) << c.name;
    }
    // Far below the centre: the arrow stands 26 units above the player's icon, pointing up.
    const engine::Vector3 arrow = map->SafetyArrowImage->GetTransform().LocalPosition();
    const engine::Vector3 icon = map->LocalPlayerIcon()->LocalPosition();
    EXPECT_NEAR(arrow.x - icon.x, 0, 1e-3);
    EXPECT_NEAR(arrow.y - icon.y, 26, 1e-3);
}

TEST_F(MiniMapTest, AirDropsAndTheirArrow) {
    Zone(0, 0, 10, 4);
    frame->Get<lockstep::Transform2D>(players[0])->Position = At(0, 0);
    AirDrop(15, 0, Sim::AirDropBoxState::Dropped);   // outside the safe circle: marker, no arrow
    // This box is the one nearest to the player, so counting it would change both the marker count
    // and the arrow below.
    AirDrop(0, 1, Sim::AirDropBoxState::KeepInStock); // not shown
    Frames(1);
    auto markers = map->ActiveMarkers(map->AirDropBoxSource);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->GetTransform().LocalPosition(), Units(15, 0));
    EXPECT_EQ(markers[0]->GetComponent<engine::Image>()->FillAmount(), 1);
    EXPECT_FALSE(map->AirDropArrowImage->GetGameObject().ActiveSelf());

    AirDrop(0, -8, Sim::AirDropBoxState::Ready);  // inside: the arrow points at it
    Frames(1);
    EXPECT_EQ(map->ActiveMarkers(map->AirDropBoxSource).size(), 2u);
    ASSERT_TRUE(map->AirDropArrowImage->GetGameObject().ActiveSelf());
    // The arrow spans the gap to the drop: 8 x 15.30 is about 122.4, less 26 and 16, leaving about
    // 80.4. It starts 26 units from the player's icon, downwards because the drop lies at negative
    // y.
    EXPECT_NEAR(map->AirDropArrowImage->GetRectTransform()->Size().y, 8 * map->ScaleFactor() - 26 - 16, 1e-3);
    EXPECT_NEAR(map->AirDropArrowImage->GetTransform().LocalPosition().y, -26, 1e-3);
}

TEST_F(MiniMapTest, PlayerSearchFromTheFollowedPlayerOnly) {
    // The two flags mark the first and the last scan of a search. The fixture's hub follows
    // players[0], so a scan by players[1] is ignored.
    map->OnPlayerSearch(players[1], true, false);  // a spectated player's scan draws nothing
    EXPECT_TRUE(map->ActiveMarkers(map->ScannedPlayerIconSource).empty());
    EXPECT_FLOAT_EQ(map->PlayerSearchRadar->CanvasGroup->Alpha(), 0);
    // The three players are on different teams, so both others count as enemies; killing player 2
    // leaves player 1 at (3, -1) as the sole blip.
    frame->Get<Sim::Character>(players[2])->IsDead = true;
    map->OnPlayerSearch(players[0], true, false);
    auto blips = map->ActiveMarkers(map->ScannedPlayerIconSource);
    ASSERT_EQ(blips.size(), 1u);  // the living enemy only
    EXPECT_EQ(blips[0]->GetTransform().LocalPosition(), Units(3, -1));
    ASSERT_NE(blips[0]->GetComponent<ScannedPlayerIcon>(), nullptr);
    EXPECT_TRUE(blips[0]->GetComponent<ScannedPlayerIcon>()->Fading());
    EXPECT_FLOAT_EQ(map->PlayerSearchRadar->CanvasGroup->Alpha(), 1);  // the first scan starts the sweep
    // An intermediate scan's blip fades to half in 2 s, then goes back to the pool.
    Frames(60, 1.0 / 60);
    // 60 frames of 1/60 s make 1 s, half of the fade from 1 to 0.5, hence 0.75.
    EXPECT_NEAR(blips[0]->GetComponent<engine::CanvasGroup>()->Alpha(), 0.75f, 0.01f);
    // Brings the total to 130 frames, about 2.17 s, just past the 2 s fade.
    Frames(70, 1.0 / 60);
    EXPECT_TRUE(map->ActiveMarkers(map->ScannedPlayerIconSource).empty());
}

TEST_F(MiniMapTest, LastScanFadesTheRadarOnlyOnceTheSearchBuffIsGone) {
    frame->Get<Sim::Character>(players[2])->IsDead = true;
    PlayerSearchRadar& radar = *map->PlayerSearchRadar;
    map->OnPlayerSearch(players[0], true, false);
    // The buff, not the last-scan flag alone, decides whether the radar fades. The same call is
    // made with the buff and again without it to show the difference.
    AddBuff(players[0], Sim::CharacterBuffType::PlayerSearch);
    map->OnPlayerSearch(players[0], false, true);  // still searching: the sweep stays
    EXPECT_FALSE(radar.FadingOut());
    frame->ResolveList(frame->Get<Sim::Character>(players[0])->BuffsPtr).Clear();
    map->OnPlayerSearch(players[0], false, true);
    EXPECT_TRUE(radar.FadingOut());
    // The last scan's blip fades on to nothing: 4 s in all.
    Frames(180, 1.0 / 60);
    // At 3 s a single blip is left from the three scans, while the radar is already fully faded.
    // The next 70 frames reach about 4.17 s, past the blip's 4 s.
    EXPECT_EQ(map->ActiveMarkers(map->ScannedPlayerIconSource).size(), 1u);
    EXPECT_FLOAT_EQ(radar.CanvasGroup->Alpha(), 0);
    Frames(70, 1.0 / 60);
    EXPECT_TRUE(map->ActiveMarkers(map->ScannedPlayerIconSource).empty());
}

TEST_F(MiniMapTest, ResyncReadsTheCampsAgain) {
    const lockstep::EntityRef managerEntity = frame->Create();
    Sim::NPCCampManager manager;
    // The list is allocated before the manager is added to the frame, because the test later
    // resolves it through the stored singleton.
    manager.SetActiveNPCCamps(frame->AllocateList<lockstep::EntityRef>());
    frame->Add(managerEntity, manager);
    const lockstep::EntityRef camp = frame->Create();
    Sim::NPCCamp c;
    c.Position = At(-6, 4);
    frame->Add(camp, c);
    EXPECT_EQ(map->CampMarker(camp), nullptr);
    // The camp is listed after the map has started, so what brings up its marker is the resync
    // event. No frame is stepped in between: the marker must be there as soon as the event
    // returns.
    frame->ResolveList(frame->GetSingleton<Sim::NPCCampManager>()->activeNPCCamps()).Add(camp);
    engine::GameObject& runnerObject = engine::GameObject::Create("Runner");
    auto& runner = runnerObject.AddComponent<lockstepview::DefaultRunner>();
    lockstepview::DefaultRunner::GameResynced.Invoke(runner, *frame);
    engine::GameObject* marker = map->CampMarker(camp);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Name(), camp.ToString());
    EXPECT_EQ(marker->GetTransform().LocalPosition(), Units(-6, 4));
}

TEST_F(MiniMapTest, PingsOfTheOwnTeamOnly) {
    using room::Value;
    auto ping = [](float x, float y, std::int16_t team) { return PingEvent{x, y, PingType::Assemble, 10, team}.ToValue(); };
    // Copies a valid ping and swaps the value under one key, so a case differs from a good ping in
    // that field alone. The value is moved on a match, which is fine as long as a key occurs once.
    auto with = [&](const char* key, Value v) {
        room::ValueMap m = *ping(1, 2, 1).AsMap();
        for (auto& [k, value] : m)
            if (k == key) value = std::move(v);
        return Value(m);
    };
    room::ValueMap missing = *ping(1, 2, 1).AsMap();
    // Drops the last entry, leaving a table that is valid except for one absent key.
    missing.pop_back();
    struct Case {
        const char* name;
        std::uint8_t code;
        Value data;
    };
    for (const Case& c : {Case{"another team", 1, ping(1, 2, 2)}, Case{"another code", 0, ping(1, 2, 1)},
                          Case{"not a table", 1, Value(3)}, Case{"a missing key", 1, Value(missing)},
                          Case{"a wrong type", 1, with("PingType", Value("2"))},
                          Case{"a NaN position", 1, with("PositionX", Value(std::numeric_limits<float>::quiet_NaN()))}}) {
        // Events are handled within the call, so markers can be checked without stepping a frame.
        // The rejected cases come before the good ping, so the list has to be empty after each of
        // them.
        hub->OnRawEventReceived(c.code, 7, c.data);
        EXPECT_TRUE(map->ActiveMarkers(map->PingMarkerSource).empty()) << c.name;
    }
    hub->OnRawEventReceived(1, 7, ping(-3.5f, 6, 1));
    auto markers = map->ActiveMarkers(map->PingMarkerSource);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->GetTransform().LocalPosition(), Units(-3.5, 6));
    PingMarker* effect = markers[0]->GetComponent<PingMarker>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->Playing());
    EXPECT_EQ(effect->PingIcon->SpriteName(), "ingame_ping_gather");
}

TEST_F(MiniMapTest, PingMarkerPulsesWithThreeWavesAndReturnsToThePool) {
    hub->OnRawEventReceived(1, 7, PingEvent{2, 2, PingType::Combat, 10, 1}.ToValue());
    auto markers = map->ActiveMarkers(map->PingMarkerSource);
    ASSERT_EQ(markers.size(), 1u);
    PingMarker& first = *markers[0]->GetComponent<PingMarker>();
    auto wavesShown = [&] {
        std::string shown;
        // Gives one digit per wave, '1' when it exists and is active, so "011" means wave 0 is
        // hidden and waves 1 and 2 are showing. A wave that is null counts as hidden.
        for (int i = 0; i < PingMarker::Waves; ++i) shown += first.Wave(i) && first.Wave(i)->GetGameObject().ActiveSelf() ? '1' : '0';
        return shown;
    };
    // Wave i grows from 50 to 90 from i x 0.99 s on, for 1 s, then fades out in 0.4 s.
    EXPECT_EQ(wavesShown(), "100");
    Frames(10, 0.05);  // 0.5 s
    // Halfway through the 1 s growth: 50 + 0.5 x 40 = 70.
    EXPECT_NEAR(first.Wave(0)->GetRectTransform()->SizeDelta().x, 70, 0.5f);
    EXPECT_FLOAT_EQ(first.CanvasGroup->Alpha(), 1);
    // A second ping while the first pulses takes a marker of its own.
    hub->OnRawEventReceived(1, 7, PingEvent{4, 4, PingType::Help, 10, 1}.ToValue());
    EXPECT_EQ(map->ActiveMarkers(map->PingMarkerSource).size(), 2u);
    Frames(10, 0.05);  // 1.0 s
    // Wave 1 started at 0.99 s, and wave 0 is still fading, as it ends at 1.4 s.
    EXPECT_EQ(wavesShown(), "110");
    Frames(20, 0.05);  // 2.0 s
    // Wave 0 is gone, wave 1 fades until 2.39 s and wave 2 began at 1.98 s.
    EXPECT_EQ(wavesShown(), "011");
    Frames(24, 0.05);  // 3.2 s: the first pulse (3.1 s) is over, its marker back in the pool
    EXPECT_FALSE(first.Playing());
    // Wave 2 would fade until 3.38 s by its own timing, but the end of the pulse at 3.1 s hides it
    // too.
    EXPECT_EQ(wavesShown(), "000");
    // The second ping came at 0.5 s, so its marker runs until 3.6 s; the ten frames below reach
    // 3.7 s.
    EXPECT_EQ(map->ActiveMarkers(map->PingMarkerSource).size(), 1u);
    Frames(10, 0.05);
    EXPECT_TRUE(map->ActiveMarkers(map->PingMarkerSource).empty());
}

TEST_F(MiniMapTest, ExpandAndCollapseRestoreTheSiblingIndex) {
    const int index = map->GetGameObject().GetSiblingIndex();
    EXPECT_EQ(map->SiblingIndex(), index);
    std::vector<bool> raised;
    map->OnExpandMiniMap.Subscribe([&](bool e) { raised.push_back(e); });
    map->Toggle_MapSize();
    EXPECT_TRUE(map->IsExpanded());
    EXPECT_EQ(map->GetGameObject().GetSiblingIndex(), index + 1);
    // Big normally sits under Small, which is switched off while expanded, so it has to move up to
    // the map itself to stay visible.
    EXPECT_EQ(map->Big->GetGameObject().Parent(), &map->GetGameObject());
    EXPECT_FALSE(map->Small->GetGameObject().ActiveSelf());
    map->Toggle_MapSize();
    EXPECT_EQ(map->GetGameObject().GetSiblingIndex(), index);
    EXPECT_EQ(map->Big->GetGameObject().Parent(), &map->Small->GetGameObject());
    // The event fires once per toggle and carries the new state.
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    frame->Get<lockstep::Transform2D>(players[0])->Position = At(5, 5);
    Frames(1);
    EXPECT_EQ(map->Big->GetTransform().LocalPosition(), Units(-5, -5));  // re-centred on the player
}

TEST_F(MiniMapTest, MissingMapAssetEndsTheStartUp) {
    // A second map is needed because the fixture's own has already started with a valid asset.
    engine::GameObject& holder = Holder();
    // The frame was given a pointer to this config, so the reference is emptied before the new map
    // is built and activated.
    config.Map = lockstep::AssetRef{};
    MiniMap& other = matchmessages::BuildMiniMap(holder);
    holder.SetActive(true);
    Frames(2);
    EXPECT_FALSE(other.IsStarted());
    // Without the asset the scale is never computed and keeps its starting value of 1.
    EXPECT_FLOAT_EQ(other.ScaleFactor(), 1);
}

}  // namespace

}  // namespace mini_map_test
