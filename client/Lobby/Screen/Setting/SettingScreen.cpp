/*
 * Connects the settings page's widgets to the stored settings, the sound mixers, the publisher kit
 * and the server. OnCloned first points the widget references at the copy's own objects, then
 * OnCreate binds the handlers. Each OnEnter clears the game-setting handlers, writes the current
 * state into the widgets and binds them again, so that filling the page does not count as user
 * input. Logout and account deletion both ask the server first and, on success, run
 * SettingLogoutSequence outside the screen. While a deletion is reserved, a one-second routine
 * keeps the cancel button's caption current.
 */
#include "client/Lobby/Screen/Setting/SettingScreen.h"

#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/SocialPages.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/GameSettings.h"
#include "client/System/Managers/ApplicationExit.h"
#include "client/System/Managers/DunmothManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/Utilities/UtilitiesSystem.h"
#include "client/User/AccountStructure.h"
#include "client/User/BasicStructure.h"
#include "client/User/MailStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "protocol/C2G/Login.h"

namespace {

using session_access::Session;

// Takes a string key, not the text itself. Without a PopupManager the message is dropped silently.
void Toast(const std::string& key) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), 2);
}

// Handlers pass the mixer straight from SoundManager. An unassigned mixer is skipped, so the rest
// of the handler still stores the setting and flips the buttons.
void SetMixer(const std::shared_ptr<engine::AudioMixer>& mixer, std::string_view parameter, float db) {
    if (mixer) mixer->SetFloat(parameter, db);
}

// Works on the button's whole game object, so its caption disappears with it. A null button is
// ignored, which lets callers pass Ref::Get() unchecked.
void Show(engine::Button* b, bool on) {
    if (b != nullptr) b->GetGameObject().SetActive(on);
}
// The same for plain objects, taking the reference itself. An empty reference does nothing.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* go = g.Get()) go->SetActive(on);
}

// The pair's "On" button is visible while the setting is on.
void ShowPair(engine::Button* on, engine::Button* off, bool value) {
    // With value true the "On" button is shown and the "Off" button hidden; with false the
    // reverse. Both share one place in the row, so exactly one should be visible.
    Show(on, value);
    Show(off, !value);
}

// Switches the check mark's game object to match the toggle's state. It reads IsOn() rather than
// taking a value, so it must run after the state has changed.
void CheckGraphic(engine::Toggle* toggle) {
    if (toggle != nullptr)
        if (engine::Graphic* g = toggle->graphic.Get()) g->GetGameObject().SetActive(toggle->IsOn());
}

}  // namespace

// The references were filled while the prefab was built and name the prefab's own objects. Each is
// exchanged here for its counterpart in the copy. A widget reference added to the class must be
// added here too, or the copy would go on using the template's widget.
void SettingScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    // The loops go over pointers to the members, so that the assignment changes the fields and not
    // temporary copies.
    for (auto* r : {&GameSettingsPanel, &AccountSettingsPanel, &VibrationOption, &VibrationOptionSeparator, &GoogleIcon, &AppleIcon,
                    &FacebookIcon, &CouponButtonObject})
        *r = map.Remap(*r);
    for (auto* r : {&BGMOn, &SfxOn, &VoiceOn, &ShakeOn, &PushOn, &VibrationOn, &BGMOff, &SfxOff, &VoiceOff, &ShakeOff, &PushOff,
                    &VibrationOff, &VoiceLanguageSelectButton, &TextLanguageSelectButton, &TermsButton, &InquiryButton, &LogoutButton,
                    &AccountDeleteButton, &AccountDeleteCancelButton, &CSCodeCopyButton, &CouponButton, &DunmothConnectButton,
                    &DunmothDisconnectButton})
        *r = map.Remap(*r);
    for (auto* r : {&SelectedVoiceLanguageText, &SelectedTextLanguageText, &EmailAddress, &AccountDeleteRemainTimeText, &CSCodeText,
                    &DunmothConnectText, &VersionText})
        *r = map.Remap(*r);
    // These toggles and the tab layout are remapped one by one; the loops above each handle a
    // single reference type.
    MovestickFloat = map.Remap(MovestickFloat);
    MovestickFixed = map.Remap(MovestickFixed);
    MovestickDynamic = map.Remap(MovestickDynamic);
    TabLayout = map.Remap(TabLayout);
}

void SettingScreen::OnCreate() {
    // Must come before BindGameSettings, which reads hasVibrator to decide whether the vibration
    // pair gets handlers.
    hasVibrator = GetEngine().GetDevice().HasVibrator();
    BindGameSettings();
    BindAccount();
}

// Ends the deletion countdown along with the page's visible life and resets the handle. The next
// OnEnter starts a new countdown if a deletion is still reserved.
void SettingScreen::OnDisable() {
    RefreshLanguageLabels();
    if (timerCoroutine.IsRunning()) StopRoutine(timerCoroutine);
    timerCoroutine = {};
}

// The subscriptions sit in DunmothManager, outside this object, so they have to be removed when
// the screen goes.
void SettingScreen::OnDestroy() { UnsubscribeDunmoth(); }

// Both labels show the language's localized name, read afresh from GameSettings on each call.
void SettingScreen::RefreshLanguageLabels() {
    if (engine::Text* t = SelectedVoiceLanguageText.Get()) t->SetText(Strings::LocalizedLanguageString(GameSettings::VoiceLanguage()));
    if (engine::Text* t = SelectedTextLanguageText.Get()) t->SetText(Strings::LocalizedLanguageString(GameSettings::TextLanguage()));
}

// Runs from OnCreate and again at the end of each OnEnter, after UnbindGameSettings has emptied
// the events. An "On" button's handler turns its setting off. Tapping BGMOn, for example, sets
// BGMVolume to AudioOff_Volume, stores false, then hides BGMOn and shows BGMOff.
void SettingScreen::BindGameSettings() {
    const auto bind = [](engine::Button* button, std::function<void()> action) {
        if (button != nullptr) DravoUIExtensions::SetListener(button->onClick, std::move(action));
    };
    // SoundManager is looked up at the time of the tap, not when binding. If there is none, the
    // setting is still stored and the pair still flips.
    const auto sound = [] { return SoundManager::Instance(); };
    engine::Button* bgmOn = BGMOn.Get();
    engine::Button* bgmOff = BGMOff.Get();
    bind(bgmOn, [=] {
        if (SoundManager* s = sound()) SetMixer(s->MusicMixer, "BGMVolume", Constants::AudioOff_Volume);
        GameSettings::BGMEnabled().Set(false);
        ShowPair(bgmOn, bgmOff, false);
    });
    bind(bgmOff, [=] {
        if (SoundManager* s = sound()) SetMixer(s->MusicMixer, "BGMVolume", Constants::BGM_DefaultVolume);
        GameSettings::BGMEnabled().Set(true);
        ShowPair(bgmOn, bgmOff, true);
    });
    engine::Button* sfxOn = SfxOn.Get();
    engine::Button* sfxOff = SfxOff.Get();
    // Effects are split over a 2D and a 3D mixer. One setting drives both, so they must be changed
    // together.
    bind(sfxOn, [=] {
        if (SoundManager* s = sound()) {
            SetMixer(s->Sfx2DMixer, "SfxVolume", Constants::AudioOff_Volume);
            SetMixer(s->Sfx3DMixer, "SfxVolume", Constants::AudioOff_Volume);
        }
        GameSettings::SFXEnabled().Set(false);
        ShowPair(sfxOn, sfxOff, false);
    });
    bind(sfxOff, [=] {
        if (SoundManager* s = sound()) {
            // Each mixer has its own default level, so switching effects on restores two different
            // constants.
            SetMixer(s->Sfx2DMixer, "SfxVolume", Constants::Sfx2D_DefaultVolume);
            SetMixer(s->Sfx3DMixer, "SfxVolume", Constants::Sfx3D_DefaultVolume);
        }
        GameSettings::SFXEnabled().Set(true);
        ShowPair(sfxOn, sfxOff, true);
    });
    engine::Button* voiceOn = VoiceOn.Get();
    engine::Button* voiceOff = VoiceOff.Get();
    bind(voiceOn, [=] {
        if (SoundManager* s = sound()) SetMixer(s->VoiceMixer, "VoiceVolume", Constants::AudioOff_Volume);
        GameSettings::VoiceEnabled().Set(false);
        ShowPair(voiceOn, voiceOff, false);
    });
    bind(voiceOff, [=] {
        if (SoundManager* s = sound()) SetMixer(s->VoiceMixer, "VoiceVolume", Constants::Voice_DefaultVolume);
        GameSettings::VoiceEnabled().Set(true);
        ShowPair(voiceOn, voiceOff, true);
    });
    engine::Button* shakeOn = ShakeOn.Get();
    engine::Button* shakeOff = ShakeOff.Get();
    // Shake has no mixer to adjust; storing the value is all this handler does besides flipping
    // the pair.
    bind(shakeOn, [=] {
        GameSettings::ShakeEnabled().Set(false);
        ShowPair(shakeOn, shakeOff, false);
    });
    bind(shakeOff, [=] {
        GameSettings::ShakeEnabled().Set(true);
        ShowPair(shakeOn, shakeOff, true);
    });
    // The result arrives through a callback that may come after the page is gone, so references
    // are captured here instead of raw pointers. ShowPair accepts the null that Get() then yields.
    const engine::Ref<engine::Button> pushOn(PushOn.Get()), pushOff(PushOff.Get());
    const auto push = [pushOn, pushOff](bool value) {
        PelkManager* pelk = PelkManager::Instance();
        if (pelk == nullptr) return;
        // The pair flips on success alone. After a failure the old button stays visible and still
        // matches the agreed state, and the player can tap again.
        pelk->SetPushSetting(value, [pushOn, pushOff, value](bool success) {
            if (success) ShowPair(pushOn.Get(), pushOff.Get(), value);
        });
    };
    bind(pushOn.Get(), [push] { push(false); });
    bind(pushOff.Get(), [push] { push(true); });
    // Without a vibrator these buttons stay hidden, so they get no handlers.
    if (hasVibrator) {
        engine::Button* vibOn = VibrationOn.Get();
        engine::Button* vibOff = VibrationOff.Get();
        bind(vibOn, [=] {
            GameSettings::VibrationEnabled().Set(false);
            ShowPair(vibOn, vibOff, false);
        });
        bind(vibOff, [=] {
            GameSettings::VibrationEnabled().Set(true);
            ShowPair(vibOn, vibOff, true);
        });
    }
    const auto stick = [](engine::Toggle* toggle, ThumbstickPositionType type) {
        if (toggle == nullptr) return;
        const engine::Ref<engine::Toggle> ref(toggle);
        DravoUIExtensions::SetListener(toggle->onValueChanged, [ref, type](bool on) {
            CheckGraphic(ref.Get());
            (void)on;
            GameSettings::MovestickType().Set(type);
        });
    };
    stick(MovestickFloat.Get(), ThumbstickPositionType::Float);
    stick(MovestickFixed.Get(), ThumbstickPositionType::Fixed);
    stick(MovestickDynamic.Get(), ThumbstickPositionType::Dynamic);
    RefreshLanguageLabels();
    bind(VoiceLanguageSelectButton.Get(), [] { LobbyPages::OpenPopup(SocialPopupPaths::VoiceLanguage); });
    bind(TextLanguageSelectButton.Get(), [] { LobbyPages::OpenPopup(SocialPopupPaths::TextLanguage); });
}

// Covers the widgets that BindGameSettings binds, so a new game setting has to be added in both
// places. The account buttons are left out because OnEnter does not bind them again.
void SettingScreen::UnbindGameSettings() {
    for (engine::Button* b : {BGMOn.Get(), SfxOn.Get(), VoiceOn.Get(), ShakeOn.Get(), PushOn.Get(), VibrationOn.Get(), BGMOff.Get(),
                              SfxOff.Get(), VoiceOff.Get(), ShakeOff.Get(), PushOff.Get(), VibrationOff.Get(),
                              VoiceLanguageSelectButton.Get(), TextLanguageSelectButton.Get()})
        if (b != nullptr) b->onClick.Clear();
    for (engine::Toggle* t : {MovestickFloat.Get(), MovestickFixed.Get(), MovestickDynamic.Get()})
        if (t != nullptr) t->onValueChanged.Clear();
}

// Called once from OnCreate. Handlers that need the screen hold a reference and look it up when
// they run, because a popup or a server reply can outlast the page.
void SettingScreen::BindAccount() {
    const engine::Ref<SettingScreen> self(this);
    const auto bind = [](engine::Button* button, std::function<void()> action) {
        if (button != nullptr) DravoUIExtensions::SetListener(button->onClick, std::move(action));
    };
    bind(TermsButton.Get(), [] {
        if (PelkManager* pelk = PelkManager::Instance()) pelk->ShowTerms({});
    });
    bind(InquiryButton.Get(), [] {
        if (PelkManager* pelk = PelkManager::Instance()) pelk->ShowInquiry({});
    });
    // A tap only opens the confirmation; the request goes out from the popup's callback, if the
    // screen still exists.
    bind(LogoutButton.Get(), [self] {
        if (PopupManager* popups = PopupManager::Instance())
            popups->ShowCommonPopupTwoButton(Strings::Get("TextLogout"), Strings::Get("TextLogoutDesc1"), std::nullopt, [self] {
                if (SettingScreen* s = self.Get()) s->Logout();
            });
    });
    bind(AccountDeleteButton.Get(), [self] {
        PopupBase* popup = LobbyPages::OpenPopup(SocialPopupPaths::AccountDelete);
        // The popup is opened by its path and comes back as PopupBase, so the cast finds out
        // whether it can report a matching code. Deletion starts from that listener, not from the
        // tap. A popup of another kind is logged, while a null result, meaning none was opened, is
        // passed over.
        if (auto* deletion = dynamic_cast<IAccountDeletePopup*>(popup))
            deletion->SetOnMatchCSCodeListener([self] {
                if (SettingScreen* s = self.Get()) s->ProcessAccountDelete();
            });
        else if (popup != nullptr)
            rk::Log::Warning("[SettingScreen.AccountDelete] the popup at {} takes no action", SocialPopupPaths::AccountDelete);
    });
    bind(AccountDeleteCancelButton.Get(), [self] {
        NetworkManager* net = NetworkManager::Instance();
        if (net == nullptr) return;
        NetworkManagerExtensions::SendWithBlocking<C2G::WithdrawCancelPlayerRes>(*net, C2G::WithdrawCancelPlayerReq{},
                                                                                 [self](const C2G::WithdrawCancelPlayerRes&) {
                                                                                     // The buttons are set from the session's account
                                                                                     // state, not from the reply, which the callback
                                                                                     // ignores.
                                                                                     if (SettingScreen* s = self.Get())
                                                                                         s->UpdateAccountDeleteRelatedButtons();
                                                                                 });
    });
    bind(CSCodeCopyButton.Get(), [self] {
        PelkManager* pelk = PelkManager::Instance();
        if (pelk != nullptr) pelk->SendEvent("develop_test_log");
        if (SettingScreen* s = self.Get())
            s->GetEngine().GetDevice().SetClipboard(std::to_string(pelk != nullptr ? pelk->PlayerID() : -1));
        Toast("Setting_Toast_CSCode_Copy");
    });
    bind(CouponButton.Get(), [] {
        if (PelkManager* pelk = PelkManager::Instance())
            pelk->ShowCouponPage([] {
                // The session is looked up again when the callback runs, since it may have changed
                // or ended while the coupon page was open.
                if (SessionData* s = Session(); s != nullptr && s->Mail) s->Mail->Refresh();
            });
    });
    bind(DunmothConnectButton.Get(), [] {});
    bind(DunmothDisconnectButton.Get(), [] {
        SessionData* s = Session();
        // The disconnect popup needs a linked ID, so a tap with no session, no basic data or an
        // empty ID does nothing.
        if (s != nullptr && s->Basic && !s->Basic->DunmothId.empty()) LobbyPages::OpenPopup(SocialPopupPaths::DunmothDisconnect);
    });
    // Drops earlier subscriptions first. Otherwise a second call would overwrite the tokens, and
    // the old handlers could no longer be removed.
    UnsubscribeDunmoth();
    if (DunmothManager* dunmoth = DunmothManager::Instance()) {
        connectedToken_ = dunmoth->OnDunmothConnected.Subscribe([self] {
            if (SettingScreen* s = self.Get()) s->RefreshDunmothConnectionText();
        });
        disconnectedToken_ = dunmoth->OnDunmothDisconnected.Subscribe([self] {
            if (SettingScreen* s = self.Get()) s->RefreshDunmothConnectionText();
        });
    }
    // The events report later changes, so the state at this moment has to be read once by hand.
    RefreshDunmothConnectionText();
    if (engine::Text* t = VersionText.Get()) t->SetText(Utilities::System::GetVersionString());
}

void SettingScreen::UnsubscribeDunmoth() {
    if (!DunmothManager::Exists()) return;
    DunmothManager* dunmoth = DunmothManager::Instance();
    if (dunmoth == nullptr) return;
    // A zero token means not subscribed. Both are reset below, so a repeated call removes nothing
    // twice.
    if (connectedToken_ != 0) dunmoth->OnDunmothConnected.Unsubscribe(connectedToken_);
    if (disconnectedToken_ != 0) dunmoth->OnDunmothDisconnected.Unsubscribe(disconnectedToken_);
    connectedToken_ = disconnectedToken_ = 0;
}

void SettingScreen::RefreshDunmothConnectionText() {
    SessionData* s = Session();
    // A missing session or missing basic data counts as not linked. An ID such as "A12" gives the
    // text "(A12)" and shows the disconnect button; an empty one gives the connect caption and
    // hides it.
    const std::string id = s != nullptr && s->Basic ? s->Basic->DunmothId : std::string();
    if (engine::Text* t = DunmothConnectText.Get()) t->SetText(id.empty() ? Strings::Get("Dunmoth_Connect_Btn") : "(" + id + ")");
    if (engine::Button* b = DunmothDisconnectButton.Get()) b->GetGameObject().SetActive(!id.empty());
}

void SettingScreen::OnEnter() {
    ScreenBase::OnEnter();
    // Must precede the SetIsOn calls below. With the handlers still attached, filling in the
    // toggles could store a stick type as if the player had chosen it.
    UnbindGameSettings();
    ShowPair(BGMOn.Get(), BGMOff.Get(), GameSettings::BGMEnabled());
    ShowPair(SfxOn.Get(), SfxOff.Get(), GameSettings::SFXEnabled());
    ShowPair(VoiceOn.Get(), VoiceOff.Get(), GameSettings::VoiceEnabled());
    ShowPair(ShakeOn.Get(), ShakeOff.Get(), GameSettings::ShakeEnabled());
    if (hasVibrator) {
        ShowPair(VibrationOn.Get(), VibrationOff.Get(), GameSettings::VibrationEnabled());
    } else {
        // Neither state is shown, and the whole row and its separator are hidden further down.
        Show(VibrationOn.Get(), false);
        Show(VibrationOff.Get(), false);
    }
    PelkManager* pelk = PelkManager::Instance();
    // Push consent comes from PelkManager rather than GameSettings. Without the manager it is
    // shown as off.
    ShowPair(PushOn.Get(), PushOff.Get(), pelk != nullptr && pelk->IsAgreeNotice);
    Show(VibrationOption, hasVibrator);
    Show(VibrationOptionSeparator, hasVibrator);
    const ThumbstickPositionType type = GameSettings::MovestickType();
    if (engine::Toggle* t = MovestickFloat.Get()) t->SetIsOn(type == ThumbstickPositionType::Float);
    if (engine::Toggle* t = MovestickFixed.Get()) t->SetIsOn(type == ThumbstickPositionType::Fixed);
    if (engine::Toggle* t = MovestickDynamic.Get()) t->SetIsOn(type == ThumbstickPositionType::Dynamic);
    // The change handlers are detached at this point, so the check marks have to be brought in
    // line here.
    for (engine::Toggle* t : {MovestickFloat.Get(), MovestickFixed.Get(), MovestickDynamic.Get()}) CheckGraphic(t);
    // Without a PelkManager the provider is 0, which matches none of the three icons, so all stay
    // hidden. Any other unlisted value has the same effect.
    const int provider = pelk != nullptr ? pelk->ProviderType() : 0;
    Show(GoogleIcon, provider == 3);
    Show(AppleIcon, provider == 9);
    Show(FacebookIcon, provider == 2);
    if (engine::Text* t = EmailAddress.Get()) t->SetText(GetEngine().Settings().GetString(Prefs::PelkEmailAddress(), ""));
    if (engine::Text* t = CSCodeText.Get()) t->SetText(std::to_string(pelk != nullptr ? pelk->PlayerID() : -1));
    Show(CouponButtonObject, true);
    // The page opens on the game tab each time, whatever was selected before. The panels and the
    // selected index must agree; index 0 is the game body in the prefab's layout.
    Show(GameSettingsPanel, true);
    Show(AccountSettingsPanel, false);
    if (::TabLayout* layout = TabLayout.Get()) layout->SetSelected(0);
    UpdateAccountDeleteRelatedButtons();
    // Comes last, once every widget holds its stored value.
    BindGameSettings();
}

// The delete and cancel buttons share one place, and WithdrawnState 1 selects the cancel button.
// Without a session or account the deletion counts as not reserved. Called on entry and after the
// cancel reply.
void SettingScreen::UpdateAccountDeleteRelatedButtons() {
    SessionData* s = Session();
    const bool reserved = s != nullptr && s->Account && s->Account->WithdrawnState == 1;
    Show(AccountDeleteButton.Get(), !reserved);
    Show(AccountDeleteCancelButton.Get(), reserved);
    if (!reserved) return;
    // A countdown may still be running from an earlier call; stopping it keeps two loops from
    // writing the same label.
    if (timerCoroutine.IsRunning()) StopRoutine(timerCoroutine);
    timerCoroutine = StartRoutine(DeleteCountdown(), "DeleteCountdown");
}

// The first pass runs without waiting, so the caption is filled as soon as the routine starts. The
// session is fetched anew on each pass, and the routine ends if the account or time data is gone.
engine::Routine SettingScreen::DeleteCountdown() {
    while (true) {
        SessionData* s = Session();
        if (s == nullptr || !s->Account || !s->Time) co_return;
        // Recomputed from the end date and the session's clock each time instead of counting down
        // a number, so late frames do not add up to an error.
        const TimeSpan remaining = TimeSpan::FromTicks(s->Account->WithdrawnDate.ticks - s->Time->UtcNow().Ticks());
        engine::Button* cancel = AccountDeleteCancelButton.Get();
        engine::Text* label = AccountDeleteRemainTimeText.Get();
        // The last five seconds close the cancellation. With 6 seconds left the button still
        // works; a second later, at about 5, it is disabled, the caption changes and the routine
        // ends.
        if (remaining.TotalSeconds() <= 5) {
            if (cancel != nullptr) cancel->SetInteractable(false);
            if (label != nullptr) label->SetText(Strings::Get("Setting_Btn_DeletingAccount"));
            co_return;
        }
        if (label != nullptr) label->SetText(Strings::Get("Setting_Btn_DeleteAccountCancel") + "\n" + TimeFormatter::ToDaysOrHMS(remaining));
        // Undoes the disabled state that an earlier countdown may have left on the button.
        if (cancel != nullptr) cancel->SetInteractable(true);
        co_await engine::WaitForSeconds(1);
    }
}

void SettingScreen::Logout() {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    // The callback captures nothing from the screen, so a reply that arrives after the page has
    // closed is still handled.
    NetworkManagerExtensions::SendWithBlocking<C2G::LogoutRes>(*net, C2G::LogoutReq{}, [](const C2G::LogoutRes& res) {
        if (res.errorCode == MsgErrorCode::Success)
            TransparentLoading::Process(SettingLogoutSequence());
        else
            Toast("Error_LogoutFail");
    });
}

// Reached from the deletion popup's listener. Success takes the same way out as a logout; a
// failure keeps the player signed in, shows a toast and logs the error code.
void SettingScreen::ProcessAccountDelete() {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    NetworkManagerExtensions::SendWithBlocking<C2G::WithdrawPlayerRes>(*net, C2G::WithdrawPlayerReq{}, [](const C2G::WithdrawPlayerRes& res) {
        if (res.errorCode == MsgErrorCode::Success) {
            TransparentLoading::Process(SettingLogoutSequence());
        } else {
            Toast("DeleteAccount_Popup_Fail");
            rk::Log::Debug("[WithdrawReservePlayerRes] {}", static_cast<std::int32_t>(res.errorCode));
        }
    });
}

// A free routine using no screen members, so it can finish after the settings page is gone. It
// takes the engine from Engine::Current() for the same reason.
engine::Routine SettingLogoutSequence() {
    engine::StoredSettings& store = engine::Engine::Current().Settings();
    store.SetString(Prefs::PelkEmailAddress(), "");
    // Saved before the sign-out, because a successful sign-out quits the application.
    store.Save();
    co_await engine::NextFrame{};
    PelkManager* pelk = PelkManager::Instance();
    // Without a PelkManager the routine ends here, with the e-mail erased and the application
    // still running.
    if (pelk == nullptr) co_return;
    pelk->SignOut([](bool success) {
        if (success) ApplicationExit::Quit();
    });
}
