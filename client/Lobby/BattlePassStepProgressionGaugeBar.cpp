/*
 * Works out how far a point total has come within one step of a season pass and shows it on a
 * gauge. SetData picks a progression from the session, finds the step's row and the season's
 * repeat row, and then calculates for either an ordinary or a repeat step. All lookups that can
 * end the call come before the first write, so an early return leaves the old display standing.
 * The builder creates the bar and wires it to the component.
 */
#include "client/Lobby/BattlePassStepProgressionGaugeBar.h"

#include "client/Data/BattlePassRules.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"

void BattlePassStepProgressionGaugeBar::SetData(std::int32_t seasonIndex, std::int32_t seasonNum, std::int32_t referencingStep,
                                                std::int32_t passPoint) {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session == nullptr || !session->BattlePass) return;
    const auto& pass = *session->BattlePass;
    const PersonalSeasonInfo* info = nullptr;
    // The pointer leads into the session's data and is used only during this call. The ordinary
    // branch below does not read it, yet a missing progression still ends the call.
    if (pass.CurrentSeasonProgression && pass.CurrentSeasonProgression->SeasonIndex == seasonIndex)
        info = &*pass.CurrentSeasonProgression;
    else if (pass.PreviousSeasonProgression)
        info = &*pass.PreviousSeasonProgression;
    const auto& seasons = Tables::Season();
    const auto& rewards = Tables::PassReward();
    const SeasonTableRow* season = seasons ? (*seasons)[seasonNum] : nullptr;
    if (info == nullptr || season == nullptr || !rewards) {
        rk::Log::Warning("[BattlePassStepProgressionGaugeBar.SetData] no progression or season row {}", seasonNum);
        return;
    }
    const PassRewardTableRow* base = PassRewardExtension::GetBySeasonAndStep(*rewards, seasonNum, referencingStep);
    const PassRewardTableRow* repeat = SeasonExtension::GetRepeatStep(*season);
    if (base == nullptr || repeat == nullptr) return;  // logged by the rules
    GaugeData data;
    // With a repeat row at step 31, steps up to 29 take this branch; step 30, the last ordinary
    // one, already counts towards the repeat reward.
    if (referencingStep < repeat->Step - 1) {
        const PassRewardTableRow* next = PassRewardExtension::GetBySeasonAndStep(*rewards, seasonNum, referencingStep + 1);
        // Row points are totals from the season's start, so both values are taken relative to the
        // base row. With the base at 200, the next step at 300 and no rebased value, 260 points
        // show as 60 of 100.
        data.CurrentValue = PassRewardExtension::RebasePassPoint(*rewards, *base, passPoint).value_or(passPoint - base->StepPoint);
        data.MaxValue = (next != nullptr ? next->StepPoint : base->StepPoint) - base->StepPoint;
    } else {
        data.CurrentValue = SeasonProgressionExtension::RebasePassPointInRepeatStep(*info, passPoint).value_or(0);
        // The repeat row's points are used as the length of one round, with no base subtracted.
        data.MaxValue = repeat->StepPoint;
    }
    if (CommonGaugeBar* gauge = Gauge.Get()) gauge->SetData(data);
    // This text shows the whole total, not the part within the step.
    if (engine::Text* t = accumulatedPassPointText.Get()) t->SetText(std::to_string(passPoint));
}

BattlePassStepProgressionGaugeBar& BuildBattlePassStepProgressionGaugeBar(engine::GameObject& parent, const std::string& name,
                                                                          engine::Vector2 at, engine::Vector2 size) {
    using namespace engine::uibuild;
    engine::GameObject& go = Box(parent, name, at, size);
    Fill(go, engine::Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
    auto& fill = Fill(Box(go, "Fill", {0, 0}, size), engine::Color::FromBytes(80, 220, 160));
    fill.SetRaycastTarget(false);
    // The image keeps its full size and is cut off horizontally by its fill amount, so progress
    // never changes the layout.
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    auto& bar = go.AddComponent<CommonGaugeBar>();
    bar.Gauge = RefOf(fill);
    // The font size follows the bar's height: a bar 24 high gets size 22.
    bar.GaugeText = RefOf(Label(go, "GaugeText", {0, 0}, size.y - 2, size));
    auto& gauge = go.AddComponent<BattlePassStepProgressionGaugeBar>();
    gauge.Gauge = RefOf(bar);
    return gauge;
}
