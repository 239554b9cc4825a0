/*
 * Runs the opening, defeat and finish panels of a match. The opening panel watches the predicted
 * frame on each update and turns changes of the game state into the READY banner, the start flash,
 * sounds and voices. The defeat panel is filled on request from the controller's result data, and
 * its button sends the local player on to spectating or to the reward. The finish panel plays its
 * sound at once and shows the matching alert a second later.
 */
#include "client/Game/UI/MatchPhasePanels.h"

#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/engine/Engine.h"
#include "sim/combat/CharacterUtilities.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// Stays silent when the clip or the sound manager is missing; callers need no check.
void PlaySfx(const char* path) {
    if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>(path))
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayPooledEffect(clip, 1, MixerType::Sfx2D);
}

void PlayVoice(const std::string& key) {
    HudRegistry::With<IVoiceController>([&](IVoiceController& v) { v.PlayVoice(key); });
}

// Gives null when there is no atlas manager.
std::shared_ptr<engine::Sprite> AtlasSprite(AtlasManager::eAtlasTypes type, const std::string& name) {
    AtlasManager* atlases = AtlasManager::Instance();
    return atlases != nullptr ? atlases->GetSpriteFromAtlasType(type, name) : nullptr;
}

// The result is a string key, which UpdateUI looks up before showing it. The return after the
// switch covers values outside the four cases.
const char* KillerName(IngameResultData::KillerTypes type) {
    switch (type) {
        case IngameResultData::KillerTypes::Player: return "Player";
        case IngameResultData::KillerTypes::NPC: return "NPC";
        case IngameResultData::KillerTypes::DangerZone: return "DangerZone";
        case IngameResultData::KillerTypes::Train: return "Train";
    }
    return "Player";
}

}  // namespace

// ---- opening ---------------------------------------------------------------------------------

void OpeningPanel::OnEnable() {
    SceneBehaviour::OnEnable();
    if (IngameController* controller = IngameController::Instance()) {
        // Remembers the very controller that issued the token, so OnDisable unsubscribes from that
        // one and skips the call if it is gone.
        subscribed_ = engine::Ref<IngameController>(controller);
        referenceToken_ = controller->OnCurrentReferenceChanged.Subscribe([this](lockstep::EntityRef e) { OnCurrentReferenceChanged(e); });
    }
}

void OpeningPanel::OnDisable() {
    if (subscribed_) subscribed_->OnCurrentReferenceChanged.Unsubscribe(referenceToken_);
    subscribed_ = {};
    SceneBehaviour::OnDisable();
}

// Decides whether READY still makes sense. If play has begun and the frame holds no RoundData, the
// banner is skipped; before play, or with RoundData present, it is kept. The entity passed in does
// not matter, only the frame at that moment.
void OpeningPanel::OnCurrentReferenceChanged(lockstep::EntityRef) {
    Sim::Frame* frame = nullptr;
    if (!Utilities::GetOskamirRunnerPredictedFrame(frame)) return;
    const Sim::GameState state = frame->Global()->GameState;
    if (state >= Sim::GameState::Playing)
        IsSkippedAlertMessage = frame->TryGetSingleton<Sim::RoundData>() == nullptr;
    else
        IsSkippedAlertMessage = false;
}

void OpeningPanel::OnUpdate() {
    Sim::Frame* frame = nullptr;
    if (!Utilities::GetOskamirRunnerPredictedFrame(frame)) return;
    if (IsSkippedAlertMessage) {
        if (Ready) {
            // The banner is destroyed, not hidden, so skipping is final for this panel. Clearing
            // the reference makes later updates leave early.
            engine::Engine::Current().Destroy(Ready.Get());
            Ready = {};
        }
        return;
    }
    if (!Ready) return;
    const auto state = static_cast<std::int32_t>(frame->Global()->GameState);
    // The banner appears while the state is 0 or below and gives way at 1 or 2. A client whose
    // first frame is already at 1 never showed the banner, so it gets neither flash nor start
    // voices.
    if (!Ready->ActiveSelf() && state <= 0) {
        PlayVoice("GameStart1");
        ++startEffects_;
        Ready->SetActive(true);
    } else if (Ready->ActiveSelf() && (state == 1 || state == 2)) {
        // Hiding the banner first is what makes this branch run once, since it requires the banner
        // to be active.
        Ready->SetActive(false);
        PlaySfx("Audios/Game/sfx_start_1.ogg");
        InstancePool::FetchUnmanaged("Prefabs/Game/Start", &GetGameObject());
        IngameController* controller = IngameController::Instance();
        const Sim::Player* player = controller != nullptr ? frame->TryGet<Sim::Player>(controller->CurrentReference()) : nullptr;
        // The flash and the sound do not depend on the player; the voices do, because the second
        // line is chosen by pilot type.
        if (player != nullptr) StartRoutine(VoicePair(static_cast<std::int32_t>(player->PilotType)), "StartVoices");
    }
}

// Takes the pilot type as a plain number, so nothing from the frame has to stay valid across the
// wait.
engine::Routine OpeningPanel::VoicePair(std::int32_t pilotType) {
    ++startEffects_;
    IVoiceController* voices = HudRegistry::Service<IVoiceController>();
    engine::AudioSource* source = voices != nullptr ? voices->PlayVoiceForce("GameStart2") : nullptr;
    // Waits for the length of the first clip, so a 1.2 second line delays the pilot's line by 1.2
    // seconds. If nothing is playing, the second line follows at once.
    if (source != nullptr && source->IsPlaying() && source->clip) co_await engine::WaitForSeconds(source->clip->length);
    ++startEffects_;
    PlayVoice(rk::EnumToString(static_cast<Sim::PilotType>(pilotType)) + "GameStart");
}

void OpeningReadyDirect::OnEnable() { StartRoutine(DropIn(), "DropIn"); }

// Holds the banner at height 200 for a quarter of a second, then lowers it evenly to -125 within
// half a second. Halfway, at t = 0.25, it stands at 200 - 325 * 0.5 = 37.5. The x position is left
// as it is.
engine::Routine OpeningReadyDirect::DropIn() {
    engine::RectTransform* rect = GetGameObject().GetRectTransform();
    if (rect == nullptr) co_return;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, 200});
    co_await engine::WaitForSeconds(0.25);
    float t = 0;
    while (t < 0.5f) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, 200 + (-125 - 200) * (t / 0.5f)});
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    // The loop can end before drawing the final height, so it is set exactly here.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, -125});
}

void OpeningReadyDirect::OnUpdate() {
    const float step = 50.0f * static_cast<float>(engine::Time::DeltaTime());
    for (auto& rect : MoveLefts) {
        if (!rect) continue;
        engine::Vector2 p = rect->AnchoredPosition();
        p.x -= step;
        // Moves the bar back by a full cycle instead of to a fixed start, which preserves the
        // overshoot and with it the spacing: -207 becomes -42, not -40.
        if (p.x <= -205) p.x += 165;
        rect->SetAnchoredPosition(p);
    }
    for (auto& rect : MoveRights) {
        if (!rect) continue;
        engine::Vector2 p = rect->AnchoredPosition();
        p.x += step;
        if (p.x >= 205) p.x -= 165;
        rect->SetAnchoredPosition(p);
    }
}

// ---- defeat ----------------------------------------------------------------------------------

void DefeatPanel::OnStart() {
    if (SpectateButton) DravoUIExtensions::SetListener(SpectateButton->onClick, [this] { OnClickSpectateButton(); });
}

// After cloning, the references still name the original's children, so each is exchanged for its
// counterpart in the clone. A new reference field must be added here too, or a clone would write
// to the original panel.
void DefeatPanel::OnCloned(const engine::CloneMap& map) {
    KillerUnitIcon = map.Remap(KillerUnitIcon);
    for (auto& icon : DefeatIcons) icon.Icon = map.Remap(icon.Icon);
    DieText = map.Remap(DieText);
    AttackerNameText = map.Remap(AttackerNameText);
    RankText = map.Remap(RankText);
    KillCountText = map.Remap(KillCountText);
    SpectateButton = map.Remap(SpectateButton);
}

void DefeatPanel::UpdateUI() {
    Sim::Frame* frame = nullptr;
    // The texts come from ResultData, not from the frame; without a verified frame the panel keeps
    // what it showed before.
    if (!Utilities::GetOskamirRunnerVerifiedFrame(frame)) return;
    const IngameResultData& data = IngameController::ResultData;
    // Starts with the general name for the killer type. For a player killer it is replaced below,
    // once the runtime player has been found.
    if (AttackerNameText) AttackerNameText->SetText(Strings::Get(KillerName(data.KillerType)));
    auto die = [this](const char* key) {
        if (DieText) DieText->SetText(Strings::Get(key));
    };
    switch (data.KillerType) {
        case IngameResultData::KillerTypes::Player: {
            die("TextDiePlayer");
            const Sim::RuntimeConfig::Player* killer = nullptr;
            IngameController* controller = IngameController::Instance();
            if (controller != nullptr && controller->TryGetRuntimePlayer(data.KillerEntityRef, killer) && killer != nullptr) {
                const auto& pilots = Tables::Pilot();
                // The row is null when the table is not loaded or has no such pilot; the icon then
                // keeps its previous sprite.
                const PilotTableRow* row = pilots ? (*pilots)[static_cast<std::int32_t>(killer->PilotType)] : nullptr;
                if (KillerUnitIcon && row != nullptr) KillerUnitIcon->SetSprite(AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, row->Icon));
                if (AttackerNameText) AttackerNameText->SetText(killer->Name.value_or(""));
                PlayVoice(rk::EnumToString(killer->PilotType) + "Kill");
            }
            break;
        }
        case IngameResultData::KillerTypes::NPC:
            die("TextDieMonster");
            if (KillerUnitIcon)
                KillerUnitIcon->SetSprite(AtlasSprite(AtlasManager::eAtlasTypes::UI_Ingame, fmt::format("NPC_{}", data.KillerNPCType)));
            PlayVoice("NpcDeath");
            break;
        case IngameResultData::KillerTypes::DangerZone: die("TextDieHellfire"); break;
        case IngameResultData::KillerTypes::Train: die("TextDieTrain"); break;
    }
    // Clears icons left from an earlier call before showing the one that fits this killer.
    for (auto& icon : DefeatIcons)
        if (icon.Icon) icon.Icon->SetActive(false);
    for (auto& icon : DefeatIcons)
        if (icon.Type == data.KillerType && icon.Icon) {
            icon.Icon->SetActive(true);
            break;
        }
    if (RankText) RankText->SetText(std::to_string(data.Rank));
    if (KillCountText) KillCountText->SetText(std::to_string(data.KillCount));
}

void DefeatPanel::OnClickSpectateButton() {
    GetGameObject().SetActive(false);
    Sim::Frame* frame = nullptr;
    std::int32_t players = 0, teams = 0;
    // The counts start at 0, so without a frame the choice below falls on the reward. With one
    // team left there is also no contest to watch: 1 gives Reward, 3 gives Spectating.
    if (Utilities::GetOskamirRunnerPredictedFrame(frame)) Sim::Utilities::GetRemainCount(*frame, players, teams);
    if (IngameController* controller = IngameController::Instance())
        controller->SetLocalGameState(teams < 2 ? IngameController::GameState::Reward : IngameController::GameState::Spectating);
}

// ---- finish ----------------------------------------------------------------------------------

void FinishAlertPanel::UpdateUI(IngameController::GameState state) {
    PlaySfx("Audios/Game/sfx_ending.ogg");
    StartRoutine(ShowAlert(state), "ShowAlert");
}

engine::Routine FinishAlertPanel::ShowAlert(IngameController::GameState state) {
    co_await engine::WaitForSeconds(1);
    // States other than the two finish states show no alert, although the sound has already
    // played.
    if (state == IngameController::GameState::FinishLose && GameOverAlert) GameOverAlert->SetActive(true);
    if (state == IngameController::GameState::FinishWin && WinAlert) WinAlert->SetActive(true);
}
