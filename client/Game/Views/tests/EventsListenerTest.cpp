/*
 * Checks the announcer by delivering simulation events to a live EventsListener and reading what
 * reached the recorded banners, alerts, kill lines and log. The fixture loads small rule-set and
 * grimoire tables, names one player and runs the frames on which the listener subscribes, so each
 * test starts with delivery already working. The recordings pile up within a test, which is why
 * tests clear them between steps or count on from the earlier total.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/Game/Views/EventsListener.h"
#include "client/Game/Views/tests/ViewsFixture.h"
#include "client/System/GameSettings.h"
#include "client/System/Strings.h"
#include "tables/MatchTables.h"
#include "tables/UnitTables.h"

namespace {

using viewstest::ViewsTest;

class EventsListenerTest : public ViewsTest {
protected:
    // Sets up two rule sets: 1 is battle royale and points to grimoire phase 7, 10 is a round
    // battle without one. The frame starts on rule set 1, so a test has to switch away to see the
    // other behaviour. The tables are loaded before the listener's first frames.
    EventsListenerTest() {
        RuleSetTableRow br, round;
        br.RuleSetID = 1;
        br.BaseRule = ::BaseRuleType::BattleRoyale;
        br.GrimoireID = 7;
        round.RuleSetID = 10;
        round.BaseRule = ::BaseRuleType::RoundBattle;
        viewtest::LoadRows<RuleSetTable>({br, round});
        GrimoirePhaseTableRow phase;
        phase.ID = 7;
        phase.NoticeMessage = "Grimoire_Notice";
        phase.DropMessage = "Grimoire_Drop";
        viewtest::LoadRows<GrimoirePhaseTable>({phase});
        frame.Config().RuleSetID = 1;
        listener = &engine::GameObject::Create("Announcer").AddComponent<EventsListener>();
        killer = frame.Player(1);
        // A pilot other than the announcer's is needed, so that the tests can tell the two
        // portraits apart.
        frame->TryGet<Sim::Player>(killer)->PilotType = Sim::PilotType::Medusa;
        frame.Config().Players.back().Name = std::string("Ann");
        GameSettings::IngameNameVisible().Set(true);
        Frames();  // subscribes on its first frame
    }
    // The alert is always about the named player, so a text that includes a name is expected to
    // contain "Ann".
    Sim::EventAlertEvent Alert(Sim::AlertType type) {
        Sim::EventAlertEvent e;
        e.EntityRef = killer;
        e.AlertType = type;
        return e;
    }
    EventsListener* listener = nullptr;
    lockstep::EntityRef killer;
};

TEST_F(EventsListenerTest, SubscribesTwelveEventsOnItsFirstFrame) { EXPECT_EQ(listener->SubscriptionCount(), 12u); }

TEST_F(EventsListenerTest, AlertTable) {
    using A = Sim::AlertType;
    using T = CommonMessageType;
    // One row per alert type. A row with 0 lines expects no banner, and its text, icon and flags
    // are then not compared; only its alerts list is.
    struct Case {
        A alert;
        std::size_t lines;  // banner lines queued (a follow-up line counts)
        T type;
        std::string text;
        std::string icon;
        std::int32_t pilot;
        bool background, isVoice;
        std::vector<std::string> alerts;
    };
    const std::string ann = "Ann";
    const std::vector<Case> cases = {
        {A::NPCCreate, 1, T::Center, Strings::Get("Alert_NPCCreate"), "", 101, true, true, {}},
        {A::PickShield, 1, T::Announcer, Strings::Format("Alert_ShieldGet", ann), "ItemEarned", 101 + 0, false, false, {}},
        {A::PickRobotPower, 1, T::Announcer, Strings::Format("Alert_RobotPowerGet", ann), "ItemEarned", 101, false, false, {}},
        {A::PickPlayerSearch, 1, T::Announcer, Strings::Format("Buffbox_Announce_PlayerSearch", ann), "ItemEarned", 101, false, false, {}},
        {A::FirstKill, 1, T::Announcer, Strings::Format("FirstBlood", ann), "FirstBlood", 101, false, true, {}},
        {A::MultiKills3, 2, T::Announcer, Strings::Get("Alert_MultiKills3"), "Announcer", 101, false, true, {}},
        {A::MultiKills6, 2, T::Announcer, Strings::Get("Alert_MultiKills6"), "Announcer", 101, false, true, {}},
        {A::PickGrimoire, 1, T::Announcer, Strings::Format("PickGrimoireTBD", ann), "ItemEarned", 101, false, false, {}},
        {A::HalfLeft, 0, T::Announcer, "", "", 0, false, false, {"HalfLeft"}},
        {A::Showdown, 0, T::Announcer, "", "", 0, false, false, {"Showdown"}},
        {A::DropShield, 0, T::Announcer, "", "", 0, false, false, {}},
        {A::DropRobotPower, 0, T::Announcer, "", "", 0, false, false, {}},
        {A::DropPilotPower, 0, T::Announcer, "", "", 0, false, false, {}},
        {A::PickPilotPower, 0, T::Announcer, "", "", 0, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rk::EnumToString(c.alert));
        // Both recordings are emptied before each delivery, so the counts and lines[0] belong to
        // this row alone.
        banners->lines.clear();
        banners->alerts.clear();
        Deliver(Alert(c.alert));
        EXPECT_EQ(banners->alerts, c.alerts);
        // A wrong count has to stop the test here, because the code below indexes the list by the
        // expected number of lines.
        ASSERT_EQ(banners->lines.size(), c.lines);
        if (c.lines == 0) continue;
        const CommonMessageArgs& a = banners->lines[0].args;
        EXPECT_FALSE(banners->lines[0].continued);
        EXPECT_EQ(a.type, c.type);
        EXPECT_EQ(a.text, c.text);
        EXPECT_EQ(a.icon, c.icon);
        // The picked-up alerts show the picker's pilot; the rest the announcer.
        const bool picker = c.icon == "ItemEarned" || c.icon == "FirstBlood";
        EXPECT_EQ(a.pilotType, picker ? static_cast<std::int32_t>(Sim::PilotType::Medusa) : 101);
        EXPECT_EQ(a.backgroundColor.has_value(), c.background);
        EXPECT_EQ(a.isVoice, c.isVoice);
        // The multi-kill alerts queue two lines: the announcer's own, then one marked as continued
        // that shows the killer's pilot with the "Rampage" icon.
        if (c.lines == 2) {
            const CommonMessageArgs& more = banners->lines[1].args;
            EXPECT_TRUE(banners->lines[1].continued);
            EXPECT_EQ(more.icon, "Rampage");
            EXPECT_EQ(more.pilotType, static_cast<std::int32_t>(Sim::PilotType::Medusa));
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix check. The rest of the text is left open and is printed on failure.
            EXPECT_EQ(more.text.rfind("<size=30><color=#FFEE00>Ann</color></size>\r\n<size=38>", 0), 0u) << more.text;
        }
    }
}

// Two conditions are tested one at a time. In the round battle neither an alert (HalfLeft) nor a
// banner (FirstKill) may appear. Then the rule set goes back to battle royale, so that only the
// hub's state can be what holds back the last FirstKill.
TEST_F(EventsListenerTest, AlertsOnlyInBattleRoyaleWhilePlaying) {
    frame.Config().RuleSetID = 10;  // round battle
    Deliver(Alert(Sim::AlertType::HalfLeft));
    Deliver(Alert(Sim::AlertType::FirstKill));
    frame.Config().RuleSetID = 1;
    hub.state = 8;  // a result state
    Deliver(Alert(Sim::AlertType::FirstKill));
    EXPECT_TRUE(banners->lines.empty());
    EXPECT_TRUE(banners->alerts.empty());
}

// With the setting off, the text must hold the pilot's name from the pilot table followed by "-0",
// and not "Ann". The row uses unit id 101 so that the lookup for the player's pilot finds it.
TEST_F(EventsListenerTest, WithNamesHiddenTheAlertNamesThePilot) {
    GameSettings::IngameNameVisible().Set(false);
    PilotTableRow medusa;
    medusa.UnitId = 101;
    medusa.Name = "Pilot_Medusa_Name";
    viewtest::LoadRows<PilotTable>({medusa});
    Deliver(Alert(Sim::AlertType::PickShield));
    ASSERT_EQ(banners->lines.size(), 1u);
    EXPECT_EQ(banners->lines[0].args.text, Strings::Format("Alert_ShieldGet", Strings::Get("Pilot_Medusa_Name") + "-0"));
    // The setting is reached through a static accessor and not through the fixture, so it is put
    // back for whatever runs next.
    GameSettings::IngameNameVisible().Set(true);
}

TEST_F(EventsListenerTest, DangerZonePhases) {
    struct Case {
        std::int32_t phase;
        std::string message;
        int radiusStart, radiusEnd;
        bool banner, noWayOut;
    };
    // The second and third rows describe the same zone, phase 6 with a radius staying at 10, and
    // differ only in the message. The blank text alone must therefore suppress both the banner and
    // the "NoWayOut" alert. The first row shrinks from 30 to 20 and gets a banner without the
    // alert.
    const std::vector<Case> cases = {
        {1, "Hellfire_Phase1", 30, 20, true, false},
        {6, "Hellfire_Phase1", 10, 10, true, true},
        {6, "  ", 10, 10, false, false},  // a blank message: neither banner nor alert
        {3, "", 10, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        banners->lines.clear();
        banners->alerts.clear();
        HellfireTableRow row;
        row.SystemMessage = c.message;
        Sim::EventDangerZoneChangedPhase e;
        e.DangerZone.Phase = c.phase;
        e.DangerZone.RadiusStart = lockstep::FP::FromInt64(c.radiusStart);
        e.DangerZone.RadiusEnd = lockstep::FP::FromInt64(c.radiusEnd);
        // The event holds a pointer to the local row, so the row has to outlive the delivery
        // below.
        e.Row = &row;
        Deliver(e);
        ASSERT_EQ(banners->lines.size(), c.banner ? 1u : 0u);
        EXPECT_EQ(banners->alerts, c.noWayOut ? std::vector<std::string>{"NoWayOut"} : std::vector<std::string>{});
        if (c.banner) {
            EXPECT_EQ(banners->lines[0].args.type, CommonMessageType::Center);
            EXPECT_EQ(banners->lines[0].args.icon, "Announcer");
            EXPECT_EQ(banners->lines[0].args.backgroundColor, (engine::Color{1, 0, 0, 0.5f}));
        }
    }
    // These pin single entries and the end of the voice list: index 7 gives the name ending in 8,
    // and index 8 is past the end and gives an empty string.
    EXPECT_EQ(EventsListener::HellfireVoice(2), "HellfireRemain");
    EXPECT_EQ(EventsListener::HellfireVoice(7), "HellfirePhase8");
    EXPECT_EQ(EventsListener::HellfireVoice(8), "");
}

TEST_F(EventsListenerTest, AirDropAndGrimoireBanners) {
    // Only the notice text is filled in. The two events share this row, so the single line counted
    // below must come from the notice.
    AirDropPhaseTableRow row;
    row.NoticeMessage = "AirDrop_Notice";
    Sim::EventAirDropBoxPhaseNotice notice;
    notice.Row = &row;
    Deliver(notice);
    Sim::EventAirDropBoxDroppedNotice dropped;
    dropped.Row = &row;  // a blank drop message: no banner
    Deliver(dropped);
    ASSERT_EQ(banners->lines.size(), 1u);
    EXPECT_EQ(banners->lines[0].args.icon, "Airdrop");
    EXPECT_EQ(banners->lines[0].args.backgroundColor, (engine::Color{0, 0, 1, 0.5f}));

    banners->lines.clear();
    // Three state changes are delivered but two banners are expected, so one of the states must
    // stay silent. The texts are those of grimoire phase 7, reached through rule set 1.
    for (auto state : {Sim::TransferZoneState::BeforeDeployment, Sim::TransferZoneState::ReadyToProcess, Sim::TransferZoneState::InProcess}) {
        Sim::EventGrimoireStateChanged e;
        e.State = state;
        Deliver(e);
    }
    ASSERT_EQ(banners->lines.size(), 2u);
    EXPECT_EQ(banners->lines[0].args.text, Strings::Get("Grimoire_Notice"));
    EXPECT_EQ(banners->lines[1].args.text, Strings::Get("Grimoire_Drop"));

    // Rule set 99 is not in the loaded table, so no grimoire phase can be found. The lines were
    // not cleared, so a count still at 2 means that nothing was added, and the last log entry must
    // name the missing id.
    frame.Config().RuleSetID = 99;  // no rule-set row
    Sim::EventGrimoireStateChanged e;
    e.State = Sim::TransferZoneState::BeforeDeployment;
    Deliver(e);
    EXPECT_EQ(banners->lines.size(), 2u);
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("Unable to get GrimoirePhase Id for rulesetId 99"), std::string::npos);
}

// The listener fills one kept banner for its centre banners: each one queued carries only its
// own fields, whatever the one before it set.
TEST_F(EventsListenerTest, EachCentreBannerCarriesOnlyItsOwnFields) {
    HellfireTableRow hellfire;
    hellfire.SystemMessage = "Hellfire_Phase1";
    Sim::EventDangerZoneChangedPhase zone;
    zone.DangerZone.Phase = 1;
    zone.DangerZone.RadiusStart = lockstep::FP::FromInt64(30);
    zone.DangerZone.RadiusEnd = lockstep::FP::FromInt64(20);
    zone.Row = &hellfire;
    AirDropPhaseTableRow drop;
    drop.NoticeMessage = "AirDrop_Notice";
    drop.DropMessage = "AirDrop_Dropped";
    Sim::EventAirDropBoxPhaseNotice notice;
    notice.Row = &drop;
    Sim::EventAirDropBoxDroppedNotice dropped;
    dropped.Row = &drop;

    // The order is deliberate: the danger zone comes first and again last, with banners of other
    // colours, icons and texts between. A field left over from one banner would show up in the
    // next, and the final zone banner must match the first.
    Deliver(zone);
    Deliver(Alert(Sim::AlertType::NPCCreate));
    Deliver(notice);
    Deliver(dropped);
    Deliver(zone);
    struct Expect {
        std::string text, icon;
        engine::Color background;
        bool audio;
    };
    // One entry per delivery, in the same order. The green alert has an empty icon between two
    // banners that set one, so a kept icon would be noticed. None of the five is expected to carry
    // a sound clip.
    const Expect expected[] = {{Strings::Get("Hellfire_Phase1"), "Announcer", {1, 0, 0, 0.5f}, false},
                               {Strings::Get("Alert_NPCCreate"), "", {0, 1, 0, 0.5f}, false},
                               {Strings::Get("AirDrop_Notice"), "Airdrop", {0, 0, 1, 0.5f}, false},
                               {Strings::Get("AirDrop_Dropped"), "Airdrop", {0, 0, 1, 0.5f}, false},
                               {Strings::Get("Hellfire_Phase1"), "Announcer", {1, 0, 0, 0.5f}, false}};
    ASSERT_EQ(banners->lines.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const CommonMessageArgs& a = banners->lines[i].args;
        EXPECT_EQ(a.type, CommonMessageType::Center);
        EXPECT_EQ(a.text, expected[i].text);
        EXPECT_EQ(a.icon, expected[i].icon);
        EXPECT_EQ(a.backgroundColor, expected[i].background);
        EXPECT_EQ(a.pilotType, EventsListener::kAnnouncerPilot);
        EXPECT_TRUE(a.isVoice);
        EXPECT_EQ(a.audioClip != nullptr, expected[i].audio);
    }
    // The dropped notice asks for no voice: its volume is the default, not the zone's 0.
    EXPECT_EQ(banners->lines[3].args.audioVolume, 1.0f);
    // The first banner is read after the later ones were queued. Its volume is still 0, so the
    // queued copy did not change when the listener filled its banner again.
    EXPECT_EQ(banners->lines[0].args.audioVolume, 0.0f);
}

// Covers two unrelated paths: a knockdown reaches the kill log as one entry whose second value is
// 1, and a sound that cannot be played is reported in the log.
TEST_F(EventsListenerTest, KillLogAndSoundFailures) {
    Sim::EventKillLogEvent kill;
    kill.Source = killer;
    kill.LogType = Sim::KillLogType::Knockdown;
    Deliver(kill);
    ASSERT_EQ(banners->kills.size(), 1u);
    EXPECT_EQ(banners->kills[0].second, 1);

    // A character with a view but no unit model: the error names the sound type.
    const lockstep::EntityRef crate = Make("Proto/ItemCrate");
    // Lets the crate's view come into being before the sound event refers to it.
    Frames();
    Sim::EventTransformSoundEventByType sound;
    sound.EntityRef = crate;
    sound.SoundType = static_cast<Sim::SoundType>(2001);
    // Cleared after the frames have run, so that the single entry expected below can only come
    // from the sound event.
    logs.clear();
    Deliver(sound);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("IngameUnitModel component can not be found. Failed to play"), std::string::npos) << logs[0];
}

}  // namespace
