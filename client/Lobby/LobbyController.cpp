/*
 * Runs the lobby scene's one-time start sequence and reacts to matchmaking events while the scene
 * lives. OnCreate subscribes, OnStart launches SceneStart as a routine, and OnDestroy gives the
 * subscriptions back. The package offer and the custom-room page each go through a static callback
 * when one is installed, and through LobbyPages by path otherwise. The handlers check that a
 * manager exists before they use it, because they run at times the controller does not choose.
 */
#include "client/Lobby/LobbyController.h"

#include "client/Lobby/LobbyHeadUpDisplay.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/GameSettings.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/User/MailStructure.h"
#include "client/User/SessionData.h"
#include "client/User/ShopStructure.h"
#include "client/User/TeamStructure.h"
#include "client/User/TimeStructure.h"
#include "client/User/UserData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "protocol/C2G/FriendlyRoom.h"
#include "protocol/C2G/Matchmaking.h"
#include "sim/enums/EnumTraits.h"

namespace {

using session_access::Session;

void Toast(const std::string& text) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(text, 2);
}

void VibrateIfEnabled(engine::Engine& eng) {
    if (GameSettings::VibrationEnabled().Value() && eng.GetDevice().HasVibrator()) eng.GetDevice().Vibrate();
}

}  // namespace

void LobbyController::OnCreate() {
    SceneBehaviour::OnCreate();
    // The event is static and the handler captures this, so the token has to be returned in
    // OnDestroy; otherwise a later match would call a destroyed controller.
    matchFoundToken_ = MatchManager::OnMatchmakingSuccess.Subscribe([this](const CompletedMatchInfo& info) { OnMatchSuccess(info); });
    if (NetworkManager::Exists()) NetworkManager::Instance()->Subscribe<C2G::FailStartingGameSig>(this, &LobbyController::OnFailStartingGameSig);
    if (LobbyHeadUpDisplay* bar = LobbyHeadUpDisplay::Instance()) bar->RefreshText();
}

void LobbyController::OnStart() { StartRoutine(SceneStart(), "sceneStart"); }

void LobbyController::OnDestroy() {
    MatchManager::OnMatchmakingSuccess.Unsubscribe(matchFoundToken_);
    if (NetworkManager::Exists())
        NetworkManager::Instance()->Unsubscribe<C2G::FailStartingGameSig>(this, &LobbyController::OnFailStartingGameSig);
    SceneBehaviour::OnDestroy();
}

const C2G::PConditionalInAppPackageInfo* LobbyController::FindRunningPackage(const std::vector<C2G::PConditionalInAppPackageInfo>& packages,
                                                                             rk::proto::Timestamp now) {
    const std::int64_t nowTicks = now.UtcTicks();
    for (const auto& p : packages) {
        if (p.isPurchased) continue;
        // The end must lie strictly after now: at tick 1000 a package ending at 1000 is over, and
        // one ending at 1001 still runs. The result points into packages, so it is valid only
        // while that list is unchanged.
        if (p.endDateTime.UtcTicks() > nowTicks) return &p;
    }
    return nullptr;
}

std::string LobbyController::RejoinToast(const C2G::JoinRoomRes& res) {
    switch (res.errorCode) {
        case MsgErrorCode::Success:
            return {};
        case MsgErrorCode::ContentErrorFullRoomSlot:
            return "Room is full";
        case MsgErrorCode::ContentErrorRoomCodeNotExist:
            return "Room not exists";
        default:
            // An error without its own wording is shown by its enum name.
            return rk::EnumToString(res.errorCode);
    }
}

engine::Routine LobbyController::SceneStart() {
    if (SessionData* session = Session(); session != nullptr && session->Mail) session->Mail->Refresh();
    while (!(NetworkManager::Exists() && NetworkManager::Instance()->Connected())) co_await engine::NextFrame{};
    // Fetched again instead of reusing the pointer from above, since frames may have passed while
    // waiting for the connection and the session may be gone.
    SessionData* session = Session();
    if (session == nullptr) co_return;
    if (session->Team && !session->Team->IsInitialized) session->Team->RequestTeamFullInfo();
    if (session->Shop && session->Time) {
        const rk::proto::Timestamp now{session->Time->UtcNowTicks(), rk::proto::TimeKind::Utc};
        if (const C2G::PConditionalInAppPackageInfo* offer = FindRunningPackage(session->Shop->ConditionalPackages, now)) {
            // insert reports true only for an ID not yet in the set, so this one call both tests
            // and records the offer. Only the first running package is considered: when that one
            // was already shown, no other takes its place.
            if (session->Shop->ConditionalPackageDisplayed.insert(offer->shopMasterID).second) {
                // offer points into the session's own list; the copy stays valid if opening the
                // popup changes that list.
                const C2G::PConditionalInAppPackageInfo copy = *offer;
                if (ShowEncouragePackagePopup)
                    ShowEncouragePackagePopup(copy);
                else
                    LobbyPages::OpenPopup(EncouragePackagePopupPath);
            }
        }
    }
    if (UserData::FriendlyMatchRoomCode && !UserData::FriendlyMatchRoomCode->empty()) {
        C2G::JoinRoomReq req;
        req.roomCode = *UserData::FriendlyMatchRoomCode;
        const std::string code = *UserData::FriendlyMatchRoomCode;
        // The reply may arrive after the scene has been left, so the callback holds a Ref and does
        // nothing when the controller is gone. The code is captured by value, which ties the reply
        // to the room that was asked for.
        const engine::Ref<LobbyController> self(this);
        NetworkManagerExtensions::SendWithBlocking<C2G::JoinRoomRes>(*NetworkManager::Instance(), req,
                                                                    [self, code](const C2G::JoinRoomRes& res) {
                                                                        if (LobbyController* c = self.Get()) c->OnJoinRoomRes(res, code);
                                                                    });
    }
}

void LobbyController::OnJoinRoomRes(const C2G::JoinRoomRes& res, const std::string& code) {
    if (res.errorCode != MsgErrorCode::Success) {
        Toast(RejoinToast(res));
        return;
    }
    if (OpenFriendlyMatchScreen) {
        OpenFriendlyMatchScreen(res, code);
        return;
    }
    auto data = std::make_shared<FriendlyMatchScreenData>();
    data->RuleSetID = res.ruleSetTid;
    data->RoomCode = code;
    // A missing list leaves SlotInfos empty, and empty entries are skipped, so an index in
    // SlotInfos need not be the index in the reply. The waiting list is treated the same way.
    if (res.slotList)
        for (const auto& s : *res.slotList)
            if (s) data->SlotInfos.push_back(*s);
    if (res.waitingSlotList)
        for (const auto& s : *res.waitingSlotList)
            if (s) data->WaitingSlotInfos.push_back(*s);
    data->MapId = res.mapTid;
    data->IsFixedLevel = res.isFixedLevel;
    // The reply tells whether ascension levels are enabled and the page data whether they are
    // fixed, hence the negation.
    data->IsFixedAscensionLevel = !res.isEnableAscensionLevel;
    data->EnablePowerStone = res.enablePowerStone;
    data->IsObserverMode = res.isObserverMode;
    data->IsPlayWithAI = res.isPlayWithAI;
    data->AIDifficulty = res.aiDifficulty;
    LobbyPages::OpenScreen(LobbyScreenPaths::FriendlyMatch, data);
}

void LobbyController::OnMatchSuccess(const CompletedMatchInfo&) {
    VibrateIfEnabled(GetEngine());
    if (SoundManager::Exists()) {
        auto clip = GetEngine().GetResources().Load<engine::AudioClip>(MatchFoundSfxPath);
        if (clip) SoundManager::Instance()->PlayEffect(clip, 1, MixerType::Sfx2D);
    }
    // Opening can yield null even for a registered path. That case falls through as well, so the
    // match then starts without the popup.
    if (LobbyPages::HasPopup(MatchFoundPopupPath) && LobbyPages::OpenPopup(MatchFoundPopupPath) != nullptr) return;
    rk::Log::Warning("[LobbyController.OnMatchSuccess] no match-found popup at '{}'; the match starts at once", MatchFoundPopupPath);
    if (MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr) match->LoadingAndStartGame({});
}

void LobbyController::OnFailStartingGameSig(const C2G::FailStartingGameSig&) { VibrateIfEnabled(GetEngine()); }

void LobbyController::PlayMatchFoundBGM() { BackgroundMusic::AddBackgroundMusic(GetGameObject(), MatchFoundAudioClip, true, true); }

void LobbyController::SetCurrentSignatureAudioSource(engine::AudioSource* source) {
    // The old voice is stopped before the slot is overwritten, because afterwards the controller
    // has no reference to stop it with. Passing null just stops it and empties the slot.
    StopSignatureSound();
    signatureAudioSource_ = engine::Ref<engine::AudioSource>(source);
}

void LobbyController::StopSignatureSound() {
    if (engine::AudioSource* s = signatureAudioSource_.Get()) s->Stop();
}
