/*
 * Works out season pass progress, claim states and waiting rewards from the PassReward and Season
 * tables and a player's PersonalSeasonInfo. The season lookups come down to GetSeasonRows, and the
 * small helpers then pick the last progressive row or the repeat row from that list. Nothing is
 * cached here: each answer reads the tables again, and the Row pointers are borrowed from them.
 * Point arithmetic that could overflow is done in 64 bits and clamped at the end.
 * CurrentSeasonPass offers the same answers for the session's current season to the lobby tooltip.
 */
#include "client/Data/BattlePassRules.h"

#include <algorithm>
#include <limits>

#include "client/RakmoorsContentUI/ScreenInterfaces.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "tables/Tables.h"

namespace {
using Row = PassRewardTableRow;

// Saturates where a cast would wrap: the lowest 32-bit value minus a StepPoint of 30 stays at the
// lowest value.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

const PassRewardTable* PassTable() { return Tables::PassReward().get(); }

// A table that is not loaded gives an empty list, so callers handle it in the same way as a season
// without rows.
std::vector<const Row*> RowsOf(std::int32_t seasonNum) {
    const PassRewardTable* table = PassTable();
    return table ? PassRewardExtension::GetSeasonRows(*table, seasonNum) : std::vector<const Row*>{};
}

// Compares Step and not StepPoint. With step 1 at 200 points and step 2 at 100 points the answer
// is step 2, and its 100 points become the start of the repeat phase.
const Row* LastProgressive(const std::vector<const Row*>& rows) {
    const Row* last = nullptr;
    for (const Row* r : rows)
        if (!r->LastStep && (last == nullptr || r->Step > last->Step)) last = r;
    return last;
}

const Row* Repeat(const std::vector<const Row*>& rows) {
    for (const Row* r : rows)
        if (r->LastStep) return r;
    return nullptr;
}

void LogNoSteps(std::int32_t seasonNum) { rk::Log::Error("배틀패스 시즌 {0}에 해당하는 보상 스텝 존재하지 않음.", seasonNum); }
void LogNoRepeat(std::int32_t seasonNum) {
    rk::Log::Error("[SeasonProgressionExtension] season {} has no repeat step", seasonNum);
}
}  // namespace

// ---- PassRewardExtension ---------------------------------------------------------------------

std::vector<const Row*> PassRewardExtension::GetSeasonRows(const PassRewardTable& table, std::int32_t seasonNum) {
    std::vector<const Row*> rows;
    if (const auto* group = table.GetBySeason(seasonNum))
        for (const Row* r : *group) rows.push_back(r);
    return rows;
}

const Row* PassRewardExtension::GetLastProgressiveStepBySeason(const PassRewardTable& table, std::int32_t seasonNum) {
    return LastProgressive(GetSeasonRows(table, seasonNum));
}

const Row* PassRewardExtension::GetRepeatStepBySeason(const PassRewardTable& table, std::int32_t seasonNum) {
    const Row* row = Repeat(GetSeasonRows(table, seasonNum));
    if (row == nullptr) LogNoRepeat(seasonNum);
    return row;
}

const Row* PassRewardExtension::GetBySeasonAndStep(const PassRewardTable& table, std::int32_t seasonNum, std::int32_t step) {
    for (const Row* r : GetSeasonRows(table, seasonNum))
        if (r->Step == step) return r;
    return nullptr;
}

std::optional<std::int32_t> PassRewardExtension::RebasePassPoint(const PassRewardTable& table, const Row& row,
                                                                 std::int32_t passPoint) {
    if (!row.LastStep) return Clamp32(std::int64_t{passPoint} - row.StepPoint);
    // A repeat row's StepPoint is the price of one reward and not a threshold, so the base comes
    // from the last progressive row: 1750 points with the last step at 1000 give 750. Repeat
    // rewards already received are not taken off here; RebasePassPointInRepeatStep does that.
    const Row* last = GetLastProgressiveStepBySeason(table, row.Season);
    if (last == nullptr) {
        LogNoSteps(row.Season);
        return std::nullopt;
    }
    return Clamp32(std::int64_t{passPoint} - last->StepPoint);
}

// ---- SeasonExtension -------------------------------------------------------------------------

std::int32_t SeasonExtension::GetPassRewardCount(const SeasonTableRow& season) {
    // Counts rows and not reachable steps: 30 progressive steps plus the Step 0 row and the repeat
    // row give 32.
    return static_cast<std::int32_t>(RowsOf(season.SeasonNumber).size());
}

const Row* SeasonExtension::GetLastProgressiveStep(const SeasonTableRow& season) {
    return LastProgressive(RowsOf(season.SeasonNumber));
}

// Unlike PassRewardExtension::GetRepeatStepBySeason, a missing repeat row gives null without a log
// entry.
const Row* SeasonExtension::GetRepeatStep(const SeasonTableRow& season) { return Repeat(RowsOf(season.SeasonNumber)); }

std::optional<std::int32_t> SeasonExtension::GetStepByPassPoint(const SeasonTableRow& season, std::int32_t targetPoint) {
    // The repeat row must stay out. Its price, say 300, would otherwise sort in between the
    // thresholds and be taken for a step reached at 300 points.
    std::vector<const Row*> rows;
    for (const Row* r : RowsOf(season.SeasonNumber))
        if (!r->LastStep) rows.push_back(r);
    if (rows.empty()) {
        LogNoSteps(season.SeasonNumber);
        return std::nullopt;
    }
    // The sort has to be stable: rows with equal StepPoint keep their table order, so the later
    // one wins in the walk below.
    std::stable_sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) { return a->StepPoint < b->StepPoint; });
    const std::int32_t points = std::max(targetPoint, 0);
    // The last row not above the points wins. With thresholds 0, 30 and 60, 59 points give step 1
    // and 60 points give step 2.
    const Row* reached = nullptr;
    for (const Row* r : rows)
        if (r->StepPoint <= points) reached = r;
    if (reached == nullptr) {  // no row at 0 points: the season lacks its Step 0 row
        LogNoSteps(season.SeasonNumber);
        return std::nullopt;
    }
    return reached->Step;
}

// ---- SeasonProgressionExtension --------------------------------------------------------------

const SeasonTableRow* SeasonProgressionExtension::GetSeasonData(const PersonalSeasonInfo& info) {
    // SeasonMasterId is the key here and is also passed to RowsOf as the season number, so the
    // rules need both to be the same number. The result can be null, and callers check it.
    const auto& table = Tables::Season();
    return table ? (*table)[info.SeasonMasterId] : nullptr;
}

std::optional<std::int32_t> SeasonProgressionExtension::GetCurrentStep(const PersonalSeasonInfo& info) {
    const SeasonTableRow* season = GetSeasonData(info);
    if (season == nullptr) {
        LogNoSteps(info.SeasonMasterId);
        return std::nullopt;
    }
    return SeasonExtension::GetStepByPassPoint(*season, info.PassPoint);
}

std::vector<const Row*> SeasonProgressionExtension::GetPassRewards(const PersonalSeasonInfo& info) {
    return RowsOf(info.SeasonMasterId);
}

bool SeasonProgressionExtension::CheckIfInRepeatStep(const PersonalSeasonInfo& info) {
    const Row* last = LastProgressive(RowsOf(info.SeasonMasterId));
    if (last == nullptr) {
        LogNoSteps(info.SeasonMasterId);
        return false;
    }
    // The threshold itself counts as the repeat phase: with the last step at 1000, 999 points are
    // outside and 1000 are inside.
    return info.PassPoint >= last->StepPoint;
}

bool SeasonProgressionExtension::CheckIfTowardsLastStep(const PersonalSeasonInfo& info) {
    const Row* last = LastProgressive(RowsOf(info.SeasonMasterId));
    const auto step = GetCurrentStep(info);
    // True with exactly one progressive step left: 999 points are step 29 of 30. At step 30 it is
    // false again. The sum is 64-bit so that the + 1 cannot overflow.
    return last != nullptr && step && std::int64_t{last->Step} == std::int64_t{*step} + 1;
}

std::int32_t SeasonProgressionExtension::GetReceivedRepeatRewardCount(const PersonalSeasonInfo& info) {
    const Row* last = LastProgressive(RowsOf(info.SeasonMasterId));
    if (last == nullptr) return 0;
    // StepFree goes on counting past the last progressive step, once for each repeat reward. With
    // the last step 30, a StepFree of 31 means one received, and 20 gives 0 instead of -10.
    return Clamp32(std::max<std::int64_t>(std::int64_t{info.StepFree} - last->Step, 0));
}

std::optional<std::int32_t> SeasonProgressionExtension::RebasePassPointInRepeatStep(const PersonalSeasonInfo& info,
                                                                                    std::int32_t passPoint) {
    const auto rows = RowsOf(info.SeasonMasterId);
    const Row* last = LastProgressive(rows);
    const Row* repeat = Repeat(rows);
    if (last == nullptr) {
        LogNoSteps(info.SeasonMasterId);
        return std::nullopt;
    }
    if (repeat == nullptr) {
        LogNoRepeat(info.SeasonMasterId);
        return std::nullopt;
    }
    // Takes off the last threshold and the price of the rewards already received: 1750 - 1000 - 1
    // * 300 = 450. Clamping waits until the whole sum is done, so a large middle term does not
    // distort it.
    return Clamp32(std::int64_t{passPoint} - last->StepPoint -
                   std::int64_t{GetReceivedRepeatRewardCount(info)} * repeat->StepPoint);
}

std::int32_t SeasonProgressionExtension::GetClaimableRepeatRewardCount(const PersonalSeasonInfo& info) {
    // Passing this check also proves that a last progressive row exists, which is why last is used
    // below without a null test.
    if (!CheckIfInRepeatStep(info)) return 0;
    const auto rows = RowsOf(info.SeasonMasterId);
    const Row* last = LastProgressive(rows);
    const Row* repeat = Repeat(rows);
    if (repeat == nullptr) {
        LogNoRepeat(info.SeasonMasterId);
        return 0;
    }
    // Whole repeat rewards earned since the last step, before those received are taken off: (4000
    // - 1000) / 300 = 10, and with one received the answer is 9. A StepPoint of 0 would divide by
    // zero, so it counts as none earned.
    const std::int64_t quotient =
        repeat->StepPoint == 0 ? 0 : (std::int64_t{info.PassPoint} - last->StepPoint) / repeat->StepPoint;
    return Clamp32(quotient - GetReceivedRepeatRewardCount(info));
}

std::optional<bool> SeasonProgressionExtension::CheckIfStepIsUnlocked(const PersonalSeasonInfo& info, std::int32_t step) {
    for (const Row* r : RowsOf(info.SeasonMasterId))
        if (r->Step == step) return info.PassPoint >= r->StepPoint;
    rk::Log::Error("[SeasonProgressionExtension.CheckIfStepIsUnlocked] season {} has no step {}", info.SeasonMasterId, step);
    return std::nullopt;
}

PassClaimState SeasonProgressionExtension::GetItemRewardClaimableStateForStep(const PersonalSeasonInfo& info,
                                                                              std::int32_t step, bool isPremium1,
                                                                              bool isPremium2) {
    // Tested before the points, so a closed premium track reads as locked by the pass even for a
    // step that has been reached.
    if ((isPremium1 && !info.IsOpenPremium1) || (isPremium2 && !info.IsOpenPremium2))
        return PassClaimState::LockedByPremiumPass;
    const bool premium = isPremium1 || isPremium2;
    // An open premium track at a step not yet reached gives the same state as a closed one; Locked
    // is for the free track.
    if (!CheckIfStepIsUnlocked(info, step).value_or(false))
        return premium ? PassClaimState::LockedByPremiumPass : PassClaimState::Locked;
    // Rewards are claimed in step order, so one number describes a track. With 2 claimed, step 2
    // is BeenClaimed, 3 is Claimable and a reached step 4 is Unlocked until 3 is taken. The 64-bit
    // type keeps claimed + 1 from overflowing.
    const std::int64_t claimed = isPremium1 ? info.StepPremium1 : isPremium2 ? info.StepPremium2 : info.StepFree;
    if (step == claimed + 1) return PassClaimState::Claimable;
    if (step > claimed + 1) return PassClaimState::Unlocked;
    return PassClaimState::BeenClaimed;
}

std::int32_t SeasonProgressionExtension::GetNextRewardStepIndex(const PersonalSeasonInfo& info, bool premiumPass1,
                                                                bool premiumPass2) {
    // The premium tracks are not capped by the table; the cap at the highest step below applies to
    // the free track.
    if (premiumPass1) return Clamp32(std::int64_t{info.StepPremium1} + 1);
    if (premiumPass2) return Clamp32(std::int64_t{info.StepPremium2} + 1);
    std::int32_t highest = std::numeric_limits<std::int32_t>::min();
    for (const Row* r : RowsOf(info.SeasonMasterId)) highest = std::max(highest, r->Step);
    if (highest == std::numeric_limits<std::int32_t>::min()) {  // no rows: the next step after the claimed one
        LogNoSteps(info.SeasonMasterId);
        return Clamp32(std::int64_t{info.StepFree} + 1);
    }
    // The highest Step includes the repeat row. With that row at 31, a StepFree of 30 gives 31,
    // and 31 or 45 stay at 31, so the repeat step remains the next one.
    return info.StepFree < highest ? info.StepFree + 1 : highest;
}

std::int32_t SeasonProgressionExtension::GetSeasonRewardCount(const PersonalSeasonInfo& info) {
    // An id below 1 means no season, which is answered with 0 before any lookup can log an error.
    if (info.SeasonMasterId < 1) return 0;
    const auto rows = RowsOf(info.SeasonMasterId);
    const std::int32_t step = GetCurrentStep(info).value_or(0);
    std::int32_t free = 0, premium1 = 0, premium2 = 0;
    // The index i also serves as the step number, so the season's rows must lie in the table in
    // step order, starting with Step 0 at index 0. At step 4 with a StepFree of 2, i = 3 and 4
    // count as waiting free rewards.
    for (std::int64_t i = 1; i <= step && i < static_cast<std::int64_t>(rows.size()); ++i) {
        const Row& r = *rows[static_cast<std::size_t>(i)];
        if (r.FreeRewardId >= 1 && i > info.StepFree) ++free;
        if (r.CashRewardId >= 1 && i > info.StepPremium1) ++premium1;
        if (r.CashRewardId2 >= 1 && i > info.StepPremium2) ++premium2;
    }
    std::int32_t total = free + (info.IsOpenPremium1 ? premium1 : 0) + (info.IsOpenPremium2 ? premium2 : 0);
    const Row* repeat = Repeat(rows);
    // The repeat phase adds one at most, however many repeat rewards wait. Testing both rows first
    // keeps RebasePassPointInRepeatStep from logging a season that lacks one of them.
    if (repeat != nullptr && LastProgressive(rows) != nullptr) {
        const std::int32_t p = RebasePassPointInRepeatStep(info, info.PassPoint).value_or(0);
        // The p >= 1 part matters for a repeat StepPoint of 0, which would otherwise count a
        // reward with no points past the last step.
        if (p >= 1 && p >= repeat->StepPoint) ++total;
    }
    return total;
}

bool SeasonProgressionExtension::IsSeasonEnded(const PersonalSeasonInfo& info) {
    SessionData* session = SessionData::Instance();
    // Falls back to the device clock while there is no session or the session has no time
    // structure.
    const std::int64_t now =
        session != nullptr && session->Time ? session->Time->UtcNowTicks() : SessionData::TimeStructure::DeviceUtcTicks();
    return info.ExpireDate.ticks < now;
}

// ---- the lobby season tooltip's source -------------------------------------------------------

namespace {
// Keeps no state. It reads the session on each call, so a changed or cleared progression shows up
// without installing the source again.
class CurrentSeasonPass final : public SeasonPassSource {
public:
    SeasonPassProgress Current() const override {
        SeasonPassProgress p;
        SessionData* session = SessionData::Instance();
        if (session == nullptr || !session->BattlePass || !session->BattlePass->CurrentSeasonProgression) return p;
        const PersonalSeasonInfo& info = *session->BattlePass->CurrentSeasonProgression;
        // The expiry is filled in even when the Season row is missing; the step and the count then
        // keep their defaults.
        p.expiryUtcTicks = info.ExpireDate.ticks;
        if (const SeasonTableRow* season = SeasonProgressionExtension::GetSeasonData(info)) {
            p.passRewardCount = SeasonExtension::GetPassRewardCount(*season);
            p.currentStep = SeasonExtension::GetStepByPassPoint(*season, info.PassPoint).value_or(0);
        }
        return p;
    }
};
}  // namespace

void InstallSeasonPassSource() {
    // Installed() holds a bare pointer, so the source is static and outlives its users. Calling
    // this again installs the same object.
    static CurrentSeasonPass source;
    SeasonPassSource::Installed() = &source;
}
