// The lobby's unit models (the selected pilot and robot, each in its own model view) and the
// reward flights of the first enter after a match, which drive the trophy gauge, the season-pass
// gauge and the currency bar as their icons arrive.
#include "client/Lobby/LobbyScreen.h"

#include "client/Common/MaterialController.h"
#include "client/Common/ModelRenderer.h"
#include "client/Lobby/LobbyBattlePassButton.h"
#include "client/Lobby/LobbyHeadUpDisplay.h"
#include "client/Lobby/LobbyTrophyGauge.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsContentUI/RewardParticles.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace {

using session_access::Session;

constexpr std::string_view StackLoopSfx = "Audios/Common/sfx_stack.ogg";
constexpr std::string_view StackPassSfx = "Audios/Common/sfx_stack_vp.ogg";

// Gives a null clip when no engine is running, so callers need no engine check of their own.
std::shared_ptr<engine::AudioClip> Clip(std::string_view path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    return eng != nullptr ? eng->GetResources().Load<engine::AudioClip>(path) : nullptr;
}

// A looping stack sound started at the first arrival and stopped at the last.
struct StackLoop {
    engine::Ref<engine::AudioSource> source;
    void Start() {
        // The final true asks for looping playback. The returned source is kept because a loop has
        // to be stopped explicitly.
        if (SoundManager::Exists()) source = engine::Ref<engine::AudioSource>(SoundManager::Instance()->PlayEffect(Clip(StackLoopSfx), 1, MixerType::Sfx2D, 0, true));
    }
    void Stop() {
        if (SoundManager::Exists() && source) SoundManager::Instance()->StopLoopSound(source.Get());
        // The reference is dropped even when the sound manager is gone, so a repeated Stop finds
        // nothing to stop.
        source.Reset();
    }
};

// A missing object gives a default vector instead of a failure, so a flight can still be scheduled
// when one of its end points is not set.
engine::Vector3 WorldOf(const engine::GameObject* go) { return go != nullptr ? go->GetTransform().Position() : engine::Vector3{}; }

}  // namespace

// Null when the panel or its gauge is missing, so callers test the result before they use it.
LobbyTrophyGauge* LobbyScreen::Gauge() const { return TrophyPanel ? TrophyPanel->TrophyGauge.Get() : nullptr; }

std::int32_t LobbyScreen::TrophyRewardStep() const {
    SessionData* session = Session();
    return session != nullptr && session->Trophy ? session->Trophy->PlayerTrophyRewardStep() : 0;
}

void LobbyScreen::UpdateTrophyButtonGauge() {
    enterLog_.emplace_back("UpdateTrophyButtonGauge");
    if (LobbyTrophyGauge* gauge = Gauge()) gauge->UpdateUI();
}

void LobbyScreen::UpdateCurrentPilotStatus() {
    enterLog_.emplace_back("CurrentPilotStatus");
    engine::Text* text = CurrentPilotStatus.Get();
    if (text == nullptr) return;
    SessionData* session = Session();
    const auto pilot = session != nullptr && session->Pilot ? session->Pilot->Selected() : std::nullopt;
    if (!pilot) {
        // The text is cleared so that the level and trophies of an earlier pilot do not stay on
        // screen.
        text->SetText("");
        return;
    }
    // The session is used without a test here because a selected pilot can only have come from an
    // existing session. Missing trophy data is shown as 0.
    text->SetText(Strings::Format("Lobby_PilotStatus", pilot->Lv, session->Trophy ? session->Trophy->GetPilotTrophy(pilot->Id) : 0));
}

void LobbyScreen::UpdateModelRenderers() {
    enterLog_.emplace_back("UpdateModelRenderers");
    const auto data = LobbyData();
    // The signature animation plays unless the page data says otherwise, so opening the lobby
    // without data also plays it.
    const bool signature = data == nullptr || data->isPlaySigniture;
    PlayerRendererSetting(true, signature);
    PlayerRendererSetting(false, signature);
}

// Replaces the model in one of the two views: release the old instance, prepare the renderer, find
// the path for the selected unit, then fetch and place the new instance. Each early return leaves
// the view empty, with the field reset.
void LobbyScreen::PlayerRendererSetting(bool isPilotRenderer, bool isPlaySigniture) {
    engine::Ref<engine::GameObject>& field = isPilotRenderer ? PilotModelObject : RobotModelObject;
    ModelRenderer* renderer = isPilotRenderer ? PilotModelRenderer.Get() : RobotModelRenderer.Get();
    // Done before the renderer test, so the old instance goes back to the pool even when there is
    // no renderer to show a new one.
    if (field) {
        InstancePool::ReleaseWithChildren(field.Get());
        field.Reset();
    }
    if (renderer == nullptr) return;
    renderer->Initialize(true);
    SessionData* session = Session();
    std::optional<std::string> path;
    if (isPilotRenderer) {
        // Hidden first and shown again only when no pilot is found, so a notice from an earlier
        // call disappears once a pilot is selected.
        if (SelectedPilotUnavailable) SelectedPilotUnavailable->SetActive(false);
        const auto pilot = session != nullptr && session->Pilot ? session->Pilot->Selected() : std::nullopt;
        if (!pilot) {
            rk::Log::Warning("[PlayerRendererSetting] selectedPilotData is null");
            if (SelectedPilotUnavailable) SelectedPilotUnavailable->SetActive(true);
            return;
        }
        path = Paths::PilotOutgame(pilot->Id, pilot->SelectedSkinId);
    } else {
        const RobotData* robot = session != nullptr && session->Robot ? session->Robot->Selected() : nullptr;
        if (robot == nullptr) return;  // no robot view without a selected robot
        path = Paths::RobotOutgame(robot->Id, robot->SelectedSkinId);
    }
    engine::Transform* parent = renderer->ModelTransform();
    if (!path || parent == nullptr) return;
    engine::GameObject* instance = InstancePool::Fetch(*path, InstancePool::Category::Outgame, &parent->GetGameObject());
    if (instance == nullptr) {
        rk::Log::Warning("[PlayerRendererSetting] no model at '{}'", *path);
        return;
    }
    // Stored only after a successful fetch, so ReleaseModels and the next call here return exactly
    // the instance that is in the view.
    field = engine::Ref<engine::GameObject>(instance);
    // An instance from the pool can carry the position and rotation of its last use, so both are
    // reset relative to the new parent.
    instance->GetTransform().SetLocalPosition({0, 0, 0});
    instance->GetTransform().SetLocalEulerAngles({0, 0, 0});
    // Added only when absent, because a reused instance may still have the controller from an
    // earlier pass through here.
    if (instance->GetComponent<MaterialController>() == nullptr) instance->AddComponent<MaterialController>();
    // Applied to the whole hierarchy, so that child parts are on the renderer's layer as well as
    // the root.
    instance->SetLayerRecursively(renderer->Layer());
    if (isPlaySigniture)
        if (auto* model = instance->GetComponentInChildren<OutgameUnitModel>()) model->PlaySignature(true, true);
    engine::Vector3 angles = parent->LocalEulerAngles();
    // Only the turn around the vertical axis is set: 0 degrees for the pilot and -22 for the
    // robot. The x and z angles of the parent are read and written back unchanged.
    angles.y = isPilotRenderer ? 0.0f : -22.0f;
    parent->SetLocalEulerAngles(angles);
}

// Empties both views. The instances go back to the pool before their renderers are released, and
// the fields are reset so that a second call does not return the same instance twice.
void LobbyScreen::ReleaseModels() {
    for (bool pilot : {true, false}) {
        engine::Ref<engine::GameObject>& field = pilot ? PilotModelObject : RobotModelObject;
        if (field) InstancePool::ReleaseWithChildren(field.Get());
        field.Reset();
        if (ModelRenderer* renderer = pilot ? PilotModelRenderer.Get() : RobotModelRenderer.Get()) renderer->Release();
    }
}

void LobbyScreen::AnimateIngameRewardParticles() {
    enterLog_.emplace_back("AnimateIngameRewardParticles");
    SessionData* session = Session();
    if (session == nullptr || !session->LobbyReward) return;
    const auto& reward = *session->LobbyReward;
    // The routine starts only if there is something to fly. Rewards of 0 trophies, 0 pass points
    // and 20 gold are enough, while all zeros start nothing.
    if (reward.Trophy > 0 || reward.PassPoint > 0 || reward.GetCurrency(CurrencyType::Gold) > 0) StartRoutine(WaitLoopThenEmit(), "rewardFlights");
}

// Holds the flights back until the page's animator has reached its Loop state. At least one frame
// passes first, even if the state is already there.
engine::Routine LobbyScreen::WaitLoopThenEmit() {
    co_await engine::NextFrame{};
    while (true) {
        // Fetched again on each pass, so an animator that disappears during the wait ends the loop
        // instead of being used.
        engine::Animator* animator = GetAnimator();
        // A page animator without a "Loop" state never reaches it: emit at once.
        if (animator == nullptr || !animator->HasState(0, "Loop") || animator->GetCurrentAnimatorStateInfo(0).IsName("Loop")) break;
        co_await engine::NextFrame{};
    }
    EmitRewardParticle(1.2f);
}

// Builds one schedule with up to three flights and plays it. Trophies go in the first phase, pass
// points and gold together in the second. Each step takes a first-arrival handler, which starts
// the gauges and sounds, and a last-arrival handler, which stops the looping sound.
void LobbyScreen::EmitRewardParticle(float interval) {
    SessionData* session = Session();
    if (session == nullptr || !session->LobbyReward) return;
    auto& reward = *session->LobbyReward;
    using Particle = RewardParticleEffectManager::ParticleType;
    auto sequence = RewardParticleEffectManager::AnimationScheduler::CreateSchedule();
    const int phaseA = sequence->AddPhase();
    const int phaseB = sequence->AddPhase();
    sequence->phaseInterval = interval;
    // With the interval of 1.2 passed by WaitLoopThenEmit, the steps of the second phase are 1.44
    // apart.
    sequence->phases[static_cast<std::size_t>(phaseB)].stepInterval = interval * 1.2f;
    const engine::Ref<LobbyScreen> self(this);
    if (reward.Trophy > 0) {
        // Held by shared pointer because the handlers run after this method has returned, and both
        // need the same object.
        auto loop = std::make_shared<StackLoop>();
        // Copied so that the handler works with the amount that was scheduled, whatever happens to
        // the reward data before the icons arrive.
        const std::int32_t pending = reward.Trophy;
        sequence->AddStep(
            phaseA, Particle::Trophy, pending, WorldOf(TrophyLinkButton ? &TrophyLinkButton->GetGameObject() : nullptr),
            WorldOf(trophyParticleReceiver.Get()),
            [self, loop, pending](RewardParticleEffectManager::Handler&) {
                LobbyScreen* s = self.Get();
                if (s == nullptr) return;
                if (LobbyTrophyGauge* gauge = s->Gauge()) {
                    s->StartRoutine(gauge->GaugeProcess(), "trophyGauge");
                    // The total already includes the new trophies, so the count starts below it: a
                    // total of 530 with 30 pending runs from 500. The max keeps the start at 0
                    // when the pending amount is larger than the total.
                    s->StartRoutine(gauge->AnimateTextChanging(std::max(LobbyTrophyGauge::Total() - pending, 0), pending, 0.5f, 0), "trophyCount");
                }
                loop->Start();
            },
            [loop](RewardParticleEffectManager::Handler&) { loop->Stop(); });
    }
    if (reward.PassPoint > 0) {
        auto loop = std::make_shared<StackLoop>();
        const std::int32_t pending = reward.PassPoint;
        sequence->AddStep(
            phaseB, Particle::PassPoint, pending, WorldOf(RakmoorPassIcon.Get()), WorldOf(passPointParticleReceiver.Get()),
            [self, loop, pending, interval](RewardParticleEffectManager::Handler& handler) {
                LobbyScreen* s = self.Get();
                SessionData* session = Session();
                if (s != nullptr && s->BattlePassButton && session != nullptr && session->BattlePass)
                    if (auto* button = s->BattlePassButton->GetGameObject().GetComponent<LobbyBattlePassButton>()) {
                        // Read when the first icon arrives, not when the flight is scheduled, so
                        // the gauge ends at the points the session holds at that moment.
                        const std::int32_t points = session->BattlePass->CurrentSeasonProgression
                                                        ? session->BattlePass->CurrentSeasonProgression->PassPoint
                                                        : 0;
                        // The duration follows the flight, interval times number of icons: 20
                        // icons at 0.1 give 2, so the gauge fills while they land. The routine is
                        // started on the button, which owns the gauge, not on the screen.
                        button->StartRoutine(button->GaugeProcess(points - pending, points, handler.interval * static_cast<float>(handler.amount)),
                                             "GaugeProcess");
                    }
                (void)interval;
                if (SoundManager::Exists()) SoundManager::Instance()->PlayEffect(Clip(StackPassSfx), 1, MixerType::Sfx2D);
                loop->Start();
            },
            [loop](RewardParticleEffectManager::Handler&) { loop->Stop(); });
    }
    const std::int32_t gold = reward.GetCurrency(CurrencyType::Gold);
    if (gold > 0) {
        LobbyHeadUpDisplay* bar = LobbyHeadUpDisplay::Instance();
        std::shared_ptr<engine::AudioClip> stackup;
        // The arrival sound comes from the gold entry of the currency bar. If the bar or the entry
        // is missing, the clip stays null and the handler below skips it, but still starts the
        // loop.
        if (bar != nullptr)
            if (auto it = bar->CurrenciesByType.find(CurrencyType::Gold); it != bar->CurrenciesByType.end()) stackup = it->second->CommonElement.StackupSfx;
        auto loop = std::make_shared<StackLoop>();
        sequence->AddStep(
            phaseB, Particle::Gold, gold, WorldOf(RakmoorPassIcon.Get()), WorldOf(goldParticleReceiver.Get()),
            [loop, stackup](RewardParticleEffectManager::Handler&) {
                if (stackup && SoundManager::Exists()) SoundManager::Instance()->PlayEffect(stackup, 1, MixerType::Sfx2D);
                loop->Start();
            },
            [loop](RewardParticleEffectManager::Handler&) { loop->Stop(); });
    }
    // Cleared once the gold step has taken its amount, so another call does not fly the same gold
    // again. The step keeps its own copy and is not affected.
    reward.SetCurrency(CurrencyType::Gold, 0);
    // Comes last, after the phases and steps have been filled in.
    sequence->Play();
}
