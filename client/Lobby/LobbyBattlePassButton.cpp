/*
 * Draws the button from the session's season progression and the pass tables. Refresh sets the
 * whole state at once and runs on each enable, leaving out the points that LobbyReward still
 * holds. GaugeProcess moves only the gauge, frame by frame, towards the total its caller names.
 * The bubble's tween loops without end, so OnDisable kills it and StartBubble replaces it instead
 * of adding a second one.
 */
#include "client/Lobby/LobbyBattlePassButton.h"

#include <algorithm>

#include "client/Data/BattlePassRules.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Format.h"
#include "platform/engine/Engine.h"
#include "platform/tween/EngineTweens.h"
#include "tables/Tables.h"

namespace {
using session_access::Session;
}  // namespace

void LobbyBattlePassButton::OnDisable() {
    if (bubbleSequence.IsActive()) bubbleSequence.Kill();
}

void LobbyBattlePassButton::Refresh() {
    SessionData* session = Session();
    if (session == nullptr || !session->BattlePass || !session->BattlePass->CurrentSeasonProgression) return;
    const PersonalSeasonInfo& info = *session->BattlePass->CurrentSeasonProgression;
    const SeasonTableRow* season = SeasonProgressionExtension::GetSeasonData(info);
    if (engine::Image* image = SeasonMenuButtonImage.Get(); image != nullptr && season != nullptr)
        image->SetSprite(ProgressionSprite(std::string(season->Pass_MenuButton)));
    const auto& rewards = Tables::PassReward();
    if (season == nullptr || !rewards || PassRewardExtension::GetSeasonRows(*rewards, info.SeasonMasterId).empty()) {
        GetGameObject().SetActive(false);
        return;
    }
    // Points waiting in LobbyReward are left out: with PassPoint 430 and 50 pending, the gauge
    // shows 380 and the step that 380 reaches.
    const std::int32_t pending = session->LobbyReward ? session->LobbyReward->PassPoint : 0;
    const std::int32_t shown = info.PassPoint - pending;
    if (BattlePassStepProgressionGaugeBar* gauge = StepGauge.Get())
        gauge->SetData(info.SeasonIndex, info.SeasonMasterId, SeasonExtension::GetStepByPassPoint(*season, shown).value_or(0), shown);
    if (engine::GameObject* notice = RewardAvailable.Get()) {
        std::int32_t count = SeasonProgressionExtension::GetSeasonRewardCount(info);
        if (session->BattlePass->PreviousSeasonProgression)
            count += SeasonProgressionExtension::GetSeasonRewardCount(*session->BattlePass->PreviousSeasonProgression);
        notice->SetActive(count > 0);
    }
    // One open premium track is not enough to end the sale: the bubble goes once both are open or
    // the season has ended.
    const bool sale = !SeasonProgressionExtension::IsSeasonEnded(info) && !(info.IsOpenPremium1 && info.IsOpenPremium2);
    if (engine::GameObject* bubble = BubbleSale.Get()) bubble->SetActive(sale);
    StartBubble();
}

void LobbyBattlePassButton::StartBubble() {
    if (bubbleSequence.IsActive()) bubbleSequence.Kill();
    engine::GameObject* bubble = BubbleSale.Get();
    if (bubble == nullptr || !GetGameObject().ActiveInHierarchy()) return;
    engine::Transform& t = bubble->GetTransform();
    // The bubble starts at scale zero, so the first tween grows it from nothing. One round lasts
    // 13.2 s: 0.1 growing, 5 at full size, 0.1 shrinking and 8 hidden.
    t.SetLocalScale({0, 0, 0});
    bubbleSequence = tween::Manager::Global().NewSequence();
    bubbleSequence.Append(tween::DOScale(t, 1.0f, 0.1f).SetEase(tween::Ease::OutQuad))
        .AppendInterval(5)
        .Append(tween::DOScale(t, 0.0f, 0.1f).SetEase(tween::Ease::Linear))
        .AppendInterval(8)
        .SetLoops(-1);
}

engine::Routine LobbyBattlePassButton::GaugeProcess(std::int32_t startValue, std::int32_t targetValue, float duration) {
    co_await engine::NextFrame{};
    SessionData* session = Session();
    if (session == nullptr || !session->BattlePass || !session->BattlePass->CurrentSeasonProgression) co_return;
    // Taken as a copy, since the session's record may change while the routine waits between
    // frames.
    const PersonalSeasonInfo info = *session->BattlePass->CurrentSeasonProgression;
    const SeasonTableRow* season = SeasonProgressionExtension::GetSeasonData(info);
    if (season == nullptr) co_return;
    const double delta = static_cast<double>(targetValue) - startValue;
    float t = 0;
    while (t < duration) {
        // The clamp makes the last pass land exactly on duration, so the last value set is
        // targetValue. From 100 to 160 over 0.5 s, t = 0.25 gives 100 + 60 * 0.25 / 0.5 = 130.
        t = std::min(t + static_cast<float>(GetEngine().DeltaTime()), duration);
        co_await engine::NextFrame{};
        const auto value = rk::net::RoundToInt(startValue + delta * t / duration);
        if (BattlePassStepProgressionGaugeBar* gauge = StepGauge.Get())
            gauge->SetData(info.SeasonIndex, info.SeasonMasterId, SeasonExtension::GetStepByPassPoint(*season, value).value_or(0), value);
    }
}

void LobbyBattlePassButton::OnCloned(const engine::CloneMap& map) {
    StepGauge = map.Remap(StepGauge);
    BubbleSale = map.Remap(BubbleSale);
    RewardAvailable = map.Remap(RewardAvailable);
    SeasonMenuButtonImage = map.Remap(SeasonMenuButtonImage);
    // A handle taken over from the source would name the source's tween. It is dropped without a
    // kill, so the source's bubble keeps running; the copy starts its own in StartBubble.
    bubbleSequence = {};
}
