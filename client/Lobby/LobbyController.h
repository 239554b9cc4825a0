#pragma once
// The "Lobby" scene's controller, alive as long as the scene whatever page is current: at scene
// start it asks for the mail list, waits for the connection, asks for the party when it is not
// known, offers one running package a session and rejoins a remembered custom room; on a found
// match it vibrates (when enabled), plays the match-found sound and opens the match-found popup
// by path (an absent popup is logged and the match is started at once). It also owns the
// lobby's match-found music entry and the slot of the lobby model's signature voice.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/base/Event.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Routine.h"
#include "protocol/core/Timestamp.h"

struct CompletedMatchInfo;
namespace C2G {
struct FailStartingGameSig;
struct JoinRoomRes;
struct PConditionalInAppPackageInfo;
}  // namespace C2G

class LobbyController final : public SceneBehaviour<LobbyController> {
public:
    static constexpr std::string_view MatchFoundPopupPath = "Prefabs/UI/Popup/MatchFoundPopup";
    static constexpr std::string_view EncouragePackagePopupPath = "Prefabs/UI/Popup/EncouragePackagePopup";
    static constexpr std::string_view MatchFoundSfxPath = "Audios/Game/sfx_matchfound.ogg";

    std::shared_ptr<engine::AudioClip> MatchFoundAudioClip;
    std::shared_ptr<engine::AudioClip> TestAudioClip;  // set in the scene; never read

    // The first unpurchased package, in list order, that is still running at `now` (end − now
    // above 0 s); null when there is none.
    static const C2G::PConditionalInAppPackageInfo* FindRunningPackage(const std::vector<C2G::PConditionalInAppPackageInfo>& packages,
                                                                       rk::proto::Timestamp now);
    // The toast of a failed rejoin reply ("" for success).
    static std::string RejoinToast(const C2G::JoinRoomRes& res);

    void PlayMatchFoundBGM();
    void SetCurrentSignatureAudioSource(engine::AudioSource* source);
    void StopSignatureSound();
    engine::AudioSource* CurrentSignatureAudioSource() const { return signatureAudioSource_.Get(); }

    void OnMatchSuccess(const CompletedMatchInfo& matchInfo);
    void OnFailStartingGameSig(const C2G::FailStartingGameSig& res);

    // Opens the package offer popup for `offer` (installed by the shop's popup; without one the
    // popup is opened by path and handed nothing).
    static inline std::function<void(const C2G::PConditionalInAppPackageInfo&)> ShowEncouragePackagePopup;
    // Opens the custom-room page for a joined room (installed by the custom-room screen;
    // without one the page is opened by path with FriendlyMatchScreenData).
    static inline std::function<void(const C2G::JoinRoomRes&, const std::string& roomCode)> OpenFriendlyMatchScreen;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine SceneStart();
    void OnJoinRoomRes(const C2G::JoinRoomRes& res, const std::string& code);
    rk::EventToken matchFoundToken_ = 0;
    engine::Ref<engine::AudioSource> signatureAudioSource_;
};
