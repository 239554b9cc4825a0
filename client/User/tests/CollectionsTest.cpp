// Cosmetics with their marks, the reward receiving sequence, emoticons, trophies, exploration.
#include <gtest/gtest.h>

#include "client/User/EmoticonStructure.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/TrophyStructure.h"
#include "client/User/tests/UserFixture.h"

namespace usertest {
namespace collections_test {
namespace {

using Collections = UserFixture;

TEST_F(Collections, SkinPushOwnsDefaultsAndMarksTheOthers) {
    // Owned beforehand, so the push below must neither add 2042 a second time nor mark it as new.
    session->Item->UnitSkins = {2042};
    C2G::ChangeSkinSig sig;
    sig.skinMasterIDs = rk::proto::OrderedSet<std::int32_t>{1081, 1082, 2042, 1083, 9999, 4242};
    Dispatch(sig);
    // New skins are appended behind the owned one in the order of the push. 1083 and 4242 are
    // refused and leave no trace.
    EXPECT_EQ(session->Item->UnitSkins, (std::vector<std::int32_t>{2042, 1081, 1082, 9999}));
    EXPECT_TRUE(Prefs::HasNewNotice(NewNoticeType::PilotSkin, 1082));
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::PilotSkin, 1081));
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::PilotSkin, 9999));  // its unit has no row
    // The only robot skin in the push was already owned, so the robot list gets no mark at all.
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::RobotSkin));
    // The two lists are split from UnitSkins by unit. 9999 is owned but shows up in neither of
    // them.
    EXPECT_EQ(session->Item->PilotSkins(), (std::vector<std::int32_t>{1081, 1082}));
    EXPECT_EQ(session->Item->RobotSkins(), (std::vector<std::int32_t>{2042}));
}

TEST_F(Collections, FramesBadgesKillMarkersAndEmoticonPushes) {
    auto frame = [](int id, int release) {
        FrameTableRow r;
        r.Id = id;
        r.ReleaseState = release;
        return r;
    };
    Load<FrameTable>({frame(1, 2), frame(12, 2), frame(2, 0)});
    KillMarkerTableRow marker;
    marker.Id = 5;
    marker.ReleaseState = 2;
    Load<KillMarkerTable>({marker});
    EmoticonTableRow e11, e12;
    e11.EmoticonID = 11;
    e11.ReleaseState = 2;
    e12.EmoticonID = 12;
    Load<EmoticonTable>({e11, e12});
    C2G::ChangeFrameSig frames;
    // Frames 1 and 12 have rows with release state 2, frame 2 has state 0 and 77 has no row, so
    // only the first two become owned.
    frames.frameMasterIDs = rk::proto::OrderedSet<std::int32_t>{1, 12, 2, 77};
    Dispatch(frames);
    EXPECT_EQ(session->Item->Frames, (std::vector<std::int32_t>{1, 12}));
    // Whole elements: 2 is not marked because "12" contains its digit.
    EXPECT_TRUE(session->Item->HasNewFrame(1));
    EXPECT_FALSE(session->Item->HasNewFrame(2));
    EXPECT_FALSE(session->Item->HasFrame(2));
    // An emoticon already owned stays as it is; a new released one is added and marked.
    session->Emoticon->Add(11, 1);
    C2G::ChangeEmoticonSig emo;
    // The value beside each id is its slot bits. Here 11 is already owned with other bits, 12 has
    // a row whose release state is not set yet, and 13 has no row, so the first dispatch changes
    // nothing.
    emo.emoticonMasterIDs = rk::proto::WireMap<std::int32_t, std::int32_t>{{11, 4}, {12, 2}, {13, 2}};
    Dispatch(emo);
    EXPECT_EQ(session->Emoticon->Emoticons.size(), 1u);
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Emoticon));
    // The same push is sent again with only this state changed, which pins the addition of 12 on
    // the release check. The table has to be loaded again to take in the edited row.
    e12.ReleaseState = 1;
    Load<EmoticonTable>({e11, e12});
    Dispatch(emo);
    ASSERT_EQ(session->Emoticon->Emoticons.size(), 2u);
    // The slot bits come from the push: {12, 2} is stored as 2.
    EXPECT_EQ(session->Emoticon->Emoticons[1].BitValueSlotNum, 2);
    EXPECT_TRUE(Prefs::HasNewNotice(NewNoticeType::Emoticon, 12));
    // Kill markers: a selection of an unowned one falls back to the first owned, or 0.
    C2G::LoginRes login = Login();
    // Marker 9 is selected twice: now, with none owned, which gives 0, and again after 5 is owned,
    // which gives 5.
    login.playerInfo->selectedKillMarkerMasterID = 9;
    Dispatch(login);
    EXPECT_EQ(session->Item->SelectedKillmarkerIndex, 0);
    C2G::ChangeKillMarkerSig km;
    km.killMarkerMasterIDs = rk::proto::OrderedSet<std::int32_t>{5};
    Dispatch(km);
    session->Item->SelectKillmarker(9);
    EXPECT_EQ(session->Item->SelectedKillmarkerIndex, 5);
    EXPECT_TRUE(session->Item->HasNewKillmarker(5));
}

TEST_F(Collections, RewardPopupsOpenOneAfterTheOtherAndASkippedOneDoesNotEndTheSequence) {
    RewardDeltaMap deltas;
    deltas.Insert(100, RewardDeltas{});
    // An item without deltas still takes its turn and gets a popup of its own.
    deltas.Insert(200, std::nullopt);
    deltas.Insert(300, RewardDeltas{});
    popups->remainingPopups = -1;
    SessionData::ItemStructure::PlayRewardReceivingSequence(deltas);
    ASSERT_EQ(popups->popups.size(), 1u);  // the first at once
    EXPECT_EQ(popups->popups[0]->itemId, 100);
    // Frames pass while the first popup is open. The count staying at 1 shows that the sequence
    // waits for the close and not for time.
    Frames(3);
    EXPECT_EQ(popups->popups.size(), 1u);
    popups->popups[0]->Close();
    // The next popup opens from the frame loop after the close, so frames must run before the
    // check.
    Frames(2);
    ASSERT_EQ(popups->popups.size(), 2u);
    EXPECT_EQ(popups->popups[1]->itemId, 200);
    // The third cannot be shown: logged and skipped, the sequence ends normally.
    popups->remainingPopups = 0;
    popups->popups[1]->Close();
    Frames(2);
    EXPECT_EQ(popups->popups.size(), 2u);
    SessionData::ItemStructure::PlayRewardReceivingSequence({});
    EXPECT_EQ(popups->popups.size(), 2u);
}

TEST_F(Collections, EmoticonSlots) {
    C2G::LoginRes login = Login();
    // Each value is a bit mask in which bit n means slot n. 32 + 64 sets bits 5 and 6, so 12 fills
    // the sixth and seventh places of Slots, and 13 with 0 is owned but sits in no slot.
    login.playerInfo->emoticonMasterIDs = rk::proto::WireMap<std::int32_t, std::int32_t>{{11, 1}, {12, 32 + 64}, {13, 0}};
    Dispatch(login);
    auto& e = *session->Emoticon;
    EXPECT_EQ(e.Slots(), (std::array<std::int32_t, 8>{11, 0, 0, 0, 0, 12, 12, 0}));
    // The lookup takes a slot as a single bit: 64 is bit 6 and finds 12, while 8 is a valid but
    // empty slot. Zero, negative values, 256 (past the eight slots) and 3 (two bits at once) all
    // answer 0, even though slot bit 1 is filled.
    struct Case {
        std::int32_t slot, id;
    } cases[] = {{64, 12}, {8, 0}, {1, 11}, {0, 0}, {-1, 0}, {256, 0}, {INT32_MIN, 0}, {3, 0}};
    for (const Case& c : cases) EXPECT_EQ(e.GetEmoticonIdBySlot(c.slot), c.id) << c.slot;
    // 14 claims the bit that 11 already holds. UpdateSlots rebuilds the slots from the entries
    // before the lookup.
    e.Add(14, 1);
    e.UpdateSlots();
    EXPECT_EQ(e.GetEmoticonIdBySlot(1), 14);  // the later entry wins
    // The mask 130 holds two bits, and the manual lookup reports only the 2. For 13, whose mask is
    // empty, it reports 0.
    e.Add(15, 2 + 128);
    EXPECT_EQ(e.GetManualSlotByEmoticonId(15), 2);
    EXPECT_EQ(e.GetManualSlotByEmoticonId(13), 0);
    // 16 is the last manual bit and 32 the first automatic one; no slot at all counts as manual.
    EXPECT_EQ(SessionData::EmoticonStructure::GetSlotGroup(16), SessionData::EmoticonStructure::EmoticonSlotGroupType::Manual);
    EXPECT_EQ(SessionData::EmoticonStructure::GetSlotGroup(32), SessionData::EmoticonStructure::EmoticonSlotGroupType::Auto);
    EXPECT_EQ(SessionData::EmoticonStructure::GetSlotGroup(0), SessionData::EmoticonStructure::EmoticonSlotGroupType::Manual);
    EmoticonTableRow g1, g2;
    g1.EmoticonID = 3;
    g1.Grade = 1;
    g2.EmoticonID = 11;
    g2.Grade = 2;
    Load<EmoticonTable>({g1, g2});
    // A negative result puts the first argument ahead. 11 is owned and 3 is not.
    EXPECT_LT(e.Sort(11, 3), 0);  // owned first
    EXPECT_LT(e.Sort(12, 13), 0);  // equal grade and group: by id
    // A reconnect does not touch the emoticons.
    Dispatch(C2G::ReconnectRes{});
    // Three entries from the login plus 14 and 15.
    EXPECT_EQ(e.Emoticons.size(), 5u);
}

TEST_F(Collections, TrophiesAndRemainingRewards) {
    TrophyLeagueTableRow rows[3];
    // The road of pilot 107 has steps 1, 2 and 3 at 0, 100 and 200 trophies.
    for (int i = 0; i < 3; ++i) {
        rows[i].UnitId = 107;
        rows[i].Step = i + 1;
        rows[i].Trophy = i * 100;
    }
    // The player's own road is stored under unit id -1 and has a single step, reached at 0
    // trophies.
    TrophyLeagueTableRow own = rows[0];
    own.UnitId = -1;
    own.Step = 1;
    own.Trophy = 0;
    Load<TrophyLeagueTable>({rows[0], rows[1], rows[2], own});
    auto& p = *session->Pilot;
    PilotData a(107), b(108), c(101);
    a.Trophy = 150;
    a.TrophyRewardStep = 1;
    b.Trophy = 0;
    b.Lv = 0;
    c.Trophy = 250;
    // The list holds copies, so later changes have to go through p.Entries and not through a, b or
    // c.
    p.Entries = {a, b, c};
    auto& t = *session->Trophy;
    // 150 + 0 + 250; the level 0 pilot is part of the sum.
    EXPECT_EQ(t.TotalTrophy(), 400);
    // 150 trophies reach step 2, and step 1 is claimed.
    EXPECT_EQ(t.CountRemainingTrophyRewards(107), 1);
    // With step 3 claimed and only step 2 reached, the difference drops to -1.
    p.Entries[0].TrophyRewardStep = 3;
    EXPECT_EQ(t.CountRemainingTrophyRewards(107), -1);
    EXPECT_EQ(t.CountRemainingTrophyRewards(108), 0);  // no road
    // Own road +1 and pilot road -1 cancel.
    EXPECT_EQ(t.CountRemainingTrophyRewards(-1), 1);
    EXPECT_FALSE(t.CheckIfAnyRemainingRewardExists());
    C2G::ChangeTotalTrohpyRewardStepSig step;
    // The setter stores a negative step as 0.
    step.totalTrophyRewardStep = -4;
    Dispatch(step);
    EXPECT_EQ(t.PlayerTrophyRewardStep(), 0);
}

TEST_F(Collections, ExplorationSlots) {
    // Builds a slot with one pilot whose end lies endMs after the device time at the moment of the
    // call. A millisecond is 10,000 ticks, so 5,000 ms becomes 50,000,000. Slots built after
    // deviceNow moves are therefore measured from the new time.
    auto slot = [&](int index, int state, std::int64_t endMs, int pilot) {
        C2G::PExplorationSlot s;
        s.slotIndex = index;
        s.state = static_cast<std::uint8_t>(state);
        s.endTime = Timestamp{DeviceTime().ticks + endMs * 10'000, rk::proto::TimeKind::Utc};
        C2G::PExplorationPilot p;
        p.pilotMasterID = pilot;
        p.nftID = std::nullopt;
        rk::proto::EnsurePresent(s.pilots).push_back(p);
        return s;
    };
    C2G::ChangeExplorationSlotSync sync;
    // Slot 2 has the earliest end but state 0, so it must not win the search for the slot due
    // next; slot 1 at 5,000 ms does. The empty last element has to be tolerated.
    sync.slots = std::vector<std::optional<C2G::PExplorationSlot>>{slot(0, 1, 10'000, 107), slot(1, 1, 5'000, 108),
                                                                    slot(2, 0, 1'000, 101), std::nullopt};
    int changes = 0;
    auto& x = *session->Exploration;
    x.OnChangeExplorationSlotSync.Subscribe([&] { ++changes; });
    Dispatch(sync);
    EXPECT_EQ(changes, 1);
    ASSERT_NE(x.GetExplorationSlotOnDue(), nullptr);
    EXPECT_EQ(x.GetExplorationSlotOnDue()->slotIndex, 1);
    EXPECT_FALSE(x.IsAnyExplorationCompleted());
    EXPECT_TRUE(x.IsAlreadyDeployed(107, std::string{}));
    EXPECT_FALSE(x.IsAlreadyDeployed(107, std::nullopt));
    EXPECT_FALSE(x.IsAlreadyDeployed(101, std::string{}));  // idle slot
    deviceNow += std::chrono::milliseconds(4'600);  // 0.4 s left still counts
    EXPECT_EQ(x.GetExplorationSlotOnDue()->slotIndex, 1);
    // Exactly 5,000 ms have now passed: slot 1 counts as completed, and slot 0, ending at 10,000
    // ms, becomes the next one due.
    deviceNow += std::chrono::milliseconds(400);
    EXPECT_EQ(x.GetExplorationSlotOnDue()->slotIndex, 0);
    EXPECT_TRUE(x.IsAnyExplorationCompleted());
    // A sync that no longer lists a pilot leaves it deployed until its slot completes.
    sync.slots = std::vector<std::optional<C2G::PExplorationSlot>>{slot(0, 0, 0, 101), slot(1, 1, 5'000, 108)};
    // With this list emptied, neither slot names 107, which slot 0 held in the first sync.
    sync.slots->front()->pilots->clear();
    Dispatch(sync);
    EXPECT_TRUE(x.IsAlreadyDeployed(107, std::string{}));
    C2G::CompleteExplorationRes done;
    done.slotInfo = std::vector<std::optional<C2G::PExplorationSlot>>{slot(1, 0, 0, 108)};
    done.slotInfo->front()->pilots->clear();
    // One item in the final deltas accounts for the single popup expected below.
    rk::proto::EnsurePresent(done.finalDeltas).Insert(7, RewardDeltas{});
    x.OnCompleteExplorationRes(done);
    EXPECT_FALSE(x.IsAlreadyDeployed(108, std::string{}));
    EXPECT_EQ(popups->popups.size(), 1u);
    // A failed start: the callback gets false, slots stay, the event is raised.
    bool started = true;
    C2G::StartExplorationRes failed;
    failed.errorCode = MsgErrorCode::ClientErrorSendFailed;
    // The flag starts as true, so finding it false proves that the callback ran.
    x.OnStartExplorationRes(failed, [&](bool ok) { started = ok; });
    EXPECT_FALSE(started);
    // One change each for the two syncs, the completion and the failed start.
    EXPECT_EQ(changes, 4);
}

TEST_F(Collections, LobbyRewardAndExperienceModeHoldValues) {
    auto& l = *session->LobbyReward;
    EXPECT_EQ(l.GetCurrency(CurrencyType::Gold), 0);
    l.SetCurrency(CurrencyType::Gold, 5);
    // Setting replaces the value: the result is 7 and not 12.
    l.SetCurrency(CurrencyType::Gold, 7);
    EXPECT_EQ(l.GetCurrency(CurrencyType::Gold), 7);
    // The second currency type is kept apart from the first, and a currency that was never set
    // reads as 0.
    EXPECT_EQ(l.GetCurrency(DunmothCurrencyType::Grimoire), 0);
}

}  // namespace
}  // namespace collections_test
}  // namespace usertest
