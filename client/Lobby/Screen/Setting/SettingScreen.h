#pragma once
// The settings page with two tabs. Game settings: music, effects, voice, camera shake, push
// notices and vibration as On/Off button pairs (the visible button flips the setting), the
// movement-stick type as three exclusive toggles, and the voice and text language popups. Account:
// the sign-in provider and e-mail, the customer-service code, coupon, terms and inquiry pages,
// logout, the account deletion and its cancellation countdown, the linked outside account and the
// version. Every change is stored at once. Main thread only.
#include <cstdint>
#include <string_view>

#include "client/Lobby/LobbyViewData.h"
#include "client/OutgameCore/UIController.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class SettingScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::Setting;
    struct Data : ScreenBase::Data {};

    engine::Ref<engine::GameObject> GameSettingsPanel, AccountSettingsPanel;
    engine::Ref<::TabLayout> TabLayout;
    engine::Ref<engine::Button> BGMOn, SfxOn, VoiceOn, ShakeOn, PushOn, VibrationOn;
    engine::Ref<engine::Button> BGMOff, SfxOff, VoiceOff, ShakeOff, PushOff, VibrationOff;
    engine::Ref<engine::Text> SelectedVoiceLanguageText, SelectedTextLanguageText;
    engine::Ref<engine::Button> VoiceLanguageSelectButton, TextLanguageSelectButton;
    engine::Ref<engine::Toggle> MovestickFloat, MovestickFixed, MovestickDynamic;
    engine::Ref<engine::GameObject> VibrationOption, VibrationOptionSeparator;
    engine::Ref<engine::GameObject> GoogleIcon, AppleIcon, FacebookIcon;
    engine::Ref<engine::Text> EmailAddress;
    engine::Ref<engine::Button> TermsButton, InquiryButton, LogoutButton, AccountDeleteButton, AccountDeleteCancelButton;
    engine::Ref<engine::Text> AccountDeleteRemainTimeText;
    engine::Ref<engine::Text> CSCodeText;
    engine::Ref<engine::Button> CSCodeCopyButton;
    engine::Ref<engine::GameObject> CouponButtonObject;
    engine::Ref<engine::Button> CouponButton;
    engine::Ref<engine::Button> DunmothConnectButton, DunmothDisconnectButton;
    engine::Ref<engine::Text> DunmothConnectText;
    engine::Ref<engine::Text> VersionText;

    void OnEnter() override;
    void Logout();
    void ProcessAccountDelete();
    void RefreshDunmothConnectionText();
    void UpdateAccountDeleteRelatedButtons();
    bool HasVibrator() const { return hasVibrator; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void BindGameSettings();
    void BindAccount();
    void RefreshLanguageLabels();
    void UnbindGameSettings();
    void StartLogoutSequence();
    engine::Routine LogoutSequence();
    engine::Routine DeleteCountdown();
    void UnsubscribeDunmoth();

    bool hasVibrator = true;
    engine::RoutineHandle timerCoroutine;
    rk::EventToken connectedToken_ = 0, disconnectedToken_ = 0;
};

// The logout road after a successful reply, as a routine: the stored sign-in e-mail is erased,
// one frame passes, then the publisher kit signs out; a success quits the application.
engine::Routine SettingLogoutSequence();

void RegisterSettingScreen();
