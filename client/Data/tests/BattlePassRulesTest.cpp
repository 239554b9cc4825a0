// The season pass rules over a 30-step season with a repeat step, and the data faults (a season
// without steps, without a repeat row, a step the season lacks).
#include <gtest/gtest.h>

#include "client/Data/BattlePassRules.h"
#include "client/RakmoorsContentUI/ScreenInterfaces.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/tests/UserFixture.h"
#include "platform/base/Log.h"
#include "tables/MissionTables.h"

namespace {
using usertest::Load;

// A Step 0 row gets -1 for the free and first premium reward whatever is passed in, so the start
// row holds no reward on these tracks. The second premium track has none unless cash2 is given.
PassRewardTableRow Step(int id, int season, int step, int points, bool last = false, int free = 1, int cash = 1,
                        int cash2 = -1) {
    PassRewardTableRow r;
    r.Id = id;
    r.Season = season;
    r.Step = step;
    r.StepPoint = points;
    r.LastStep = last;
    r.FreeRewardId = step == 0 ? -1 : free;
    r.CashRewardId = step == 0 ? -1 : cash;
    r.CashRewardId2 = cash2;
    return r;
}

// Loads the same two tables before each test, so a test may change its PersonalSeasonInfo freely
// without affecting the next one.
class PassRules : public usertest::UserFixture {
protected:
    PassRules() {
        std::vector<SeasonTableRow> seasons;
        for (int n : {5, 6, 7, 8, 9}) {
            SeasonTableRow s;
            s.SeasonNumber = n;
            seasons.push_back(s);
        }
        Load<SeasonTable>(seasons);
        // Season 5: Step 0, steps 1-29 at 30 points each, step 30 at 1000, repeat step 31 per 300
        // points. Premium 1 has no reward at step 2 (id 0). Season 6: two steps at 100 points and
        // a repeat StepPoint of 0. Season 7: steps out of point order. Season 8: no repeat row.
        // Season 9: no rows at all.
        std::vector<PassRewardTableRow> rows;
        // Ids run on across the seasons: season 5 takes 1 to 32 and season 6 begins at 33, which
        // makes 35 the id of its step 2.
        int id = 1;
        rows.push_back(Step(id++, 5, 0, 0));
        // Thresholds rise by 30 up to 870 at step 29 and then jump to 1000, which leaves a wide
        // range, 870 to 999, that must still read as step 29.
        for (int s = 1; s <= 30; ++s) rows.push_back(Step(id++, 5, s, s == 30 ? 1000 : s * 30, false, 1, s == 2 ? 0 : 1));
        rows.push_back(Step(id++, 5, 31, 300, true));
        rows.push_back(Step(id++, 6, 0, 0));
        rows.push_back(Step(id++, 6, 1, 100));
        rows.push_back(Step(id++, 6, 2, 100));
        rows.push_back(Step(id++, 6, 3, 0, true));  // repeat with StepPoint 0
        rows.push_back(Step(id++, 7, 0, 0));
        rows.push_back(Step(id++, 7, 1, 200));
        rows.push_back(Step(id++, 7, 2, 100));
        rows.push_back(Step(id++, 8, 0, 0));
        rows.push_back(Step(id++, 8, 1, 100));
        Load<PassRewardTable>(rows);
    }
    static PersonalSeasonInfo Info(int season, int points, int free = 0) {
        PersonalSeasonInfo info;
        // SeasonIndex differs from SeasonMasterId on purpose of the lookups: season 5 has index
        // 45, for which no season is loaded, so a rule that used the index would fail here.
        info.SeasonIndex = 40 + season;
        info.SeasonMasterId = season;
        info.PassPoint = points;
        info.StepFree = free;
        return info;
    }
    // Dereferences the lookup directly, so it may be called just for the loaded seasons 5 to 9.
    static const SeasonTableRow& Season(int n) { return *(*Tables::Season())[n]; }
};

TEST_F(PassRules, StepByPassPoint) {
    struct Case {
        int season, points, step;
    } cases[] = {
        {5, -5, 0},  {5, 0, 0},    {5, 29, 0},  {5, 30, 1},  {5, 59, 1}, {5, 870, 29},
        {5, 999, 29}, {5, 1000, 30}, {5, 9000, 30},
        {6, 100, 2},  // equal StepPoint: the later row in table order
        {7, 150, 2},  {7, 200, 1},  // ordered by points, not by step
    };
    // The message names season and points, since the cases share one expectation line.
    for (const Case& c : cases)
        EXPECT_EQ(SeasonExtension::GetStepByPassPoint(Season(c.season), c.points), c.step)
            << "season " << c.season << " points " << c.points;
    EXPECT_EQ(SeasonExtension::GetPassRewardCount(Season(5)), 32);  // Step 0 and the repeat row included
    EXPECT_EQ(SeasonExtension::GetLastProgressiveStep(Season(5))->Step, 30);
    EXPECT_EQ(SeasonExtension::GetRepeatStep(Season(5))->Step, 31);
    const auto& table = *Tables::PassReward();
    // Season 6 starts at id 33 with its Step 0 row, so step 2 is 35.
    EXPECT_EQ(PassRewardExtension::GetBySeasonAndStep(table, 6, 2)->Id, 35);
    EXPECT_EQ(PassRewardExtension::GetBySeasonAndStep(table, 6, 9), nullptr);
    // 1750 - 1000, the threshold of step 30. The repeat row's own 300 is not used, and received
    // rewards play no part in this function.
    EXPECT_EQ(PassRewardExtension::RebasePassPoint(table, *PassRewardExtension::GetRepeatStepBySeason(table, 5), 1750), 750);
    // Step 3 needs 90 points, so 100 points are 10 past it.
    EXPECT_EQ(PassRewardExtension::RebasePassPoint(table, *PassRewardExtension::GetBySeasonAndStep(table, 5, 3), 100), 10);
}

TEST_F(PassRules, RepeatPhase) {
    PersonalSeasonInfo info = Info(5, 1750, 31);  // one repeat reward received
    EXPECT_TRUE(SeasonProgressionExtension::CheckIfInRepeatStep(info));
    EXPECT_EQ(SeasonProgressionExtension::GetReceivedRepeatRewardCount(info), 1);
    // 750 points past step 30 hold two whole rewards of 300; one is received, so one is left.
    EXPECT_EQ(SeasonProgressionExtension::GetClaimableRepeatRewardCount(info), 1);
    // 1750 - 1000 - 300 for the received reward. The 450 left cover the price of 300, which is
    // what makes the reward count below 1.
    EXPECT_EQ(SeasonProgressionExtension::RebasePassPointInRepeatStep(info, info.PassPoint), 450);
    EXPECT_EQ(SeasonProgressionExtension::GetSeasonRewardCount(info), 1);  // the repeat adds one
    info.PassPoint = 4000;  // ten repeat rewards waiting still add only one
    // 3000 points past the last step are ten rewards of 300, less the one received.
    EXPECT_EQ(SeasonProgressionExtension::GetClaimableRepeatRewardCount(info), 9);
    EXPECT_EQ(SeasonProgressionExtension::GetSeasonRewardCount(info), 1);

    PersonalSeasonInfo before = Info(5, 999, 20);
    EXPECT_FALSE(SeasonProgressionExtension::CheckIfInRepeatStep(before));
    EXPECT_TRUE(SeasonProgressionExtension::CheckIfTowardsLastStep(before));  // step 29, last 30
    EXPECT_EQ(SeasonProgressionExtension::GetReceivedRepeatRewardCount(before), 0);
    EXPECT_EQ(SeasonProgressionExtension::GetClaimableRepeatRewardCount(before), 0);
    // One point short of 1000 and nothing received, so the rebased value is -1 and not 0.
    EXPECT_EQ(SeasonProgressionExtension::RebasePassPointInRepeatStep(before, 999), -1);
    EXPECT_TRUE(SeasonProgressionExtension::CheckIfInRepeatStep(Info(5, 1000)));  // exactly at the last step

    // A repeat StepPoint of 0 gives a quotient of 0.
    EXPECT_EQ(SeasonProgressionExtension::GetClaimableRepeatRewardCount(Info(6, 500, 2)), 0);
}

TEST_F(PassRules, ClaimStates) {
    using S = PassClaimState;
    PersonalSeasonInfo info = Info(5, 120, 2);  // steps 1-4 reached
    // With nothing claimed on premium 1, step 1 is its next claim and the reached steps after it
    // are merely unlocked.
    info.StepPremium1 = 0;
    // Each row gives whether premium 1 is open, the step, the track asked for and the expected
    // state. The free track is the one with both p1 and p2 false.
    struct Case {
        bool open1;
        int step;
        bool p1, p2;
        S state;
    } cases[] = {
        {false, 1, false, false, S::BeenClaimed}, {false, 2, false, false, S::BeenClaimed},
        {false, 3, false, false, S::Claimable},   {false, 4, false, false, S::Unlocked},
        {false, 5, false, false, S::Locked},      {false, 99, false, false, S::Locked},  // no such step
        {false, 1, true, false, S::LockedByPremiumPass},  // closed track, reached or not
        {false, 9, true, false, S::LockedByPremiumPass},  {false, 1, false, true, S::LockedByPremiumPass},
        {true, 1, true, false, S::Claimable},    {true, 2, true, false, S::Unlocked},
        {true, 5, true, false, S::LockedByPremiumPass},  // open but not reached
    };
    for (const Case& c : cases) {
        // One info serves all cases; this flag is all that changes between them.
        info.IsOpenPremium1 = c.open1;
        EXPECT_EQ(SeasonProgressionExtension::GetItemRewardClaimableStateForStep(info, c.step, c.p1, c.p2), c.state)
            << "step " << c.step << " premium1 " << c.p1 << " premium2 " << c.p2 << " open " << c.open1;
    }
}

TEST_F(PassRules, NextStepAndRewardsWaiting) {
    // On the free track the answer stops at 31, the repeat row's step, even for a StepFree of 45.
    // The last row asks for premium 1, where the answer is its own claimed step plus one and
    // StepFree is ignored.
    struct Next {
        int free, premium1;
        bool p1;
        int next;
    } next[] = {{2, 0, false, 3}, {30, 0, false, 31}, {31, 0, false, 31}, {45, 0, false, 31}, {0, 4, true, 5}};
    for (const Next& c : next) {
        // The points are 0 in all rows: the next reward depends on what has been claimed and not
        // on what has been reached.
        PersonalSeasonInfo info = Info(5, 0, c.free);
        info.StepPremium1 = c.premium1;
        EXPECT_EQ(SeasonProgressionExtension::GetNextRewardStepIndex(info, c.p1, false), c.next) << c.free;
    }

    PersonalSeasonInfo info = Info(5, 120, 2);
    EXPECT_EQ(SeasonProgressionExtension::GetSeasonRewardCount(info), 2);  // free 3, 4; premium closed
    info.IsOpenPremium1 = true;
    EXPECT_EQ(SeasonProgressionExtension::GetSeasonRewardCount(info), 5);  // + premium 1, 3, 4 (id 0 at 2)
    info.IsOpenPremium2 = true;  // premium 2 has no rewards (id -1)
    EXPECT_EQ(SeasonProgressionExtension::GetSeasonRewardCount(info), 5);
    // Season id 0 returns before any table is read, so the 500 points do not matter.
    EXPECT_EQ(SeasonProgressionExtension::GetSeasonRewardCount(Info(0, 500)), 0);  // no season
    // Negative points read as step 0, where no step reward is waiting, and the rebased repeat
    // points are negative too.
    EXPECT_EQ(SeasonProgressionExtension::GetSeasonRewardCount(Info(5, -40)), 0);
}

TEST_F(PassRules, SeasonEndIsStrict) {
    PersonalSeasonInfo info = Info(5, 0);
    // The expiry equals the clock exactly. The check below relies on the clock standing still
    // between this read and the one inside IsSeasonEnded.
    info.ExpireDate = DeviceTime();
    EXPECT_FALSE(SeasonProgressionExtension::IsSeasonEnded(info));
    // A single tick earlier is enough to end the season.
    info.ExpireDate.ticks -= 1;
    EXPECT_TRUE(SeasonProgressionExtension::IsSeasonEnded(info));
}

TEST_F(PassRules, DataFaultsLogAndGiveEmptyAnswers) {
    rk::LogCapture log;
    // Season 9 has a Season row but no PassReward rows, so the lookup gets as far as the missing
    // steps and logs them with the season number filled in.
    EXPECT_EQ(SeasonExtension::GetStepByPassPoint(Season(9), 10), std::nullopt);
    EXPECT_TRUE(log.Contains("배틀패스 시즌 9에 해당하는 보상 스텝 존재하지 않음."));
    const PersonalSeasonInfo empty = Info(9, 500, 3);
    EXPECT_EQ(SeasonProgressionExtension::GetCurrentStep(empty), std::nullopt);
    EXPECT_EQ(SeasonProgressionExtension::GetSeasonRewardCount(empty), 0);
    EXPECT_EQ(SeasonProgressionExtension::GetClaimableRepeatRewardCount(empty), 0);
    EXPECT_FALSE(SeasonProgressionExtension::CheckIfInRepeatStep(empty));
    EXPECT_EQ(SeasonProgressionExtension::CheckIfStepIsUnlocked(empty, 1), std::nullopt);
    // Without rows there is no highest step to cap at, so the answer is StepFree + 1 = 4.
    EXPECT_EQ(SeasonProgressionExtension::GetNextRewardStepIndex(empty, false, false), 4);
    // Season 77 is missing from the Season table itself, so this fails one stage earlier than
    // season 9.
    EXPECT_EQ(SeasonProgressionExtension::GetCurrentStep(Info(77, 10)), std::nullopt);  // no season row

    const PersonalSeasonInfo noRepeat = Info(8, 500, 1);
    EXPECT_EQ(SeasonExtension::GetRepeatStep(Season(8)), nullptr);
    // 500 points are past step 1 at 100, but without a repeat row there is no price to count with.
    EXPECT_EQ(SeasonProgressionExtension::RebasePassPointInRepeatStep(noRepeat, 500), std::nullopt);
    EXPECT_EQ(SeasonProgressionExtension::GetClaimableRepeatRewardCount(noRepeat), 0);
    EXPECT_EQ(SeasonProgressionExtension::GetSeasonRewardCount(noRepeat), 0);  // step 1 claimed, no repeat
    EXPECT_EQ(PassRewardExtension::GetRepeatStepBySeason(*Tables::PassReward(), 8), nullptr);
}

TEST_F(PassRules, SeasonTooltipSource) {
    InstallSeasonPassSource();
    // 95 points lie between step 3 at 90 and step 4 at 120.
    PersonalSeasonInfo info = Info(5, 95);
    info.ExpireDate = DeviceTime(3600);
    // The source was installed before this assignment. It still reports the season because it
    // reads the session when asked.
    session->BattlePass->CurrentSeasonProgression = info;
    const SeasonPassProgress p = SeasonPassSource::Installed()->Current();
    EXPECT_EQ(p.currentStep, 3);
    EXPECT_EQ(p.passRewardCount, 32);
    EXPECT_EQ(p.expiryUtcTicks, info.ExpireDate.ticks);
    // Without a progression the source hands back a default progress, whose reward count is 0.
    session->BattlePass->CurrentSeasonProgression.reset();
    EXPECT_EQ(SeasonPassSource::Installed()->Current().passRewardCount, 0);
    // The installed source is shared by the whole process, so it is removed again before other
    // tests run.
    SeasonPassSource::Installed() = nullptr;
}
}  // namespace
