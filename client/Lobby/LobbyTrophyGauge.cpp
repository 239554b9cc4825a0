/*
 * Turns the session's trophy total and pending change into a gauge position, a number and a
 * next-reward icon. Reached finds the step a value stands on and After the step it heads for, and
 * both the still picture and the animation rest on these lookups. UpdateUI draws the pre-match
 * state at once, while the coroutines GaugeProcess and AnimateTextChanging play the move to the
 * current total. Rows are passed around as plain pointers that the gauge does not own.
 */
#include "client/Lobby/LobbyTrophyGauge.h"

#include <algorithm>
#include <string>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "tables/Tables.h"

using Road = std::vector<const TrophyLeagueTableRow*>;

// Inside the class the name Road means this method, so the vector alias has to be written ::Road
// from here on.
Road LobbyTrophyGauge::Road() {
    ::Road road;
    const auto& table = Tables::TrophyLeague();
    if (!table) return road;
    if (const auto* rows = table->GetByUnitId(-1))
        for (const TrophyLeagueTableRow* row : *rows) road.push_back(row);
    return road;
}

// The loop keeps overwriting its result, so the road must list thresholds in ascending order for
// the last match to be the highest. With 0, 100, 200 and v = 150 it ends on 100.
const TrophyLeagueTableRow* LobbyTrophyGauge::Reached(const ::Road& road, std::int32_t v) {
    const TrophyLeagueTableRow* found = nullptr;
    for (const auto* row : road)
        if (row->Trophy <= v) found = row;
    return found;
}

const TrophyLeagueTableRow* LobbyTrophyGauge::Top(const ::Road& road) {
    const TrophyLeagueTableRow* top = nullptr;
    for (const auto* row : road)
        if (top == nullptr || row->Trophy > top->Trophy) top = row;
    return top;
}

namespace {

// The comparison is strict: a value exactly on a threshold has reached that row, so with 0, 100,
// 200 and v = 100 this gives 200.
const TrophyLeagueTableRow* FirstAbove(const Road& road, std::int32_t v) {
    for (const auto* row : road)
        if (row->Trophy > v) return row;
    return nullptr;
}

// top when `reached` is on top's step, else the first row above v.
const TrophyLeagueTableRow* NextOf(const Road& road, const TrophyLeagueTableRow* reached, const TrophyLeagueTableRow* top, std::int32_t v) {
    // Steps are compared rather than pointers, so another row of top's step also counts. On that
    // step the result is top itself instead of null, which FirstAbove would give once v is at or
    // past the last threshold.
    if (top != nullptr && reached != nullptr && reached->Step == top->Step) return top;
    return FirstAbove(road, v);
}

using session_access::Session;

void PlayOnce(std::string_view path) {
    if (!SoundManager::Exists()) return;
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr) return;
    if (auto clip = eng->GetResources().Load<engine::AudioClip>(path)) SoundManager::Instance()->PlayEffect(clip, 1, MixerType::Sfx2D);
}

}  // namespace

const TrophyLeagueTableRow* LobbyTrophyGauge::After(const ::Road& road, std::int32_t v) { return NextOf(road, Reached(road, v), Top(road), v); }

LobbyTrophyGauge::Leagues LobbyTrophyGauge::GetTrophyLeagues(const ::Road& road, std::int32_t before, std::int32_t total) {
    Leagues l;
    l.max = Top(road);
    l.beforeMatch = Reached(road, before);
    l.nextOfBeforeMatch = NextOf(road, l.beforeMatch, l.max, before);
    l.current = Reached(road, total);
    if (l.current != nullptr) {
        std::vector<const TrophyLeagueTableRow*> below;
        for (const auto* row : road)
            if (row->Step < l.current->Step) below.push_back(row);
        // Ascending by Step puts the closest lower step at the back; among rows sharing that step,
        // the stable sort leaves the last one in road order there.
        std::stable_sort(below.begin(), below.end(), [](const auto* a, const auto* b) { return a->Step < b->Step; });
        if (!below.empty()) l.previous = below.back();
    }
    l.next = NextOf(road, l.current, l.max, total);
    return l;
}

std::int32_t LobbyTrophyGauge::Total() {
    SessionData* session = Session();
    return session != nullptr && session->Trophy ? session->Trophy->TotalTrophy() : 0;
}

std::int32_t LobbyTrophyGauge::Pending() {
    SessionData* session = Session();
    return session != nullptr && session->LobbyReward ? session->LobbyReward->Trophy : 0;
}

// Clamped so that a pending gain larger than the total, such as 30 against 10, gives 0 instead of
// -20.
std::int32_t LobbyTrophyGauge::Before() { return std::max(Total() - Pending(), 0); }

LobbyTrophyGauge::Leagues LobbyTrophyGauge::GetTrophyLeagues() const { return GetTrophyLeagues(Road(), Before(), Total()); }

void LobbyTrophyGauge::UpdateUI() {
    const ::Road road = Road();
    const std::int32_t v = Before();
    const TrophyLeagueTableRow* reached = Reached(road, v);
    const TrophyLeagueTableRow* after = After(road, v);
    if (!TrophyGauge || !TrophyCount || !NextRewardImage) return;
    const TrophyLeagueTableRow* top = Top(road);
    // Past the top threshold there is no range left to fill, so v must be below it as well as
    // having a row on either side.
    if (top != nullptr && v < top->Trophy && reached != nullptr && after != nullptr) {
        TrophyGauge->SetData(nullptr, reached->Trophy, after->Trophy, v, 0);
        TrophyCount->SetText(std::to_string(v));
        UpdateRewardIcon(v);
    } else {
        // An empty road or a value at or past the top lands here without a warning; only a value
        // below the first threshold is logged.
        if (top != nullptr && v < top->Trophy)
            rk::Log::Warning("[LobbyTrophyGauge.UpdateUI] the trophy road has no step at or below {}", v);
        TrophyGauge->SetData(nullptr, 0, 1, 1, 0);
        TrophyCount->SetText(std::to_string(v));
        NextRewardImage->GetGameObject().SetActive(false);
    }
}

void LobbyTrophyGauge::UpdateRewardIcon(std::int32_t targetTrophyValue) {
    engine::Image* image = NextRewardImage.Get();
    if (image == nullptr) return;
    const TrophyLeagueTableRow* after = After(Road(), targetTrophyValue);
    std::shared_ptr<engine::Sprite> sprite;
    // A failed record or sprite lookup must not stop the caller, so it ends as an empty sprite,
    // which hides the icon below.
    try {
        if (after != nullptr && AtlasManager::Exists())
            if (const auto record = Utilities::Item::ItemUIDisplayData::Get(after->ItemID, after->ItemCount))
                sprite = AtlasManager::Instance()->GetSpriteFromRewardType(record->RewardType, record->IconPath);
    } catch (const std::exception& e) {
        rk::Log::Warning("[LobbyTrophyGauge.UpdateRewardIcon] the next reward cannot be shown: {}", e.what());
        sprite.reset();
    }
    image->SetSprite(sprite);
    image->GetGameObject().SetActive(sprite != nullptr);
}

void LobbyTrophyGauge::SetGauge(std::int32_t current, std::int32_t max, std::int32_t add) {
    if (TrophyGauge) TrophyGauge->SetData(current, max, 0, add, 0.5f, 0, true, 0);
}

engine::Routine LobbyTrophyGauge::GaugeProcess() {
    const std::int32_t total = Total(), pending = Pending();
    const std::int32_t b = total - pending;
    const Leagues l = GetTrophyLeagues();
    // The branches below read all four rows without further checks, so a missing one ends the
    // animation before any sound or movement.
    if (l.next == nullptr || l.nextOfBeforeMatch == nullptr || l.current == nullptr || l.beforeMatch == nullptr) co_return;
    if (pending > 0) PlayOnce(GaugeUpSfx);
    if (pending < 0) PlayOnce(GaugeDownSfx);
    const auto f = [](std::int32_t v) { return v; };
    if (l.current->Step == l.beforeMatch->Step) {
        // One segment within the step, relative to its threshold. From 120 to 150 between 100 and
        // 200, this passes current 20, max 100, add 30.
        SetGauge(f(b - l.current->Trophy), f(l.next->Trophy - l.current->Trophy), f(pending));
        co_await engine::WaitForSeconds(0.5);
    } else if (l.current->Step < l.beforeMatch->Step) {
        // A drop plays in two parts. From 120 to 90 with thresholds 0, 100, 200, the first call
        // empties the old step (20 of 100, add -20); after the icon changes, the second starts
        // full on the lower step (100 of 100, add -10).
        const std::int32_t from = b - l.beforeMatch->Trophy;
        SetGauge(f(from), f(l.nextOfBeforeMatch->Trophy - l.beforeMatch->Trophy), f(-from));
        co_await engine::WaitForSeconds(0.5);
        UpdateRewardIcon(total);
        const std::int32_t span = l.next->Trophy - l.current->Trophy;
        SetGauge(f(span), f(span), f(total - l.next->Trophy));
    } else {
        // A rise mirrors this: fill the old step, then start the new one from zero. From 180 to
        // 210 with thresholds 100, 200, 300, the calls are 80 of 100, add 20, and then 0 of 100,
        // add 10. Steps skipped in between are not played.
        const std::int32_t from = b - l.beforeMatch->Trophy;
        const std::int32_t range = l.nextOfBeforeMatch->Trophy - l.beforeMatch->Trophy;
        SetGauge(f(from), f(range), f(range - from));
        co_await engine::WaitForSeconds(0.5);
        UpdateRewardIcon(total);
        SetGauge(0, f(l.next->Trophy - l.current->Trophy), f(total - l.current->Trophy));
        co_await engine::WaitForSeconds(0.5);
        UpdateRewardIcon(total);
    }
}

engine::Routine LobbyTrophyGauge::AnimateTextChanging(std::int32_t startValue, std::int32_t addvalue, float duration, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    double elapsed = 0;
    // Counts linearly with frame time: start 100, add 30, duration 0.5 shows 115 at 0.25 seconds.
    // A zero or negative duration skips the loop and goes straight to the final text.
    while (elapsed < duration) {
        if (TrophyCount)
            TrophyCount->SetText(std::to_string(startValue + static_cast<std::int64_t>(rk::net::RoundHalfEven(elapsed / duration * addvalue))));
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    // The last text is read from the session, not computed from startValue + addvalue, so the
    // label ends on the real total even if the arguments differ from it.
    if (TrophyCount) TrophyCount->SetText(std::to_string(Total()));
}
