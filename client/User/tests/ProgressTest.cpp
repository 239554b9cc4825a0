// Events, event missions, missions, the battle pass and the ranked game: table rows built here,
// messages injected.
#include <gtest/gtest.h>

#include "client/User/BattlePassStructure.h"
#include "client/User/EventStructure.h"
#include "client/User/MissionStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/StoredSettings.h"
#include "tables/MissionTables.h"
#include "tables/RankTables.h"

namespace usertest {
namespace progress_test {
namespace {

using Type = SessionData::EventStructure::EventRewardGetType;

// Builds a schedule row with just its ID and type; the other columns keep their defaults.
EventScheduleTableRow Schedule(int id, EventType type) {
    EventScheduleTableRow r;
    r.Id = id;
    r.EventType = type;
    return r;
}
EventDataTableRow Step(int group, int step) {
    EventDataTableRow r;
    // Gives unique IDs as long as steps stay below 100: step 3 of group 2 becomes 203.
    r.Id = group * 100 + step;
    r.Group = group;
    r.Step = step;
    return r;
}
RakmEvent Record(int id, int progress, int claimed) {
    RakmEvent e;
    e.eventMasterID = id;
    e.eventProgress = progress;
    // The claimed value is the last step already taken, while the progress is the last step
    // reached. The gap between them is what can still be claimed.
    e.eventRewardStep = claimed;
    return e;
}
// The target becomes the count needed to finish, and the value is a condition argument, such as
// the pilot ID of a mission about one pilot. The bit is the mission's place in the reward bits.
EventMissionTableRow Mission(int id, int group, int day, std::string kind, int bit, int target = 10, int value = 0) {
    EventMissionTableRow r;
    r.Id = id;
    r.Group = group;
    r.Day = day;
    r.ConditionEnum = std::move(kind);
    r.BitIndex = bit;
    r.MissionCount = target;
    r.ConditionValue1 = value;
    return r;
}
// The count is the progress so far and the maximum is the target, so a mission is finished when
// the first reaches the second.
PEventMissionActInfo Act(int event, int mission, int count, int max) {
    PEventMissionActInfo a;
    a.EventMasterId = event;
    a.EventMissionMasterId = mission;
    a.MissionCount = count;
    a.MissionMaxCount = max;
    return a;
}

// Sets up one event of each kind used here, with their steps and missions, and three pilots. The
// tests then feed in logins, pushes and replies and read the state back. Missions about pilot
// levels and trophies are counted from these pilots on the client, so changing a pilot here
// changes expected counts below.
class Events : public LobbyFixture {
protected:
    Events() {
        Load<EventScheduleTable>({Schedule(1, EventType::FirstPay), Schedule(2, EventType::NewUserAttendent),
                                  Schedule(40, EventType::ProgressEvent), Schedule(50, EventType::EventMission),
                                  Schedule(70, EventType::NftOwnership)});
        // Event 1 has two steps and event 2 has four, so claiming step 2 finishes the first but
        // not the second.
        Load<EventDataTable>({Step(1, 1), Step(1, 2), Step(2, 1), Step(2, 2), Step(2, 3), Step(2, 4)});
        ProgressEventTableRow p1, p2;
        // Step points are totals from the start of the event, not amounts per step: a count of 150
        // reaches step 1 at 100 but not step 2 at 200.
        p1.Id = 1, p1.Group = 40, p1.Step = 1, p1.StepPoint = 100;
        p2.Id = 2, p2.Group = 40, p2.Step = 2, p2.StepPoint = 200;
        Load<ProgressEventTable>({p1, p2});
        // Days 1 to 3; four missions on days 1 and 2, one counted locally.
        Load<EventMissionTable>({Mission(501, 50, 1, "Play", 0), Mission(502, 50, 1, "Kill", 1),
                                 Mission(503, 50, 2, "Total_Notoriety", 66, 500), Mission(504, 50, 2, "Play", 3),
                                 Mission(505, 50, 3, "LevelUp_All", 4), Mission(506, 50, 3, "Play", 5)});
        session->Pilot->Entries = {PilotData(5), PilotData(6), PilotData(7)};
        // The trophies add up to 120. The levels above the first add up to 2 + 0 + 1 = 3.
        session->Pilot->Entries[0].Lv = 3, session->Pilot->Entries[0].Trophy = 120;
        session->Pilot->Entries[1].Lv = 1;
        session->Pilot->Entries[2].Lv = 2;
    }
    // Initialized before the constructor body runs but after the base fixture, which provides the
    // session.
    SessionData::EventStructure& ev = *session->Event;
    C2G::LoginRes Snapshot(std::vector<RakmEvent> records, std::vector<PEventMissionMetaInfo> metas = {}) const {
        C2G::LoginRes res = Login();
        // Both lists are made present even when nothing is passed, so the login carries an empty
        // list rather than none.
        auto& list = rk::proto::EnsurePresent(res.playerInfo->events);
        for (auto& r : records) list.emplace_back(r);
        auto& m = rk::proto::EnsurePresent(res.playerInfo->eventMissionMetaInfo);
        for (auto& x : metas) m.emplace_back(x);
        return res;
    }
    PEventMissionMetaInfo Meta(int openStep, std::int64_t rewardBit = 0) const {
        PEventMissionMetaInfo meta;
        meta.EventMasterId = 50;
        meta.OpenStep = openStep;
        meta.RewardBit = rewardBit;
        auto& acts = rk::proto::EnsurePresent(meta.EventMissionActInfos);
        // Mission 503 is left out on purpose: it belongs to day 2 and is counted on the client,
        // which has to add it.
        for (int id : {501, 502, 504}) acts.emplace_back(Act(50, id, 0, 10));
        return meta;
    }
};

TEST_F(Events, RewardStepStates) {
    const RakmEvent record = Record(2, 3, 1);
    // With progress 3 and step 1 claimed, step 1 is complete and step 2 is next to take. Step 3 is
    // reached but has to wait for step 2, and step 4 is still locked.
    const std::vector<std::pair<int, Type>> cases{{1, Type::Complete}, {2, Type::Take}, {3, Type::UnLock}, {4, Type::Lock}};
    for (const auto& [step, want] : cases) EXPECT_EQ(SessionData::EventStructure::GetRewardGetType(record, step), want) << step;
}

TEST_F(Events, MarksOfTheFirstAndLaterSnapshots) {
    Dispatch(Snapshot({Record(1, 1, 0), Record(2, 3, 1)}));
    // The reward lists load at the end of the first snapshot: every collected event is seen.
    EXPECT_EQ(SessionData::EventStructure::GetMark(1), 2);
    EXPECT_EQ(SessionData::EventStructure::GetMark(2), 2);
    // Event 2 has reached step 3 and claimed step 1, so a reward is waiting.
    EXPECT_TRUE(ev.IsRewardsAvailable(2));
    EXPECT_TRUE(ev.IsFurtherRewardsLeft(1));
    // Resets the mark of event 2 so that the push below can collect it again. The mark of event 1
    // stays at 2 as the counter-example.
    SessionData::EventStructure::SetMark(2, 0);
    C2G::ChangeEventSig push;
    auto& list = rk::proto::EnsurePresent(push.events);
    list.emplace_back(Record(1, 2, 2));  // all first-payment steps claimed
    list.emplace_back(Record(2, 3, 1));
    Dispatch(push);
    EXPECT_EQ(SessionData::EventStructure::GetMark(1), 2);  // a 2 is never collected again
    // A later snapshot collects the event without marking it as seen: the mark goes from 0 to 1,
    // not to 2 as after the first.
    EXPECT_EQ(SessionData::EventStructure::GetMark(2), 1);
    EXPECT_FALSE(ev.IsFurtherRewardsLeft(1));
    EXPECT_TRUE(SessionData::EventStructure::IsAnyNewEvent());
    // Reads the stored setting itself, to pin the key under which the mark is saved.
    EXPECT_EQ(eng.Settings().GetInt("R:42:Event2"), 1);
    EXPECT_TRUE(SessionData::EventStructure::NotUseRedDot(70));
    EXPECT_FALSE(ev.IsVeryFirstAttendanceRewardAvailable());
}

TEST_F(Events, OnceRewardBitsAndProgressEvents) {
    // The index wraps at 64 bits: 70 tests bit 6 and -64 tests bit 0. Index 63 is the sign bit, so
    // the check must also work on a negative value.
    const std::vector<std::pair<std::int64_t, int>> setBits{{std::int64_t{1} << 63, 63}, {std::int64_t{1} << 6, 70}, {1, -64}};
    for (const auto& [bits, index] : setBits) {
        ev.OnceRewardBit = bits;
        EXPECT_TRUE(ev.IsCompletedOnceReward(index)) << index;
    }
    C2G::LoginRes login = Snapshot({});
    PProgressEventInfo progress;
    progress.EventScheduleMasterId = 40;
    progress.ProgressCount = 150;
    login.playerInfo->progressEventInfos = std::vector<std::optional<PProgressEventInfo>>{progress};
    Dispatch(login);
    // The count of 150 passes step 1 at 100 and nothing is claimed yet.
    EXPECT_TRUE(ev.AvailableProgressEventRewards(40));
    EXPECT_FALSE(ev.IsAllClear_ProgressEvent(40));
    C2G::ChangeProgressEventSig push;
    progress.RewardStep = 1;
    // An entry for an event the login did not bring. The push updates known entries and must not
    // create this one.
    PProgressEventInfo unknown;
    unknown.EventScheduleMasterId = 41;
    push.changedProgressInfos = std::vector<std::optional<PProgressEventInfo>>{progress, unknown};
    Dispatch(push);
    // Step 1 is claimed and step 2 needs 200, so 150 leaves nothing to take, yet the event is not
    // cleared.
    EXPECT_FALSE(ev.AvailableProgressEventRewards_All());
    EXPECT_FALSE(ev.IsAllClear_ProgressEvent(40));
    EXPECT_EQ(ev.GetProgressEventInfo(41), nullptr);  // never added
    progress.RewardStep = 2;
    push.changedProgressInfos = std::vector<std::optional<PProgressEventInfo>>{progress};
    Dispatch(push);
    // Claiming the last step clears the event although the count still reads 150: the claimed step
    // decides, not the count.
    EXPECT_TRUE(ev.IsAllClear_ProgressEvent(40));
}

TEST_F(Events, CompletionAddsTheLocalMissionsOnce) {
    Dispatch(Snapshot({}, {Meta(2)}));
    // Open step 2 covers days 1 and 2, that is missions 501 to 504. Day 3 is not counted yet.
    EXPECT_EQ(ev.currentDayTotalMissionCount[50], 4);
    // Each call reads through the accessor, the place where missing local missions are filled in,
    // so counting also exercises the completion.
    const auto count = [&] { return rk::proto::OrDefault(ev.EventMissionMetaInfos().front().EventMissionActInfos).size(); };
    EXPECT_EQ(count(), 4u);
    const PEventMissionActInfo* total = ev.GetMissionActInfo(50, 503);
    ASSERT_NE(total, nullptr);
    // The count is the pilots' trophy total, and the maximum of 500 comes from the mission's table
    // row.
    EXPECT_EQ(total->MissionCount, 120);
    EXPECT_EQ(total->MissionMaxCount, 500);
    // The list stays shorter than the day's total while the server's act is missing: reads
    // again do not duplicate the local one.
    auto& acts = *ev.GetMissionMetaInfo(50)->EventMissionActInfos;
    // Drops the act of mission 501, which the client cannot count itself. Three acts remain
    // against a day total of four, which must not make the accessor add 503 a second time.
    acts.erase(acts.begin());
    for (int i = 0; i < 3; ++i) (void)ev.EventMissionMetaInfos();
    EXPECT_EQ(count(), 3u);
}

TEST_F(Events, MissionRewardsAvailable) {
    struct Case {
        const char* name;
        std::int64_t rewardBit;
        int count;
        bool finalTaken;
        bool want;
    };
    // The final reward is open when the number of set bits equals the event's six missions
    // exactly; seven bits do not count. Otherwise a finished mission with a clear bit is enough.
    // Once the final reward is taken, nothing is offered, not even a finished mission.
    const std::vector<Case> cases{
        {"seven bits for six missions", 0b111111 | (std::int64_t{1} << 62), 0, false, false},
        {"six bits for six missions", 0b111011 | (std::int64_t{1} << 2), 0, false, true},
        {"a finished mission with its bit clear", 0, 10, false, true},
        {"a finished mission with its bit set", 0b1, 10, false, false},
        {"an unfinished mission", 0, 9, false, false},
        {"the final reward taken", 0, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PEventMissionMetaInfo meta;
        meta.EventMasterId = 50;
        // Day 1 holds missions 501 and 502, both given below, so the client has none to add.
        // Mission 501 uses bit 0, the one the rows set or leave clear.
        meta.OpenStep = 1;
        meta.RewardBit = c.rewardBit;
        meta.FinalReward = c.finalTaken;
        meta.EventMissionActInfos = std::vector<std::optional<PEventMissionActInfo>>{Act(50, 501, c.count, 10), Act(50, 502, 0, 10)};
        Dispatch(Snapshot({}, {meta}));
        EXPECT_EQ(ev.IsEventMissionRewardsAvailable(50), c.want);
    }
}

TEST_F(Events, PilotPushesRecountTheLocalMissions) {
    // Replaces the fixture's missions. 601 follows the trophies of pilot 5, 602 those of all
    // pilots, and 603 the levels gained by all pilots.
    Load<EventMissionTable>({Mission(601, 50, 1, "Rakmoor_Notoriety", 0, 10, 5), Mission(602, 50, 1, "Total_Notoriety", 1),
                             Mission(603, 50, 1, "LevelUp_All", 2)});
    PEventMissionMetaInfo meta;
    meta.EventMasterId = 50;
    meta.OpenStep = 1;
    // The record comes without acts, so the three missions read below are entries made by the
    // client.
    Dispatch(Snapshot({}, {meta}));
    // Each pilot counts with its level minus one, for the levels 3, 1 and 2 of the fixture.
    EXPECT_EQ(ev.GetMissionActInfo(50, 603)->MissionCount, (3 - 1) + (1 - 1) + (2 - 1));

    C2G::PilotLevelUpRes levelUp;
    rk::proto::EnsurePresent(levelUp.pilotBaseInfo).PilotMasterID = 5;
    levelUp.pilotBaseInfo->Level = 4;
    Dispatch(levelUp);
    // Pilot 5 went from level 3 to 4, so the sum is 3 + 0 + 1.
    EXPECT_EQ(ev.GetMissionActInfo(50, 603)->MissionCount, 4);

    C2G::ChangePilotInfoSig push;
    auto& pilots = rk::proto::EnsurePresent(push.pilots);
    // The pushed list replaces the pilots: pilot 5 is not in it and drops out of the totals below.
    pilots.Insert(6, PilotRecord(6, 0, 0, 40));  // a level-0 entry counts as -1
    pilots.Insert(7, PilotRecord(7, 2, 0, 60));
    Dispatch(push);  // no deltas: the pilot-5 mission keeps its count
    // Still the 120 from the login, because the mission about a single pilot is recounted from the
    // deltas and this push has none.
    EXPECT_EQ(ev.GetMissionActInfo(50, 601)->MissionCount, 120);
    // The two pushed pilots give 40 + 60.
    EXPECT_EQ(ev.GetMissionActInfo(50, 602)->MissionCount, 100);
    // Level 0 gives -1 and level 2 gives 1, which cancel out.
    EXPECT_EQ(ev.GetMissionActInfo(50, 603)->MissionCount, 0);
    // With a delta for pilot 5, the same push now moves mission 601 to that pilot's 321 trophies.
    rk::proto::EnsurePresent(push.deltaPilots).Insert(5, PilotRecord(5, 4, 0, 321));
    Dispatch(push);
    EXPECT_EQ(ev.GetMissionActInfo(50, 601)->MissionCount, 321);
}

TEST_F(Events, ClaimReplies) {
    Dispatch(Snapshot({Record(2, 3, 1)}, {Meta(1)}));
    int received = 0;
    // Counts how often a claim is announced across the four replies that follow.
    ev.OnEventRewardReceived.Subscribe([&] { ++received; });
    C2G::EventRewardRes failed;
    failed.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    ev.OnEventRewardReply(failed);
    C2G::EventRewardRes ok;
    ok.rakmEvent = Record(2, 3, 2);
    rk::proto::EnsurePresent(ok.finalDeltas).Insert(9, RewardDeltas{});
    ev.OnEventRewardReply(ok);
    // The record in the reply replaces the stored one, moving the claimed step from 1 to 2.
    EXPECT_EQ(ev.GetEventHistory(2)->eventRewardStep, 2);
    // The reward popup comes from the deltas in the successful reply; the failed one before it
    // shows none.
    EXPECT_EQ(popups->popups.size(), 1u);
    C2G::EventMissionMetaFinalRewardRes final;
    // Refers into the reply, so changing it below alters the same message for the second call.
    PEventMissionMetaOnlyInfo& only = rk::proto::EnsurePresent(final.metaOnlyInfo);
    only.EventMasterId = 99;
    ev.OnEventMissionFinalRewardReply(final);  // no such meta record: logged only
    only.EventMasterId = 50;
    only.FinalReward = true;
    only.OpenStep = 3;
    ev.OnEventMissionFinalRewardReply(final);
    EXPECT_TRUE(ev.IsReciveEventMissionFinalReward(50));
    // The login opened day 1 with its two missions. Open step 3 would cover six, but the final
    // reward's reply does not recount them.
    EXPECT_EQ(ev.currentDayTotalMissionCount[50], 2);  // the day total stays
    // Two of the four replies announced a claim; the one for event 99 is not among them.
    EXPECT_EQ(received, 2);
    C2G::NftOwnershipRewardRes nft;
    nft.errorCode = MsgErrorCode::ClientErrorSendFailed;
    // The list of rewarded events is taken over even though the reply carries an error code.
    nft.rewardedNftOwnershipEventIds = rk::proto::OrderedSet<std::int32_t>{70};
    Dispatch(nft);
    EXPECT_TRUE(ev.AlreadyRewardedNFTOwnershipEventIds.contains(70));
}

// Adds nothing to the lobby fixture; it names the group, and the tests load the rows they need.
class Missions : public LobbyFixture {};

TEST_F(Missions, GroupsByTypeAndDaysAgo) {
    auto mission = [&](std::int64_t id, std::int64_t secondsAgo, MissionState state) {
        MissionInfo m;
        m.missionID = id;
        m.state = state;
        // The registration date is set relative to the device clock, so the day groups do not
        // depend on when the test runs.
        m.RegDate = DeviceTime(-secondsAgo);
        return m;
    };
    // The device clock sits at midnight: one second ago is yesterday.
    C2G::ChangeMissionSig push;
    auto& map = rk::proto::EnsurePresent(push.missionInfos);
    // Days are counted by calendar date, not in spans of 24 hours. With the clock at midnight, 1
    // and 60 seconds ago are both yesterday, and two days and 5 seconds ago falls on the third day
    // back.
    map.Insert(MissionType::RakmoorPass, std::vector<std::optional<MissionInfo>>{
                                             mission(1, 0, MissionState::RewardWait), mission(2, 1, MissionState::Complete),
                                             mission(3, 2 * 86400 + 5, MissionState::Progress), mission(4, 60, MissionState::Progress)});
    Dispatch(push);
    auto* pass = session->Mission->GetGroup(MissionType::RakmoorPass);
    ASSERT_NE(pass, nullptr);
    // Keeps just the IDs in an ordered map, so that groups and their contents can be compared in
    // one step.
    std::map<std::int32_t, std::vector<std::int64_t>> days;
    for (const auto& [age, list] : pass->FromDaysAgo)
        for (const auto& m : list) days[age].push_back(m.missionID);
    EXPECT_EQ(days, (std::map<std::int32_t, std::vector<std::int64_t>>{{0, {1}}, {1, {2, 4}}, {3, {3}}}));
    // Mission 1 is the one still waiting for its reward; completed and running missions do not
    // count.
    EXPECT_EQ(pass->GetMissionRewardCount(), 1);

    int updates = 0;
    pass->OnUpdateMissionGroup.Subscribe([&] { ++updates; });
    C2G::ChangeMissionSig events;
    // An empty list for another mission type. A push touches the types it names, so the pass group
    // keeps its four missions and its listeners stay quiet.
    rk::proto::EnsurePresent(events.missionInfos).Insert(MissionType::Event, std::vector<std::optional<MissionInfo>>{});
    Dispatch(events);
    EXPECT_EQ(updates, 0);  // the pass group is untouched
    EXPECT_EQ(pass->Missions().size(), 4u);

    C2G::CompleteMissionRes completed;  // rewards play whatever the code; the list waits for its push
    completed.errorCode = MsgErrorCode::ClientErrorSendFailed;
    rk::proto::EnsurePresent(completed.finalDeltas).Insert(3, RewardDeltas{});
    Dispatch(completed);
    EXPECT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(pass->Missions().size(), 4u);
}

TEST_F(Missions, BattlePassSteps) {
    auto step = [](int s, int points) {
        PassRewardTableRow r;
        r.Id = s + 10;
        r.Season = 3;
        r.Step = s;
        r.StepPoint = points;
        return r;
    };
    // The points of the steps are running totals, starting at 40 for step 0.
    Load<PassRewardTable>({step(0, 40), step(1, 100), step(2, 250), step(3, 450)});
    // The need of a step is its total minus that of the step before: step 3 needs 450 - 250 = 200
    // and step 1 needs 100 - 40 = 60. Step 0 has none before it and needs its own 40. A step
    // without a row, 5 or -1, needs 0.
    const std::vector<std::pair<int, int>> cases{{0, 40}, {3, 200}, {1, 60}, {5, 0}, {-1, 0}};
    for (const auto& [s, want] : cases) EXPECT_EQ(SessionData::BattlePassStructure::GetRequiredPointByStep(3, s), want) << s;
    // Loading again replaces the table, so step 0 no longer exists.
    Load<PassRewardTable>({step(1, 100)});
    EXPECT_EQ(SessionData::BattlePassStructure::GetRequiredPointByStep(3, 1), 100);  // no step 0: read as 0

    C2G::ChangePersonalSeasonInfoSig push;
    rk::proto::EnsurePresent(push.currentSeasonInfo).SeasonMasterId = 4;
    rk::proto::EnsurePresent(push.prevSeasonInfo).SeasonMasterId = 3;
    Dispatch(push);
    EXPECT_EQ(session->BattlePass->CurrentSeasonProgression->SeasonMasterId, 4);
    EXPECT_EQ(session->BattlePass->PreviousSeasonProgression->SeasonMasterId, 3);
}

// Builds ranked seasons at different stages around the device clock and three tiers, then lets a
// test move the player to a season with one call.
class Ranked : public LobbyFixture {
protected:
    Ranked() {
        // Seasons around the fixed device clock: 7 runs, 9 is in its reward time, 10 is over.
        auto season = [&](int number, std::int64_t endSeconds, std::int64_t rewardSeconds, int next) {
            RankSeasonTableRow r;
            r.RankSeasonNumber = number;
            r.Next_RankSeason = next;
            // The ticks are wrapped again to mark the time as UTC.
            r.Start_Time = rk::tables::DateTime(DeviceTime(-1000).ticks, rk::tables::DateTimeKind::Utc);
            r.End_Time = rk::tables::DateTime(DeviceTime(endSeconds).ticks, rk::tables::DateTimeKind::Utc);
            r.Reward_Time = rk::tables::DateTime(DeviceTime(rewardSeconds).ticks, rk::tables::DateTimeKind::Utc);
            return r;
        };
        // Season 7 names 20 as its next season, a row that is not in the table, while 8 exists.
        // This tells the two ways of finding the next season apart.
        Load<RankSeasonTable>({season(7, 3600, 7200, 20), season(8, 10000, 20000, 0), season(9, -1, 3600, 0), season(10, -2, -1, 0)});
        auto tier = [](int id, int points, int reward) {
            RankLeagueTableRow r;
            r.Id = id;
            r.RankPoint = points;
            r.RankTierReward = reward;
            return r;
        };
        // Tier 2 is the only one with a reward and spans 100 to 199 points, so both falling short
        // and going past it mean no tier reward.
        Load<RankLeagueTable>({tier(1, 0, 0), tier(2, 100, 5), tier(3, 200, 0)});
    }
    SessionData::RankGameStructure& rank = *session->RankGame;
    // Moves the player to a season through a push, as the server would, rather than by writing the
    // field.
    void Season(int id, int points = 0) {
        C2G::ChangeRankGamePenaltySig push;
        rk::proto::EnsurePresent(push.rankGameSeasonInfo).seasonMasterID = id;
        push.rankGameSeasonInfo->curPoint = points;
        Dispatch(push);
    }
};

TEST_F(Ranked, SeasonWindows) {
    Season(7);
    EXPECT_TRUE(rank.IsSeasonOn());
    EXPECT_EQ(rank.GetCurrentSeasonIndex(), 7);
    EXPECT_EQ(rank.GetNextSeasonStartTime(), (*Tables::RankSeason())[8]->Start_Time);  // 7 + 1, not its next column
    // Ended one second ago, with the reward time running for another hour.
    Season(9);
    EXPECT_FALSE(rank.IsSeasonOn());
    EXPECT_TRUE(rank.IsRewardTime());
    // Both the end and the reward time are past, so neither window is open.
    Season(10);
    EXPECT_FALSE(rank.IsSeasonOn());
    EXPECT_FALSE(rank.IsRewardTime());
    // There is no row for 99, so the index reads -1 and the end time is the default date instead
    // of a failure.
    Season(99);
    EXPECT_EQ(rank.GetCurrentSeasonIndex(), -1);
    EXPECT_EQ(rank.GetSeasonEndTime(), rk::tables::DateTime{});
}

TEST_F(Ranked, WednesdayReset) {
    using DT = rk::tables::DateTime;
    // January 1, 2025 is a Wednesday. Late that day the reset is a week ahead, as that day's
    // midnight has passed, and from Thursday it is the same date. From the Tuesday before, the
    // reset is the next day, across the end of the year.
    const std::vector<std::pair<DT, DT>> cases{
        {DT(2025, 1, 1, 23, 59, 0, rk::tables::DateTimeKind::Utc), DT(2025, 1, 8, 0, 0, 0, rk::tables::DateTimeKind::Utc)},
        {DT(2025, 1, 2, 0, 0, 0, rk::tables::DateTimeKind::Utc), DT(2025, 1, 8, 0, 0, 0, rk::tables::DateTimeKind::Utc)},
        {DT(2024, 12, 31, 12, 0, 0, rk::tables::DateTimeKind::Utc), DT(2025, 1, 1, 0, 0, 0, rk::tables::DateTimeKind::Utc)},
    };
    for (const auto& [now, want] : cases) EXPECT_EQ(SessionData::RankGameStructure::GetWednesdayTime(now), want) << now.ToString();
}

TEST_F(Ranked, RewardsInTheRewardTime) {
    struct Case {
        int season, rank, period, points;
        bool topTaken, tierTaken;
        bool wantRank, wantTier;
    };
    // The rank reward needs a rank from 1 to 1000 from the period of the same season, so rank 0,
    // rank 1001 and period 8 in season 9 fail. The tier reward depends on points alone: 100 and
    // 150 reach tier 2, 99 falls short and 250 lands in tier 3. A reward already taken, or a
    // season still running, blocks both.
    const std::vector<Case> cases{
        {9, 1000, 9, 100, false, false, true, true},  {9, 1001, 9, 99, false, false, false, false},
        {9, 0, 9, 250, false, false, false, false},   {9, 5, 8, 150, false, false, false, true},
        {9, 5, 9, 150, true, true, false, false},     {7, 5, 7, 150, false, false, false, false},
    };
    for (const Case& c : cases) {
        Season(c.season, c.points);
        C2G::PRankGameSeasonInfo& info = rank.RankGameSeasonInfo;
        // Set after the season push, which delivers the season info, so that the row's flags are
        // the ones in force. The first blocks the rank reward, the second the tier reward.
        info.isFinalRankTopReward = c.topTaken;
        info.isReward = c.tierTaken;
        C2G::GetPeriodRankingOnlyRankRes cached;
        cached.period = c.period;
        cached.selfRank = c.rank;
        rank.OnRefreshMyRankReply(cached);
        EXPECT_EQ(rank.HasRewardRank(), c.wantRank) << c.rank << " " << c.period;
        EXPECT_EQ(rank.HasRewardTier(), c.wantTier) << c.points;
    }
    C2G::GetPeriodRankingOnlyRankRes timeout;
    timeout.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    rank.OnRefreshMyRankReply(timeout);
    // 5 is the rank from the last row of the table. A failed refresh must not replace it with an
    // empty answer.
    EXPECT_EQ(rank.CachedRankInfo->selfRank, 5);  // the cache stays
}

TEST_F(Ranked, SeasonPushToastsInTheLobbyOnly) {
    C2G::ChangeRankGameSeasonSig push;
    // The season arrives in its own message, the one that shows the toast for a season start.
    rk::proto::EnsurePresent(push.rankGameSeasonInfo).seasonMasterID = 8;
    Dispatch(push);
    EXPECT_EQ(rank.RankGameSeasonInfo.seasonMasterID, 8);
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"RankGame_Toast_RankSeasonStart [lobby]"}));
    C2G::RewardSeasonRankGameRes empty;  // a failed reply without payload: no current season
    empty.errorCode = MsgErrorCode::ClientErrorSendFailed;
    Dispatch(empty);
    // The missing season info is taken over as an empty one, so the season 8 set above is dropped.
    EXPECT_EQ(rank.RankGameSeasonInfo.seasonMasterID, 0);
}

}  // namespace
}  // namespace progress_test
}  // namespace usertest
