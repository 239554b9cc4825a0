/*
 * Plays the after-match change as a timed sequence, for a pilot's trophy road or for the ranked
 * tiers. The two setters write the number text at once, then start a coroutine under one shared
 * routine name. The coroutine looks up the table rows around the old and new counts, then drives
 * the icon, the gauge and the animator, waiting between the move inside the old step and the one
 * inside the new. The builder at the end creates the widget and declares the triggers the
 * coroutines fire.
 */
#include "client/Lobby/TrophyStatus.h"

#include <algorithm>
#include <exception>
#include <string>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/RankTables.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;

void PlaySound(std::string_view path, float delay) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr || !SoundManager::Exists()) return;
    std::shared_ptr<engine::AudioClip> clip = eng->GetResources().Has(path) ? eng->GetResources().Load<engine::AudioClip>(path) : nullptr;
    if (clip == nullptr) {
        // Without the clip the sound manager still gets a silent one of that name, so the
        // sequence plays (and records) the same in a build without audio.
        clip = std::make_shared<engine::AudioClip>();
        clip->name = std::string(path);
    }
    SoundManager::Instance()->PlayEffect(clip, 1, MixerType::Sfx2D, delay, false);
}

}  // namespace

void TrophyStatus::OnCloned(const engine::CloneMap& map) {
    RankIcon = map.Remap(RankIcon);
    TrophyGauge = map.Remap(TrophyGauge);
    TrophyCountText = map.Remap(TrophyCountText);
    TierUpAnimator = map.Remap(TierUpAnimator);
}

TrophyStatus::Leagues TrophyStatus::GetTrophyLeagues(std::int32_t pilotId) {
    SessionData* session = Session();
    const std::int32_t current = session != nullptr && session->Trophy ? session->Trophy->GetPilotTrophy(pilotId) : 0;
    const std::int32_t change = session != nullptr && session->LobbyReward ? session->LobbyReward->Trophy : 0;
    return GetTrophyLeagues(pilotId, current, change);
}

// Relies on the pilot's rows coming in ascending Trophy order, with Step rising alongside. With
// thresholds 0, 100 and 250, a count of 120 and a change of 30, the count before is 90:
// beforeMatch and previous are the 0 row, nextOfBeforeMatch and current the 100 row, next the 250
// row. A pilot without rows gets all nulls.
TrophyStatus::Leagues TrophyStatus::GetTrophyLeagues(std::int32_t pilotId, std::int32_t currentTrophy, std::int32_t change) {
    Leagues out;
    const auto& table = Tables::TrophyLeague();
    const auto* rows = table ? table->GetByUnitId(pilotId) : nullptr;
    if (rows == nullptr) return out;
    // Widened to 64 bits so the subtraction cannot overflow, and held at 0 when the change exceeds
    // the current count.
    const std::int64_t before = std::max<std::int64_t>(0, static_cast<std::int64_t>(currentTrophy) - change);
    for (const TrophyLeagueTableRow* row : *rows)
        if (out.max == nullptr || row->Trophy > out.max->Trophy) out.max = row;
    auto lastAtMost = [&](std::int64_t trophies) {
        const TrophyLeagueTableRow* found = nullptr;
        for (const TrophyLeagueTableRow* row : *rows)
            if (row->Trophy <= trophies) found = row;
        return found;
    };
    auto firstAbove = [&](std::int64_t trophies) -> const TrophyLeagueTableRow* {
        for (const TrophyLeagueTableRow* row : *rows)
            if (row->Trophy > trophies) return row;
        return nullptr;
    };
    out.beforeMatch = lastAtMost(before);
    out.current = lastAtMost(currentTrophy);
    // No row lies above the top step, so max stands in for the next one; a null here would make
    // TrophySequence stop early at the end of the road.
    out.nextOfBeforeMatch = out.beforeMatch != nullptr && out.beforeMatch->Step == out.max->Step ? out.max : firstAbove(before);
    out.next = out.current != nullptr && out.current->Step == out.max->Step ? out.max : firstAbove(currentTrophy);
    if (out.current != nullptr)
        for (const TrophyLeagueTableRow* row : *rows)
            if (row->Step < out.current->Step && (out.previous == nullptr || row->Step > out.previous->Step)) out.previous = row;
    return out;
}

void TrophyStatus::SetTrophyStatus(std::int32_t pilotId) {
    SessionData* session = Session();
    const std::int32_t current = session != nullptr && session->Trophy ? session->Trophy->GetPilotTrophy(pilotId) : 0;
    const std::int32_t change = session != nullptr && session->LobbyReward ? session->LobbyReward->Trophy : 0;
    if (engine::Text* t = TrophyCountText.Get()) t->SetText(std::to_string(change));
    // Stopping first keeps two sequences from driving the same gauge and icon. The ranked setter
    // uses the same name, so either kind replaces the other.
    StopRoutine("TrophyStatus");
    StartRoutine(TrophySequence(pilotId, current, change), "TrophyStatus");
}

// The text comes from the session's season points, the animation from the two points in `result`.
// Those are copied into the coroutine's parameters, so `result` need not outlive this call.
void TrophyStatus::SetTrophyStatus_RankGame(const C2G::PRankGameResult& result) {
    SessionData* session = Session();
    const std::int32_t points = session != nullptr && session->RankGame ? session->RankGame->RankGameSeasonInfo.curPoint : 0;
    if (engine::Text* t = TrophyCountText.Get()) t->SetText(std::to_string(points));
    StopRoutine("TrophyStatus");
    StartRoutine(RankSequence(result.originPoint, result.finalPoint), "TrophyStatus");
}

// A throwing icon lookup is logged and swallowed here: the icon keeps its sprite and the calling
// coroutine goes on to its gauge.
void TrophyStatus::SetLeagueIcon(const TrophyLeagueTableRow& row) {
    engine::Image* icon = RankIcon.Get();
    if (icon == nullptr) return;
    try {
        icon->SetSprite(Utilities::Unit::GetLeagueIcon(row.League, row.UnitId, false));
    } catch (const std::exception& e) {
        rk::Log::Error("[TrophyStatus.SetLeagueIcon] league {} of unit {}: {}", row.League, row.UnitId, e.what());
    }
}

void TrophyStatus::SetRankIcon(std::int32_t points) {
    engine::Image* icon = RankIcon.Get();
    if (icon == nullptr) return;
    try {
        icon->SetSprite(Utilities::GetRankGameTierSprite(points));
    } catch (const std::exception& e) {
        rk::Log::Error("[TrophyStatus.SetRankIcon] {} points: {}", points, e.what());
    }
}

void TrophyStatus::Trigger(std::string_view name) {
    if (engine::Animator* animator = TierUpAnimator.Get()) animator->SetTrigger(name);
}

// Gauge values count from a step's threshold. On a road of 0, 100 and 250, going from 90 to 120
// first starts at 90 of 100 and gains 10, then starts at 0 of 150 and gains 20. Crossing several
// steps at once still gives one fill and one refill, without the steps between.
engine::Routine TrophyStatus::TrophySequence(std::int32_t pilotId, std::int32_t current, std::int32_t change) {
    const Leagues leagues = GetTrophyLeagues(pilotId, current, change);
    // A count below the first threshold has no current row and ends here. `previous` is not
    // tested, as it is null on the lowest step and unused in this sequence.
    if (leagues.next == nullptr || leagues.nextOfBeforeMatch == nullptr || leagues.current == nullptr ||
        leagues.beforeMatch == nullptr) {
        rk::Log::Warning("[TrophyStatus.SetTrophyStatus] pilot {} has no trophy road rows around {} trophies", pilotId, current);
        co_return;
    }
    if (change > 0) PlaySound(GaugeUpSound, 0);
    if (change < 0) PlaySound(GaugeDownSound, 0);
    const std::int32_t before = current - change;
    const TrophyLeagueTableRow& now = *leagues.current;
    const TrophyLeagueTableRow& was = *leagues.beforeMatch;
    CommonGaugeBar* gauge = TrophyGauge.Get();
    if (now.Step == was.Step) {
        SetLeagueIcon(now);
        if (gauge != nullptr)
            gauge->SetData(before - now.Trophy, leagues.next->Trophy - now.Trophy, 0, change, 0.5f, AnimationDelay, true, now.Trophy);
        co_await engine::WaitForSeconds{0.5f};
        co_return;
    }
    if (now.Step < was.Step) co_return;  // a loss below the step: the gauge and icon stay
    SetLeagueIcon(was);
    const std::int32_t start = before - was.Trophy;
    const std::int32_t max = leagues.nextOfBeforeMatch->Trophy - was.Trophy;
    if (gauge != nullptr) gauge->SetData(start, max, 0, max - start, 0.5f, AnimationDelay, true, was.Trophy);
    // Covers the gauge's delay plus its 0.5 second move, so the trigger and the new icon come once
    // the old step is full.
    co_await engine::WaitForSeconds{AnimationDelay + 0.5f};
    Trigger("TierUp");
    SetLeagueIcon(now);
    // Fetched again because the gauge may have gone while the routine was suspended. The delay is
    // 0 since the wait above has already spent it.
    if (gauge = TrophyGauge.Get(); gauge != nullptr)
        gauge->SetData(0, leagues.next->Trophy - now.Trophy, 0, current - now.Trophy, 0.5f, 0, true, now.Trophy);
    co_await engine::WaitForSeconds{0.5f};
}

// `b` is the points before the match, `a` those after. The tier rows are held by reference across
// the wait, so the table must stay in place until the routine ends.
engine::Routine TrophyStatus::RankSequence(std::int32_t b, std::int32_t a) {
    const auto& table = Tables::RankLeague();
    if (!table) {
        rk::Log::Warning("[TrophyStatus.SetTrophyStatus_RankGame] no rank league table");
        co_return;
    }
    const RankLeagueTableRow* top = nullptr;
    for (const RankLeagueTableRow& row : *table)
        if (top == nullptr || row.RankPoint > top->RankPoint) top = &row;
    if (top == nullptr) {
        rk::Log::Warning("[TrophyStatus.SetTrophyStatus_RankGame] the rank league table is empty");
        co_return;
    }
    // Keeps the last row at or below the points, so the table must list its tiers in ascending
    // RankPoint.
    auto tierOf = [&](std::int32_t points) {
        const RankLeagueTableRow* found = nullptr;
        for (const RankLeagueTableRow& row : *table)
            if (row.RankPoint <= points) found = &row;
        return found != nullptr ? found : top;
    };
    const RankLeagueTableRow& beforeTier = *tierOf(b);
    const RankLeagueTableRow& afterTier = *tierOf(a);
    PlaySound(a > b ? GaugeUpSound : GaugeDownSound, AnimationDelay);
    const std::int32_t c = b - beforeTier.RankPoint;
    const std::int32_t w = beforeTier.RankPointRange;
    SetRankIcon(b);
    CommonGaugeBar* gauge = TrophyGauge.Get();
    if (afterTier.Id == beforeTier.Id) {
        if (gauge != nullptr) gauge->SetData(c, w, 0, a - b, 0.5f, AnimationDelay, true, beforeTier.RankPoint);
        co_return;
    }
    const bool up = a > b;
    // Take a tier from 1000 with range 200 and one from 1200 with range 300. Rising from 1150 to
    // 1230 starts at 150 of 200 and adds 50 to reach full; falling from 1230 to 1150 starts at 30
    // of 300 and takes 30 away to reach empty.
    if (gauge != nullptr) gauge->SetData(c, w, 0, up ? w - c : -c, 0.5f, AnimationDelay, true, beforeTier.RankPoint);
    co_await engine::WaitForSeconds{AnimationDelay + 0.5f};
    Trigger(up ? "TierUp" : "TierDown");
    SetRankIcon(a);
    if (gauge = TrophyGauge.Get(); gauge == nullptr) co_return;
    const std::int32_t range = afterTier.RankPointRange;
    // A rise enters the new tier from empty, a fall from full. In the example above the rise ends
    // at 30 of 300, while the fall starts at 200 of 200 and changes by 150 - 200 = -50, ending at
    // 150.
    if (up)
        gauge->SetData(0, range, 0, a - afterTier.RankPoint, 0.5f, 0, true, afterTier.RankPoint);
    else
        gauge->SetData(range, range, 0, (a - afterTier.RankPoint) - range, 0.5f, 0, true, afterTier.RankPoint);
}

TrophyStatus& BuildTrophyStatus(engine::GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                                engine::Color fill) {
    using namespace engine::uibuild;
    engine::GameObject& root = Box(parent, name, at, size);
    const float h = size.y;
    auto& status = root.AddComponent<TrophyStatus>();
    auto& icon = Picture(root, "RankIcon", {-size.x * 0.5f + h * 0.5f, 0}, {h * 1.4f, h * 1.4f});
    // Leaves 1.6 heights for the icon and 90 units for the count, which is 80 wide, so a gap of 10
    // remains. At 400 by 40 the bar is 400 - 64 - 90 = 246 wide; a `size.x` of 1.6 * h + 90 or
    // less leaves no bar.
    const float barWidth = size.x - h * 1.6f - 90;
    engine::GameObject& bar = Box(root, "TrophyGauge", {-size.x * 0.5f + h * 1.6f + barWidth * 0.5f, 0}, {barWidth, h});
    Fill(bar, engine::Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
    auto& gaugeFill = Fill(Box(bar, "Fill", {0, 0}, {barWidth, h}), fill);
    gaugeFill.SetRaycastTarget(false);
    gaugeFill.SetType(engine::Image::Type::Filled);
    gaugeFill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    gaugeFill.SetFillAmount(0);
    auto& gaugeText = Label(bar, "GaugeText", {0, 0}, std::max(12.0f, h * 0.7f), {barWidth, h});
    auto& gauge = bar.AddComponent<CommonGaugeBar>();
    gauge.Gauge = RefOf(gaugeFill);
    gauge.GaugeText = RefOf(gaugeText);
    auto& count = Label(root, "TrophyCountText", {size.x * 0.5f - 40, 0}, std::max(14.0f, h * 0.8f), {80, h},
                        engine::Text::Anchor::MiddleRight);
    auto& animator = root.AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "TrophyStatus";
    controller->parameters = {{"TierUp", engine::AnimatorParameter::Type::Trigger}, {"TierDown", engine::AnimatorParameter::Type::Trigger}};
    engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.states = {{"Idle", 1, 1, true, "", {}}, {"TierUp", 0.5f, 1, false, "", {}}, {"TierDown", 0.5f, 1, false, "", {}}};
    // Each state shares its name with its trigger, so a rename has to cover the parameter list,
    // this loop and the Trigger calls. The way back has no condition and relies on exit time.
    for (const char* state : {"TierUp", "TierDown"}) {
        engine::AnimatorTransition to;
        to.to = state;
        to.conditions.push_back({engine::AnimatorCondition::Mode::If, state, 0});
        layer.transitions.push_back(to);
        engine::AnimatorTransition back;
        back.from = state;
        back.to = "Idle";
        back.hasExitTime = true;
        layer.transitions.push_back(back);
    }
    controller->layers.push_back(layer);
    animator.SetController(controller);
    status.RankIcon = RefOf(icon);
    status.TrophyGauge = RefOf(gauge);
    status.TrophyCountText = RefOf(count);
    status.TierUpAnimator = RefOf(animator);
    return status;
}
