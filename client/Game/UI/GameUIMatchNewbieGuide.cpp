#include "client/Game/UI/IngameNewbieGuide.h"

#include "client/Game/IngameController.h"
#include "client/Game/UI/NewbieGuideRules.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/lockstepview/Events.h"
#include "sim/model/Events.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace {

bool BattleRoyaleNotFriendly(const Sim::Frame& frame) {
    const Sim::RuntimeConfig* config = frame.RuntimeConfig();
    const MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
    return config != nullptr && config->GetBaseRule() == BaseRuleType::BattleRoyale && !(match != nullptr && match->IsFriendlyMatch);
}

}  // namespace

void IngameNewbieGuide::OnStart() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    const std::int32_t trophies = session != nullptr && session->Trophy ? session->Trophy->TotalTrophy() : 0;
    if (!newbieguide::IsGuideEnabled(trophies, "BattleGuideCondition")) {
        GetGameObject().SetActive(false);
        return;
    }
    lockstepview::EventOptions options;
    options.OnlyIfActiveAndEnabled = true;
    airDrop_ = lockstepview::Events::Subscribe<Sim::EventAirDropBoxPhaseNotice>(
        *this, std::function<void(const Sim::EventAirDropBoxPhaseNotice&)>([this](const auto&) {
            if (!guideMsg_airDrop.isInformed) ShowNewbieGuidMessage(guideMsg_airDrop, false);
        }),
        options);
    damaged_ = lockstepview::Events::Subscribe<Sim::EventCharacterDamaged>(
        *this, std::function<void(const Sim::EventCharacterDamaged&)>([this](const Sim::EventCharacterDamaged& e) {
            IngameController* controller = IngameController::Instance();
            if (controller == nullptr || e.Source != controller->CurrentReference()) return;
            Sim::Frame* frame = nullptr;
            if (!Utilities::GetOskamirRunnerVerifiedFrame(frame)) return;
            if (!BattleRoyaleNotFriendly(*frame)) {
                GetGameObject().SetActive(false);
                return;
            }
            if (frame->TryGet<Sim::Player>(e.Target) != nullptr && !guideMsg_player.isInformed) ShowNewbieGuidMessage(guideMsg_player, false);
            else if (frame->TryGet<Sim::Train>(e.Target) != nullptr && !guideMsg_train.isInformed) ShowNewbieGuidMessage(guideMsg_train, false);
        }),
        options);
    if (!GuideMessageText) GuideMessageText = engine::Ref<engine::Text>(GetGameObject().GetComponentInChildren<engine::Text>(true));
    if (!CanvasGroup) CanvasGroup = engine::Ref<engine::CanvasGroup>(GetGameObject().GetComponent<engine::CanvasGroup>());
    guideMsg_gameStart.text = Strings::Get("IngameGuide_GameStart");
    guideMsg_airDrop.text = Strings::Get("IngameGuide_AirDrop");
    guideMsg_bush.text = Strings::Get("IngameGuide_Map_Bush");
    guideMsg_water.text = Strings::Get("IngameGuide_Map_Water");
    guideMsg_dangerZoneDmg.text = Strings::Get("IngameGuide_Map_HellFire");
    guideMsg_train.text = Strings::Get("IngameGuide_Hit_Train");
    guideMsg_player.text = Strings::Get("IngameGuide_Hit_Enemy");
}

void IngameNewbieGuide::OnUpdate() {
    IngameController* controller = IngameController::Instance();
    if (controller == nullptr || !controller->IsPlaying()) return;
    if (controller->LocalGameState() == IngameController::GameState::Spectating) {
        GetGameObject().SetActive(false);
        return;
    }
    Sim::Frame* frame = nullptr;
    if (!Utilities::GetOskamirRunnerPredictedFrame(frame)) return;
    // Battle royale only, never a friendly match.
    if (frame->RuntimeConfig() != nullptr && !BattleRoyaleNotFriendly(*frame)) {
        GetGameObject().SetActive(false);
        return;
    }
    if (frame->Global()->GameState != Sim::GameState::Playing) return;
    if (!guideMsg_gameStart.isInformed) ShowNewbieGuidMessage(guideMsg_gameStart, false);
    const lockstep::EntityRef followed = controller->CurrentReference();
    const Sim::Character* character = frame->TryGet<Sim::Character>(followed);
    if (character == nullptr) return;
    const Sim::Sight* sight = frame->TryGet<Sim::Sight>(followed);
    if (character->InWater && !guideMsg_water.isInformed) ShowNewbieGuidMessage(guideMsg_water, false);
    else if (sight != nullptr && sight->BushIndex != 0 && !guideMsg_bush.isInformed) ShowNewbieGuidMessage(guideMsg_bush, false);
}

void IngameNewbieGuide::ShowNewbieGuidMessage(NewbieGuideMessage& msg, bool flexibleDuration) {
    if (&msg == currentMsg || (currentMsg != nullptr && currentMsg->lifetime > 0)) return;
    const float duration = flexibleDuration ? static_cast<float>(msg.text.size()) * 0.1f + 2 : 5;
    msg.lifetime = duration;
    msg.duration = duration;
    currentMsg = &msg;
    if (GuideMessageText) GuideMessageText->SetText(msg.text);
    msg.isInformed = true;
    if (!coroutine_msgProc.IsRunning()) coroutine_msgProc = StartRoutine(ChangeMessageProcess(), "ChangeMessageProcess");
}

engine::Routine IngameNewbieGuide::FadeTo(engine::Ref<engine::CanvasGroup> group, float to, float duration) {
    if (!group) co_return;
    const float from = group->Alpha();
    float t = 0;
    while (group && t < duration) {
        group->SetAlpha(from + (to - from) * (t / duration));
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    if (group) group->SetAlpha(to);
}

engine::Routine IngameNewbieGuide::ChangeMessageProcess() {
    StopRoutine("GuideFade");
    StartRoutine(FadeTo(CanvasGroup, 1, 0.3f), "GuideFade");
    co_await engine::WaitForSeconds(0.3);
    while (currentMsg != nullptr && currentMsg->lifetime > 0) {
        co_await engine::NextFrame{};
        if (currentMsg != nullptr) currentMsg->lifetime -= static_cast<float>(engine::Time::DeltaTime());
    }
    coroutine_msgProc = {};
    StartRoutine(FadeTo(CanvasGroup, 0, 1), "GuideFade");
}
