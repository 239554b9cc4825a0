/*
 * Runs the match HUD inside a headless hub: the fixture instantiates the canvas prefab and looks
 * up its panels, then a test edits the simulation frame or shared result data, steps time and
 * reads back widgets, voice keys and the controller's local state. Engine hooks and providers are
 * static, so the fixture sets them on construction and resets them on destruction. The spectating
 * fixture adds a room service and records what comes back from it. There, joining must come before
 * the exit click, because an exit without a joined room produces no events to record.
 */
#include <initializer_list>
// The phase panels on the match hub: the opening cue and its skip on a rejoin, the defeat
// captions per killer kind, the spectate button, the finish alert's delay, and the spectating
// panel's exit: events 6 and 7 through a loopback room byte for byte, the location request rule
// and Reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Game/IngameCamera.h"
#include "client/Game/UI/GameUI.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/MatchPhasePanels.h"
#include "client/Game/UI/DefeatWatchPanel.h"
#include "client/Game/tests/HubFixture.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/engine/Device.h"
#include "platform/engine/Resources.h"
#include "platform/room/LoopbackRoomService.h"
#include "platform/room/TokenVerifier.h"
#include "protocol/C2G/Matchmaking.h"
#include "tables/Columns.h"
#include "tables/TextTables.h"

namespace {

// The service is given the verifier's address, so the verifier is declared first: it is built
// before the service and destroyed after it.
struct Room {
    room::ScriptedVerifier verifier;
    room::LoopbackRoomService service{room::RoomServiceSettings{}, &verifier};
};

// Room comes first in the base list, so the room service exists before the hub is built and
// outlives it on teardown.
class PhasePanels : public Room, public hubtest::HubFixture {
protected:
    PhasePanels() {
        // The fixture is built anew for each test, but the static runs both registrations once per
        // process.
        static const bool registered = (RegisterGameUI(), RegisterMatchPhasePanels(), true);
        (void)registered;
        // The provider reads the session at the time of the call, so a test that changes the UID
        // later, as the one with 555 does, is seen at once.
        Utilities::SetLocalUidProvider([] { return SessionData::Instance()->Basic->UID; });
        eng.GetDevice().SetScreen(1280, 720, 96);
        hud = &engine::Instantiate(*eng.GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath));
        // The true argument lets the search reach inactive objects; the defeat, finish and
        // spectating panels start inactive and would otherwise not be found.
        opening = hud->GetComponentInChildren<OpeningPanel>(true);
        defeat = hud->GetComponentInChildren<DefeatPanel>(true);
        finish = hud->GetComponentInChildren<FinishAlertPanel>(true);
        spectating = hud->GetComponentInChildren<SpectatingPanel>(true);
    }
    // Both hooks are static and would carry over into the next test. The client factory set by the
    // derived fixture captures its this pointer, so it must be gone before the room service is
    // destroyed.
    ~PhasePanels() override {
        TarvelManager::SetClientFactory(nullptr);
        Utilities::SetLocalUidProvider(nullptr);
    }
    // Writes through the pointer into the frame's own dictionary, so the panels see the rank
    // without a further set. The team must already be a key there. A failed ASSERT leaves only
    // this helper, not the calling test.
    void SetRank(std::int32_t team, std::int16_t rank) {
        lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
        ASSERT_TRUE(Frame().TryResolveDictionary(Frame().Global()->Teams(), teams));
        teams.GetPointer(team)->Rank = rank;
    }
    // Counts exact key matches since the list was last cleared, so a test can tell a cue played
    // once from one repeated.
    int Voices(const std::string& key) const { return static_cast<int>(std::count(voices->keys.begin(), voices->keys.end(), key)); }

    engine::GameObject* hud = nullptr;
    OpeningPanel* opening = nullptr;
    DefeatPanel* defeat = nullptr;
    FinishAlertPanel* finish = nullptr;
    SpectatingPanel* spectating = nullptr;
};

TEST_F(PhasePanels, TheCanvasHoldsThePanels) {
    ASSERT_TRUE(opening && defeat && finish && spectating);
    EXPECT_FALSE(defeat->GetGameObject().ActiveSelf());
    EXPECT_FALSE(finish->GetGameObject().ActiveSelf());
    EXPECT_FALSE(spectating->GetGameObject().ActiveSelf());
    // The copies' references point into the copy, not at the template.
    auto under = [this](engine::GameObject& go) {
        // Starts at the object itself and climbs the parents; reaching the root without meeting
        // the HUD means the reference points outside this copy.
        for (engine::Transform* t = &go.GetTransform(); t != nullptr; t = t->Parent())
            if (t == &hud->GetTransform()) return true;
        return false;
    };
    EXPECT_TRUE(under(*opening->Ready));
    EXPECT_TRUE(under(spectating->ExitButton->GetGameObject()));
    // Outside the groups the HUD controller hides in the opening, defeat and finish states.
    for (const engine::Component* panel : std::initializer_list<const engine::Component*>{opening, defeat, finish, spectating})
        for (const char* group : {ingamecanvas::ProgressGroupName, ingamecanvas::InputGroupName, ingamecanvas::InfoAndAlertGroupName,
                                  ingamecanvas::MiniMapGroupName, ingamecanvas::ExperienceGroupName})
            for (const engine::Transform* t = &panel->GetGameObject().GetTransform(); t != nullptr; t = t->Parent())
                EXPECT_NE(t->GetGameObject().Name(), group) << panel->GetGameObject().Name();
}

TEST_F(PhasePanels, OpeningCuePlaysOncePerReadyPhase) {
    Steps(1);
    ASSERT_TRUE(opening->Ready);
    EXPECT_TRUE(opening->Ready->ActiveSelf());
    EXPECT_EQ(Voices("GameStart1"), 1);
    // The first cue has already played before any reference is set; the second one waits for the
    // next ready state.
    controller->SetCurrentReference(Entity(0));
    SetVerifiedState(Sim::GameState::Ready_2);
    Steps(1);
    EXPECT_FALSE(opening->Ready->ActiveSelf());
    EXPECT_EQ(Voices("GameStart1"), 1);
    // No clip behind the voice: the pilot's cue follows at once.
    EXPECT_EQ(Voices("GameStart2"), 1);
    EXPECT_EQ(Voices(rk::EnumToString(static_cast<Sim::PilotType>(harness::kPilot)) + "GameStart"), 1);
    SetVerifiedState(Sim::GameState::Playing);
    // Extra steps in the playing state give a repeated cue the chance to show up in the count.
    Steps(3);
    EXPECT_EQ(Voices("GameStart2"), 1);
}

TEST_F(PhasePanels, RejoinInPlayingSkipsTheCueOutsideRoundBattles) {
    // The state is set before the reference, so the reference change finds the match already
    // running, as on a rejoin.
    SetVerifiedState(Sim::GameState::Playing);
    Steps(1);
    controller->SetCurrentReference(Entity(0));
    EXPECT_TRUE(opening->IsSkippedAlertMessage);
    // The skip flag is set inside the reference change, but the banner's destruction is checked
    // only after a further step.
    Steps(1);
    EXPECT_FALSE(opening->Ready);  // destroyed for good
    EXPECT_EQ(Voices("GameStart1"), 0);
    EXPECT_EQ(Voices("GameStart2"), 0);
    // A round battle keeps the banner for the next round.
    Frame().Add(Frame().Create(), Sim::RoundData{});
    // The handler is called directly, now with round data in the frame, and must turn the skip
    // flag back to false.
    opening->OnCurrentReferenceChanged(Entity(1));
    EXPECT_FALSE(opening->IsSkippedAlertMessage);
}

// Gives the text key expected for the attacker's name. The default covers Player, which the
// caption test does not look up.
const char* KillerTextKey(IngameResultData::KillerTypes type) {
    switch (type) {
        case IngameResultData::KillerTypes::NPC: return "NPC";
        case IngameResultData::KillerTypes::DangerZone: return "DangerZone";
        case IngameResultData::KillerTypes::Train: return "Train";
        default: return "Player";
    }
}

TEST_F(PhasePanels, DefeatCaptionsPerKillerKind) {
    struct Case {
        IngameResultData::KillerTypes type;
        const char* caption;
        std::vector<std::string> voices;
    } cases[] = {
        {IngameResultData::KillerTypes::Player, "TextDiePlayer", {rk::EnumToString(static_cast<Sim::PilotType>(harness::kPilot)) + "Kill"}},
        {IngameResultData::KillerTypes::NPC, "TextDieMonster", {"NpcDeath"}},
        {IngameResultData::KillerTypes::DangerZone, "TextDieHellfire", {}},
        {IngameResultData::KillerTypes::Train, "TextDieTrain", {}},
    };
    std::vector<LanguageTableRow> texts;
    for (const char* key : {"TextDiePlayer", "TextDieMonster", "TextDieHellfire", "TextDieTrain", "NPC", "DangerZone", "Train"}) {
        LanguageTableRow row;
        row.Key = key;
        // The tilde makes each text differ from its key, so a label showing the bare key instead
        // of the looked-up text fails.
        row.English = std::string("~") + key;
        texts.push_back(row);
    }
    Tables::Load_Seperate(rk::tables::WriteTableFile<LanguageTableRow>(texts), LanguageTable::FileName);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Cleared per case because the voice list is compared whole: a leftover or extra voice
        // fails, and the danger zone and train cases expect none.
        voices->keys.clear();
        IngameController::ResultData.KillerType = c.type;
        IngameController::ResultData.KillerEntityRef = Entity(2);
        IngameController::ResultData.KillerNPCType = 901;
        IngameController::ResultData.Rank = 3;
        IngameController::ResultData.KillCount = 4;
        defeat->GetGameObject().SetActive(true);
        // The panel stays active from one case to the next, so the refresh is called by hand after
        // the result data changes.
        defeat->UpdateUI();
        EXPECT_EQ(defeat->DieText->GetText(), std::string("~") + c.caption);
        // A player killer is named by its account name; the other kinds by their kind's text.
        if (c.type != IngameResultData::KillerTypes::Player) {
            EXPECT_EQ(defeat->AttackerNameText->GetText(), std::string("~") + KillerTextKey(c.type));
        }
        EXPECT_EQ(defeat->RankText->GetText(), "3");
        EXPECT_EQ(defeat->KillCountText->GetText(), "4");
        EXPECT_EQ(voices->keys, c.voices);
        // The type check runs only for active icons and would pass with none showing, so the count
        // is needed to prove exactly one.
        int shown = 0;
        for (const auto& icon : defeat->DefeatIcons) {
            if (icon.Icon->ActiveSelf()) {
                ++shown;
                EXPECT_EQ(icon.Type, c.type);
            }
        }
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(PhasePanels, SpectateWithOneTeamLeftGoesToReward) {
    StartPlaying();
    Kill(2);
    Kill(3);
    lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
    ASSERT_TRUE(Frame().TryResolveDictionary(Frame().Global()->Teams(), teams));
    // The team's dead flag is written straight into the frame, before the click that has to take
    // it into account.
    teams.GetPointer(2)->IsDead = lockstep::Bool32{1};
    defeat->GetGameObject().SetActive(true);
    Steps(1);
    defeat->SpectateButton->onClick.Invoke();
    EXPECT_FALSE(defeat->GetGameObject().ActiveSelf());
    EXPECT_EQ(controller->LocalGameState(), IngameController::GameState::Reward);
}

TEST_F(PhasePanels, FinishAlertComesASecondAfterTheSound) {
    finish->GetGameObject().SetActive(true);
    finish->UpdateUI(IngameController::GameState::FinishLose);
    // 27 frames of 1/30 s make 0.9 s, still short of the delay; 5 more make about 1.07 s, just
    // past it. The margins keep rounding of the frame time from deciding the result.
    Frames(27, 1.0 / 30);
    EXPECT_FALSE(finish->GameOverAlert->ActiveSelf());
    Frames(5, 1.0 / 30);
    EXPECT_TRUE(finish->GameOverAlert->ActiveSelf());
    EXPECT_FALSE(finish->WinAlert->ActiveSelf());
}

// ---- spectating ----------------------------------------------------------------------------------

// MessagePack of a text key.
std::vector<std::uint8_t> Key(const std::string& s) {
    std::vector<std::uint8_t> out;
    out.reserve(s.size() + 1);
    // The short string form holds the length in the low five bits, so it fits texts up to 31
    // bytes. "Rank" becomes A4 52 61 6E 6B; the 16 letters of "UsedCapsuleCount" give B0.
    out.push_back(static_cast<std::uint8_t>(0xA0 | s.size()));
    for (char c : s) out.push_back(static_cast<std::uint8_t>(c));
    return out;
}

class Spectating : public PhasePanels {
protected:
    Spectating() {
        TarvelManager::SetClientFactory([this]() -> std::unique_ptr<room::IRoomClient> { return service.CreateClient(); });
        service.OpenRoom("match-1", 0);
        session->Basic->Token = "tok";
        // Subscribed before any join, so no early event is missed. The received value is encoded
        // again to get bytes to compare, and other event codes are ignored.
        TarvelManager::Instance()->OnRawEventReceived.Subscribe([this](std::uint8_t code, std::int32_t, const room::Value& data) {
            if (code == 6 || code == 7) {
                room::Bytes bytes;
                room::Encode(data, bytes);
                raw.push_back({code, bytes});
            }
        });
        match = MatchManager::Instance();
    }
    void Join() {
        auto join = TarvelManager::Instance()->Join("match-1");
        // The join finishes only as steps are run, so it is pumped for at most 300 steps. The
        // result is read only once it is ready.
        for (int i = 0; i < 300 && !join.IsReady(); ++i) Steps(1);
        ASSERT_TRUE(join.IsReady() && join.GetResult());
    }
    void Exit() {
        spectating->GetGameObject().SetActive(true);
        // The panel gets a step after activation before the click; the five steps after it give
        // the events time to come back through the room.
        Steps(1);
        spectating->ExitButton->onClick.Invoke();
        for (int i = 0; i < 5; ++i) Steps(1);
    }
    struct Raw {
        std::uint8_t code;
        room::Bytes bytes;
    };
    // Kept in order of arrival: the tests expect the statistics at index 0 and the leave event at
    // index 1.
    std::vector<Raw> raw;
    MatchManager* match = nullptr;
};

TEST_F(Spectating, ExitSendsStatisticsAndLeaveByteForByte) {
    Join();
    StartPlaying();
    Sim::Player& me = *Frame().TryGet<Sim::Player>(Entity(0));
    me.KillCount = 3;
    me.TotalDamage = 1200;
    // The damage values are picked by size: 1200 needs two bytes and 70000, above 65535, needs
    // four, so both wider integer forms are covered.
    me.TotalTakeDamage = 70000;
    me.TotalGetHealKit = 2;
    me.UsedHealkitCount = 1;
    me.BugerCount = 4;
    me.RobotPowerCount[0] = 1;
    me.RobotPowerCount[2] = 2;
    me.ShieldCount[1] = 1;
    SetRank(1, 2);
    Exit();
    ASSERT_EQ(raw.size(), 2u);
    // 0x8B is 0x80 plus 11, a map of eleven entries. The entries must follow in the order sent,
    // since the bytes are compared as one run.
    std::vector<std::uint8_t> six{0x8B};
    auto add = [&six](const std::string& key, std::vector<std::uint8_t> value) {
        for (std::uint8_t b : Key(key)) six.push_back(b);
        for (std::uint8_t b : value) six.push_back(b);
    };
    add("Rank", {0x02});
    add("Team", {0x01});
    add("PlayerUID", {0x0A});
    add("KillCount", {0x03});
    add("TotalDamage", {0xCD, 0x04, 0xB0});
    // 70000 is 0x00011170, written high byte first after the CE marker; likewise 1200 is 0x04B0
    // after CD.
    add("TotalTakeDamage", {0xCE, 0x00, 0x01, 0x11, 0x70});
    // The wire keys differ from the field names: TotalGetHealKit goes out as TotalGetCapsule and
    // UsedHealkitCount as UsedCapsuleCount.
    add("TotalGetCapsule", {0x02});
    add("UsedCapsuleCount", {0x01});
    add("BugerCount", {0x04});
    // The per-slot counts travel as one comma-joined text; slots 0 and 2 were set, and the
    // untouched ones appear as 0.
    add("GainRobotPower", Key("1,0,2,0"));
    add("GainShield", Key("0,1,0,0"));
    EXPECT_EQ(raw[0].code, 6);
    EXPECT_EQ(raw[0].bytes, six);
    std::vector<std::uint8_t> seven{0x81};
    for (std::uint8_t b : Key("PlayerUID")) seven.push_back(b);
    seven.push_back(0x0A);
    EXPECT_EQ(raw[1].code, 7);
    EXPECT_EQ(raw[1].bytes, seven);
    EXPECT_EQ(controller->LocalGameState(), IngameController::GameState::Reward);
}

TEST_F(Spectating, WithoutOwnPlayerTheEmptyRecordGoes) {
    Join();
    StartPlaying();
    // Changed after the start, so the lookup of the own player fails at exit; both events are
    // still expected.
    session->Basic->UID = 555;  // no player of the match has it
    Exit();
    ASSERT_EQ(raw.size(), 2u);
    // Kept in a named value because the map below is only a view into it.
    const room::Value six = room::Decode(raw[0].bytes).value();
    const auto& map = *six.AsMap();
    EXPECT_EQ(map[0].first, "Rank");
    EXPECT_EQ(map[0].second.As<std::int32_t>(), 0);
    // Entries are read by position in the order of the byte test above: 1 is Team, 2 is PlayerUID,
    // 9 is GainRobotPower. PlayerUID is 0 here, not the session's 555.
    EXPECT_EQ(map[1].second.As<std::int32_t>(), -1);
    EXPECT_EQ(map[2].second.As<std::int64_t>(), 0);
    EXPECT_EQ(map[9].second.As<std::string>(), "0,0,0,0");
}

TEST_F(Spectating, NotJoinedSendsNoEventButStillLeaves) {
    StartPlaying();
    Exit();
    EXPECT_TRUE(raw.empty());
    // The move to Reward does not depend on the room, so the player is not held on the panel when
    // nothing can be sent.
    EXPECT_EQ(controller->LocalGameState(), IngameController::GameState::Reward);
}

TEST_F(Spectating, RoundBattlesHaveNoExitAndRankModeNoTargetButtons) {
    Frame().Add(Frame().Create(), Sim::RoundData{});
    StartPlaying();
    Kill(0);
    controller->SetCurrentReference(Entity(2));
    spectating->GetGameObject().SetActive(true);
    Steps(1);
    EXPECT_FALSE(spectating->ExitButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(spectating->RankingInfoPanel->ActiveSelf());
    EXPECT_TRUE(spectating->TargetChangeLeftButton->GetGameObject().ActiveSelf());
    // The panel stays active, so the buttons vanishing after one step shows that the mode is read
    // again while it runs, not only on activation.
    match->SetModeMatchCondition(4);
    Steps(1);
    EXPECT_FALSE(spectating->TargetChangeLeftButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(spectating->TargetChangeRightButton->GetGameObject().ActiveSelf());
}

TEST_F(Spectating, ZoomSetsTheCamerasForcedSize) {
    auto& camera = hub->AddComponent<IngameCamera>();
    spectating->GetGameObject().SetActive(true);
    Steps(1);
    spectating->ZoomOutButton->onClick.Invoke();
    EXPECT_EQ(camera.ForceFOV(), 14);
    // The two zoom buttons take turns: after either click only the opposite one is left to press.
    EXPECT_TRUE(spectating->ZoomInButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(spectating->ZoomOutButton->GetGameObject().ActiveSelf());
    spectating->ZoomInButton->onClick.Invoke();
    EXPECT_EQ(camera.ForceFOV(), -1);
}

}  // namespace

// ---- the new-player message bar ------------------------------------------------------------------

#include "client/Game/UI/IngameNewbieGuide.h"

namespace {

TEST_F(PhasePanels, NewbieHintWhileAnotherShowsIsDroppedAndMayComeAgain) {
    auto* guide = hud->GetComponentInChildren<IngameNewbieGuide>(true);
    ASSERT_NE(guide, nullptr);
    Steps(1);
    guide->ShowNewbieGuidMessage(guide->guideMsg_water, false);
    EXPECT_EQ(guide->CurrentMessage(), &guide->guideMsg_water);
    EXPECT_FLOAT_EQ(guide->guideMsg_water.duration, 5);
    // A second request during the first message is dropped, not queued, and leaves isInformed
    // false; that flag staying clear is what lets the hint be asked for again.
    guide->ShowNewbieGuidMessage(guide->guideMsg_bush, false);
    EXPECT_EQ(guide->CurrentMessage(), &guide->guideMsg_water);
    EXPECT_FALSE(guide->guideMsg_bush.isInformed);
    // 160 frames are about 5.33 s, just past the 5.3 s total.
    Frames(160, 1.0 / 30);  // 0.3 s fade-in, then 5 s
    EXPECT_LE(guide->guideMsg_water.lifetime, 0);
    guide->ShowNewbieGuidMessage(guide->guideMsg_bush, false);
    EXPECT_EQ(guide->CurrentMessage(), &guide->guideMsg_bush);
    EXPECT_TRUE(guide->guideMsg_bush.isInformed);
}

}  // namespace
