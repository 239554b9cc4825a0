// Mission condition entries (the vocabulary, unit conditions, the ranked-only names, bad entries
// left out and logged) and the mission slot (gauges, looks by state and matchmaking, the claim,
// the go action, an invalid mission).
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/AchievementCondition.h"
#include "client/Lobby/MissionSlot.h"
#include "client/System/Managers/MatchManager.h"
#include "client/User/PilotStructure.h"
#include "client/User/UnitData.h"
#include "platform/engine/Resources.h"
#include "protocol/C2G/Mission.h"
#include "protocol/C2G/Profile.h"
#include "tables/EventTables.h"
#include "tables/MissionTables.h"
#include "tables/RankTables.h"
#include "tables/UnitTables.h"

namespace lobbytest {
namespace {

// Loads small mission tables, looks up the conditions parsed from their entry strings, and then
// shows the same missions in a slot that claims rewards or leads to play. MissionTest fills the
// tables and clears the parsed conditions around each test; MissionSlotTest adds the slot prefab
// and a second page. The parsed conditions, the page history and the claim hook are process-wide,
// so tests reset what they set. The last test runs against the fake server and must connect and
// load the lobby before it makes its slot.
MissionTableRow MissionRow(int id, const char* condition, int unit = 0, const char* icon = "Common", int amount = 5) {
    MissionTableRow r;
    r.Id = id;
    r.ConditionEnumString = condition;
    r.Unit = unit;
    r.MissionIcon = icon;
    r.ItemAmount = amount;
    return r;
}

class MissionTest : public LobbyTest {
protected:
    MissionTest() {
        // Unit names "name<id>" (the name keys a unit condition shows).
        std::vector<PilotTableRow> pilots(Tables::Pilot()->Rows().begin(), Tables::Pilot()->Rows().end());
        // Gives each unit a predictable name, so an expected parameter such as name204 can be
        // worked out from the id in the entry.
        for (auto& r : pilots) r.Name = "name" + std::to_string(r.UnitId);
        usertest::Load<PilotTable>(pilots);
        std::vector<RobotTableRow> robots(Tables::Robot()->Rows().begin(), Tables::Robot()->Rows().end());
        for (auto& r : robots) r.Name = "name" + std::to_string(r.UnitId);
        usertest::Load<RobotTable>(robots);
        // Rows 1 to 4 and 14 are well-formed, 5 to 8 cover repeated, combined and misplaced
        // entries, and 9 to 13 are to be left out. The ids matter: the slot tests below pick their
        // missions by them.
        usertest::Load<MissionTable>({
            MissionRow(1, "3/UseUnit_Kill/1/204/5"),  // 204 is a robot
            MissionRow(2, "1/UseUnit_GetShield/2/204/300/7"),
            MissionRow(3, "1/Kill_ABattle/10"),
            MissionRow(4, " 2 / Play / 3 "),
            MissionRow(5, "1/Jump/4"),
            MissionRow(6, "1/Play/2,1/Kill/6"),  // two entries
            MissionRow(7, "1/Jump/4"),           // the same entry again
            MissionRow(8, "1/KillRank/9"),       // ranked name outside the ranked table
            MissionRow(9, "1/UseUnit_Play/1/9999/3"),  // invalid unit
            MissionRow(10, "x/Play/3"),                // first field not a number
            MissionRow(11, "Play"),                    // one field
            MissionRow(12, "1/Play"),                  // count missing
            MissionRow(13, "1/UseUnit_Play/1/101"),    // count missing
            MissionRow(14, "1/UseUnit_Play/1/101/3", 101, "Pilot101"),
        });
        RankWeeklyMissionTableRow weekly;
        weekly.Id = 1;
        // One ranked name and one ordinary name in the ranked table: KillRank takes its count of
        // 12 here, while Kill falls back to a target of 1.
        weekly.ConditionEnumString = "1/KillRank/12,1/Kill/8";
        usertest::Load<RankWeeklyMissionTable>({weekly});
        // Comes after the tables are loaded, so that the next lookup works from these rows and not
        // from conditions kept from an earlier test.
        AchievementCondition::Clear();
    }
    ~MissionTest() override { AchievementCondition::Clear(); }
};

TEST_F(MissionTest, ConditionEntries) {
    // Opened before the first lookup that follows the clearing, so messages logged while the
    // entries are read are captured.
    rk::LogCapture log(rk::LogLevel::Warning);
    // In 3/UseUnit_Kill/1/204/5 the parts after the name are the parameters 1, 204 and 5: 204 is
    // replaced by the unit's name and the last part is the target. With 2/204/300/7 the target is
    // still the last part, 7, and 300 stays a parameter. An entry without a unit has unit id -1.
    // Jump is not a known name, so its target is 1 although the text says 4.
    struct Case {
        const char* entry;
        const char* id;
        int unitType, unitId, target;
        bool binary;
        std::vector<std::string> parameters;
    } cases[] = {
        {"3/UseUnit_Kill/1/204/5", "UseUnit_Kill", 1, 204, 5, false, {"1", "name204", "5"}},
        {"1/UseUnit_GetShield/2/204/300/7", "UseUnit_GetShield", 2, 204, 7, false, {"2", "name204", "300", "7"}},
        {"1/Kill_ABattle/10", "Kill_ABattle", 0, -1, 10, true, {"10"}},
        {" 2 / Play / 3 ", "Play", 0, -1, 3, false, {" 3 "}},
        {"1/Jump/4", "Jump", 0, -1, 1, false, {"4"}},
        {"1/Play/2", "Play", 0, -1, 2, false, {"2"}},
        {"1/Kill/6", "Kill", 0, -1, 6, false, {"6"}},
        {"1/KillRank/9", "KillRank", 0, -1, 1, false, {"9"}},  // defaults outside the ranked table
        {"1/KillRank/12", "KillRank", 0, -1, 12, false, {"12"}},
        {"1/Kill/8", "Kill", 0, -1, 1, false, {"8"}},  // the ranked table reads only its names
        {"1/UseUnit_Play/1/101/3", "UseUnit_Play", 1, 101, 3, false, {"1", "name101", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const AchievementCondition* condition = nullptr;
        ASSERT_TRUE(AchievementCondition::TryGet(c.entry, condition));
        EXPECT_EQ(condition->Id, c.id);
        EXPECT_EQ(condition->UnitType, c.unitType);
        EXPECT_EQ(condition->UnitId, c.unitId);
        EXPECT_EQ(condition->TargetCount, c.target);
        EXPECT_EQ(condition->IsBinaryType, c.binary);
        EXPECT_EQ(condition->parameters, c.parameters);
    }
    // Lookup uses the exact text of a single entry: a comma-joined pair is not a key, and neither
    // is 2/Play/3, because the table writes it with spaces. The rest are malformed or name an
    // invalid unit.
    for (const char* missing : {"1/Play/2,1/Kill/6", "2/Play/3", "1/UseUnit_Play/1/9999/3", "x/Play/3", "Play", "1/Play",
                                "1/UseUnit_Play/1/101"})
        EXPECT_EQ(AchievementCondition::Find(missing), nullptr) << missing;
    EXPECT_TRUE(log.Contains("유닛 아이디 '9999'는 유효하지 않습니다."));
    EXPECT_TRUE(log.Contains("\"x/Play/3\""));
    EXPECT_TRUE(log.Contains("\"1/UseUnit_Play/1/101\""));
}

TEST_F(MissionTest, DescriptionReplacesTextKeys) {
    ConditionTableRow kill;
    kill.ConditionID = "UseUnit_Kill";
    kill.ConditionDesc = "Desc_UseUnit_Kill";
    usertest::Load<ConditionTable>({kill});
    usertest::LoadTexts({{"Desc_UseUnit_Kill", "Defeat {2} foes with {1}"}, {"name204", "Crusher"}});
    // The placeholders count from zero over the parameters 1, name204 and 5, so {2} is 5 and {1}
    // is name204, which is itself a text key and becomes Crusher.
    EXPECT_EQ(MissionSlot::GetDescriptionFromMissionRow(*(*Tables::Mission())[1]), "Defeat 5 foes with Crusher");
    rk::LogCapture log(rk::LogLevel::Warning);
    EXPECT_EQ(MissionSlot::GetDescriptionFromMissionRow(*(*Tables::Mission())[3]), "");  // no Condition row
    EXPECT_TRUE(log.Contains("Kill_ABattle"));
}

// An empty page whose one purpose is to lie above the lobby in the page history, so that returning
// from it can be observed.
class MissionTestPage final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Screen/MissionTestPage";
};

class MissionSlotTest : public MissionTest {
protected:
    MissionSlotTest() {
        static const bool registered = [] {
            RegisterMissionSlot();
            // The prefab and the page share one path, so opening the page by that path builds this
            // minimal object. Done once per process, like the other registrations.
            engine::RegisterPrefab(MissionTestPage::ResourcePath, [](engine::GameObject& root) {
                root.MakeRect();
                root.AddComponent<MissionTestPage>();
            });
            LobbyPages::RegisterScreen<MissionTestPage>();
            return true;
        }();
        (void)registered;
        usertest::LoadTexts({{"Toast_RakmoorChanged", "Pilot changed"}, {"Toast_MissionCompleted", "Done already"}});
    }
    // A slot in the active scene (made after a scene load, which would destroy it).
    void MakeSlot() {
        engine::GameObject* prefab = eng.GetResources().LoadPrefab(MissionSlot::ResourcePath);
        slot = eng.Instantiate(*prefab).GetComponent<MissionSlot>();
    }
    // The mission id is 7000 plus the table id, so the two cannot be confused: a claim for row 1
    // must send 7001.
    static MissionInfo Mission(int master, MissionState state, int count, bool seen = true) {
        MissionInfo m;
        m.missionID = 7000 + master;
        m.missionMasterID = master;
        m.state = state;
        m.currentCount = count;
        m.isShow = seen;
        return m;
    }
    static bool Active(const engine::Ref<engine::GameObject>& go) { return go->ActiveSelf(); }
    MissionSlot* slot = nullptr;
};

TEST_F(MissionSlotTest, GaugesAndLooksByStateAndMatchmaking) {
    using S = MissionState;
    using M = MatchManager::StateType;
    // Row 3 is binary with a target of 10, so a count of 1 shows as 10/10 and not 1/10. A running
    // search disables a mission in progress but not one whose reward is waiting. The new mark
    // appears just for progress, although all four missions are passed as unseen.
    struct Case {
        int master;
        S state;
        int count;
        const char* gauge;
        M match;
        bool normal, claim, check, fresh;
    } cases[] = {
        {3, S::Progress, 1, "10/10", M::None, true, true, false, true},  // binary: 1 means done
        {3, S::Progress, 0, "0/10", M::Finding, false, true, false, true},
        {1, S::RewardWait, 5, "5/5", M::Finding, true, true, false, false},  // stays claimable
        {1, S::Complete, 5, "5/5", M::None, false, false, true, false},
    };
    MakeSlot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        slot->SetData(Mission(c.master, c.state, c.count, false));
        // The match state is applied after the data, since the look depends on both the mission's
        // own state and the search.
        slot->UpdateByMatchState(c.match);
        EXPECT_EQ(slot->GaugeBar->GaugeText->GetText(), c.gauge);
        // Both looks carry a gauge and must hold the same text, whichever of them is visible.
        EXPECT_EQ(slot->GaugeBarDisabled->GaugeText->GetText(), c.gauge);
        EXPECT_EQ(slot->GaugeBar->SubText->GetText(), "5");  // the reward count
        EXPECT_EQ(Active(slot->Content_Normal), c.normal);
        EXPECT_EQ(Active(slot->Content_Disabled), !c.normal);
        EXPECT_EQ(slot->ReceiveRewardButton->GetGameObject().ActiveSelf(), c.claim);
        EXPECT_EQ(Active(slot->NoticeCheck), c.check);
        EXPECT_EQ(Active(slot->NoticeNew), c.fresh);
    }
    // An invalid mission: disabled look, no text, logged; a tap sends nothing.
    rk::LogCapture log(rk::LogLevel::Warning);
    // Mission 9 has a row but names an invalid unit, so it has no usable condition; 404 below has
    // no row at all. Both have to be survivable for the slot.
    slot->SetData(Mission(9, S::RewardWait, 1));
    EXPECT_TRUE(log.Contains("Given MissionKey '9' is invalid. May not valid Mission Type or UnitID"));
    EXPECT_FALSE(Active(slot->Content_Normal));
    EXPECT_TRUE(Active(slot->Content_Disabled));
    EXPECT_EQ(slot->DescriptionText->GetText(), "");
    slot->SetData(Mission(404, S::Progress, 1));  // no row
    EXPECT_FALSE(slot->HasCondition());
}

TEST_F(MissionSlotTest, ClaimAndGoReachTheServer) {
    Connect();
    // The lobby comes first: the slot lives in the active scene, and the screen gives the page
    // history its position 0.
    ASSERT_NE(LoadLobby(), nullptr);
    MakeSlot();
    // Claim: an error changes nothing; success completes the slot and runs the screen's redraw.
    int redraws = 0;
    // The hook is static and the lambda refers to a local counter, so it is emptied again further
    // down, before the counter goes out of scope.
    MissionSlot::OnMissionClaimed() = [&redraws] { ++redraws; };
    C2G::CompleteMissionRes failed;
    failed.errorCode = MsgErrorCode::InvalidErrorCode;
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::CompleteMissionReq>(), failed);
    slot->SetData(Mission(1, MissionState::RewardWait, 5));
    {
        rk::LogCapture log(rk::LogLevel::Error);
        slot->ReceiveRewardButton->onClick.Invoke();
        // The logged error is the sign that the failed reply has been handled; checking the state
        // any earlier would prove nothing.
        ASSERT_TRUE(StepUntil([&] { return log.Contains("Network Error: "); }));
    }
    EXPECT_EQ(slot->Mission().state, MissionState::RewardWait);
    C2G::CompleteMissionRes ok;
    // Replaces the failing answer for the same request type, so a second tap on the unchanged slot
    // can succeed.
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::CompleteMissionReq>(), ok);
    slot->ReceiveRewardButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return redraws == 1; }));
    EXPECT_EQ(slot->Mission().state, MissionState::Complete);
    // The failed attempt also reached the server, so two requests are expected and index 1 is the
    // successful one.
    ASSERT_EQ(Received<C2G::CompleteMissionReq>().size(), 2u);
    EXPECT_EQ(Received<C2G::CompleteMissionReq>()[1].missionID, 7001);
    slot->DisabledButton->onClick.Invoke();
    EXPECT_EQ(Toast(), "Done already");
    MissionSlot::OnMissionClaimed() = nullptr;

    // Go: selects the mission's pilot, toasts and returns to the lobby from a page above it.
    session->Pilot->Entries.push_back(PilotData(101));
    ASSERT_TRUE(LobbyPages::OpenScreen(MissionTestPage::ResourcePath));
    Frames(2);
    // The lobby is at position 0 and the test page at 1; the go action has to bring this back to
    // 0.
    ASSERT_EQ(UIController::CurrentPos, 1);
    server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::SelectPilotReq>(), C2G::SelectPilotRes{});
    // Mission 14 names unit 101. In the progress state the same button selects that pilot, where
    // in the waiting state it claimed the reward.
    slot->SetData(Mission(14, MissionState::Progress, 1));
    slot->ReceiveRewardButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Toast() == "Pilot changed"; }));
    ASSERT_EQ(Received<C2G::SelectPilotReq>().size(), 1u);
    EXPECT_EQ(Received<C2G::SelectPilotReq>()[0].pilotMasterID, 101);
    EXPECT_EQ(session->Pilot->SelectedID, 101);
    EXPECT_EQ(UIController::CurrentPos, 0);

    // The result screen's slots have no claim action.
    slot->SetData(Mission(1, MissionState::RewardWait, 5));
    slot->SetEnableRewardEvent(false);
    slot->ReceiveRewardButton->onClick.Invoke();
    // Gives a request time to go out if one had been made; the count must stay at the two claims
    // sent earlier.
    Frames(3);
    EXPECT_EQ(Received<C2G::CompleteMissionReq>().size(), 2u);
}

}  // namespace
}  // namespace lobbytest
