// The settings page: one stored change per press whatever the number of entries, the mixer
// levels, the vibration row on a device without a vibrator, the stick type stored last, the two
// language popups' confirm rules, the deletion countdown, and logout with the kit signing out
// (the client quits) or not (it stays).
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/TextLanguage/TextLanguageSettingPopup.h"
#include "client/Lobby/Popup/VoiceLanguage/VoiceLanguageSettingPopup.h"
#include "client/Lobby/Screen/Setting/SettingScreen.h"
#include "client/System/GameSettings.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Prefs.h"
#include "client/System/TimeSpan.h"
#include "client/User/TimeStructure.h"
#include "client/User/AccountStructure.h"
#include "platform/engine/StoredSettings.h"
#include "platform/pelk/ScriptedKit.h"
#include "protocol/C2G/Login.h"

namespace lobbytest {
namespace {

// Each test puts the settings or account state it starts from in place, then calls Open, presses
// controls through their onClick events and reads back stored values, mixer levels or the active
// scene. The kit is shared with PelkManager, so a test can script its results and count its calls.
class SettingScreenTest : public LobbyTest {
protected:
    SettingScreenTest() {
        // GoogleTest builds a new fixture object for each test, while the static initialiser runs
        // once per process, so the pages and the scene are registered a single time.
        static const bool registered = [] {
            RegisterSettingScreen();
            RegisterTextLanguagePopup();
            RegisterVoiceLanguagePopup();
            // The tests recognise a client restart by the name of the active scene, so a scene of
            // this name must be loadable.
            engine::RegisterScene("Restart", [](engine::Scene) { engine::GameObject::Create("RestartStandIn"); });
            return true;
        }();
        (void)registered;
        // The countdown text is checked against these values. The logout error maps to its own
        // key, so the toast can be compared with the key itself.
        usertest::LoadTexts({{"Setting_Btn_DeleteAccountCancel", "Cancel"}, {"Setting_Btn_DeletingAccount", "Deleting"},
                             {"Day", "Day"}, {"Error_LogoutFail", "Error_LogoutFail"}});
        // A new kit for each test starts with no scripted results and a call count of zero, which
        // the exact SignOut counts need.
        kit = std::make_shared<pelk::ScriptedKit>();
        PelkManager::UseKit(kit);
    }
    ~SettingScreenTest() override { PelkManager::UseKit(nullptr); }
    // Returns null as soon as the lobby or the page fails to load, so callers assert on the result
    // before using it. Whatever the screen should find on entry must be set before this call.
    SettingScreen* Open() {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        if (!LobbyPages::OpenScreen(SettingScreen::ResourcePath)) return nullptr;
        Frames(3);
        return UIController::Instance()->GetScreen<SettingScreen>();
    }
    // Reads the object's own active flag and ignores its parents; a null reference counts as not
    // shown.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->GetGameObject().ActiveSelf(); }
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->ActiveSelf(); }
    // Gives 99 when the mixer or the parameter is missing. The levels expected here lie between
    // -80 and 2.8, so a failed read can't pass for a real one.
    static float Level(const std::shared_ptr<engine::AudioMixer>& mixer, std::string_view name) {
        float db = 0;
        return mixer && mixer->GetFloat(name, db) ? db : 99;
    }
    std::string Scene() { return eng.Scenes().GetActiveScene().Name(); }
    // Finds the first active popup of type P, wherever it stands in the list, and null when there
    // is none. The tests use the null result to prove that a popup has closed.
    template <typename P>
    P* Top() const {
        for (const auto& p : PopupManager::Instance()->ActivePopups())
            if (auto* t = dynamic_cast<P*>(p.Popup.Get())) return t;
        return nullptr;
    }
    std::shared_ptr<pelk::ScriptedKit> kit;
};

TEST_F(SettingScreenTest, EachPressStoresOnceAndSetsTheMixers) {
    GameSettings::BGMEnabled().Set(true);
    SettingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->OnEnter();  // a second entry binds again: still one handler per control
    ASSERT_TRUE(Shown(screen->BGMOn));
    EXPECT_FALSE(Shown(screen->BGMOff));
    // Two entries have run by now, so a handler added on top of the earlier one would make a count
    // 2, and one press would then be handled twice.
    for (const auto* b : {&screen->BGMOn, &screen->SfxOff, &screen->PushOn, &screen->TextLanguageSelectButton})
        EXPECT_EQ((*b)->onClick.Count(), 1u);
    EXPECT_EQ(screen->MovestickDynamic->onValueChanged.Count(), 1u);
    // The button named On is the one shown while the sound is on, so pressing it switches the
    // sound off. VoiceOn and VoiceOff below work the same way round.
    screen->BGMOn->onClick.Invoke();
    EXPECT_FALSE(GameSettings::BGMEnabled().Value());
    EXPECT_FALSE(Shown(screen->BGMOn));
    EXPECT_TRUE(Shown(screen->BGMOff));
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(Level(sound->MusicMixer, "BGMVolume"), -80);
    screen->BGMOff->onClick.Invoke();
    EXPECT_FLOAT_EQ(Level(sound->MusicMixer, "BGMVolume"), -1);
    screen->SfxOff->onClick.Invoke();
    // One effects switch drives two mixers. Both use the same parameter name but have their own
    // level, 1.8 for 2D and 2.8 for 3D.
    EXPECT_FLOAT_EQ(Level(sound->Sfx2DMixer, "SfxVolume"), 1.8f);
    EXPECT_FLOAT_EQ(Level(sound->Sfx3DMixer, "SfxVolume"), 2.8f);
    screen->VoiceOff->onClick.Invoke();
    EXPECT_FLOAT_EQ(Level(sound->VoiceMixer, "VoiceVolume"), -6);
    screen->VoiceOn->onClick.Invoke();
    EXPECT_FLOAT_EQ(Level(sound->VoiceMixer, "VoiceVolume"), -80);
    EXPECT_FALSE(GameSettings::VoiceEnabled().Value());
}

TEST_F(SettingScreenTest, FixedToDynamicStoresDynamicWithOneCheckMark) {
    GameSettings::MovestickType().Set(ThumbstickPositionType::Fixed);
    SettingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->MovestickFixed->IsOn());
    EXPECT_TRUE(screen->MovestickFixed->graphic->GetGameObject().ActiveSelf());
    EXPECT_EQ(GameSettings::MovestickType().Value(), ThumbstickPositionType::Fixed);  // entering stores nothing new
    // Only Dynamic is touched; the test never turns Fixed off itself. The check marks below must
    // still end with Dynamic's alone.
    screen->MovestickDynamic->SetIsOn(true);
    EXPECT_EQ(GameSettings::MovestickType().Value(), ThumbstickPositionType::Dynamic);
    // Reads the raw stored number, which ties Dynamic to 2: renumbering the enum would change the
    // meaning of settings already saved. The default of -1 makes a missing key fail.
    EXPECT_EQ(eng.Settings().GetInt("MovestickType", -1), 2);
    EXPECT_TRUE(screen->MovestickDynamic->graphic->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->MovestickFixed->graphic->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->MovestickFloat->graphic->GetGameObject().ActiveSelf());
}

TEST_F(SettingScreenTest, NoVibratorHidesTheVibrationRow) {
    eng.GetDevice().SetHasVibrator(false);
    // Starting from true gives the press below something to change: a handler left on VibrationOn
    // would switch the setting to false.
    GameSettings::VibrationEnabled().Set(true);
    SettingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Shown(screen->VibrationOption));
    EXPECT_FALSE(Shown(screen->VibrationOptionSeparator));
    EXPECT_FALSE(Shown(screen->VibrationOn));
    EXPECT_FALSE(Shown(screen->VibrationOff));
    screen->VibrationOn->onClick.Invoke();  // no handler on such a device
    EXPECT_TRUE(GameSettings::VibrationEnabled().Value());
}

TEST_F(SettingScreenTest, LanguagePopupsConfirmRules) {
    GameSettings::TextLanguage().Set(engine::SystemLanguage::English);
    GameSettings::VoiceLanguage().Set(engine::SystemLanguage::English);
    SettingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Text: the current language closes without a restart.
    screen->TextLanguageSelectButton->onClick.Invoke();
    Frames(2);
    auto* text = Top<TextLanguageSettingPopup>();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->LanguageToggleList.size(), GameSettings::AvailableTextLanguages().size());
    // English is the stored language, so this also fixes it as entry 0 of the list.
    EXPECT_TRUE(text->LanguageToggleList[0].Toggle->IsOn());
    EXPECT_TRUE(text->LanguageToggleList[0].SelectedIcon->ActiveSelf());
    EXPECT_FALSE(text->LanguageToggleList[1].SelectedIcon->ActiveSelf());
    text->ConfirmButton->onClick.Invoke();
    Frames(3);
    EXPECT_EQ(Top<TextLanguageSettingPopup>(), nullptr);
    EXPECT_EQ(Scene(), "Lobby");
    // Voice: no toggle on keeps the popup open and the toggles rebuilt.
    screen->VoiceLanguageSelectButton->onClick.Invoke();
    Frames(2);
    auto* voice = Top<VoiceLanguageSettingPopup>();
    ASSERT_NE(voice, nullptr);
    voice->LanguageToggleList[0].Toggle->SetIsOn(false);
    voice->ConfirmButton->onClick.Invoke();
    Frames(3);
    EXPECT_EQ(Top<VoiceLanguageSettingPopup>(), voice);
    // The stored voice language is still English, so the rebuilt list has entry 0 on again
    // although the test switched it off.
    EXPECT_TRUE(voice->LanguageToggleList[0].Toggle->IsOn());
    // Korean: stored, then the client restarts.
    voice->LanguageToggleList[1].Toggle->SetIsOn(true);
    voice->ConfirmButton->onClick.Invoke();
    // Checked straight after the press, with no frame in between: the choice must be stored before
    // the restart begins.
    EXPECT_EQ(GameSettings::VoiceLanguage().Value(), engine::SystemLanguage::Korean);
    ASSERT_TRUE(StepUntil([&] { return Scene() == "Restart"; }));
}

// With nothing selected the text popup differs from the voice popup: confirming restarts the
// client and keeps the stored language, where the voice popup stays open.
TEST_F(SettingScreenTest, TextPopupWithNoToggleRestartsUnchanged) {
    GameSettings::TextLanguage().Set(engine::SystemLanguage::Japanese);
    SettingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->TextLanguageSelectButton->onClick.Invoke();
    Frames(2);
    auto* text = Top<TextLanguageSettingPopup>();
    ASSERT_NE(text, nullptr);
    // Clearing every entry spares the test from knowing which one is Japanese.
    for (auto& entry : text->LanguageToggleList) entry.Toggle->SetIsOn(false);
    text->ConfirmButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Scene() == "Restart"; }));
    EXPECT_EQ(GameSettings::TextLanguage().Value(), engine::SystemLanguage::Japanese);
}

TEST_F(SettingScreenTest, DeletionCountdownDaysThenHoursAndTheEnd) {
    session->Account->WithdrawnState = 1;
    // The extra hour keeps the whole-day count at 3 while time passes during Open; exactly three
    // days would soon drop below that.
    session->Account->WithdrawnDate.ticks = session->Time->UtcNow().Ticks() + 3 * TimeSpan::TicksPerDay + TimeSpan::TicksPerHour;
    SettingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Shown(screen->AccountDeleteButton));
    ASSERT_TRUE(Shown(screen->AccountDeleteCancelButton));
    EXPECT_EQ(screen->AccountDeleteRemainTimeText->GetText(), "Cancel\n3 Day");
    EXPECT_TRUE(screen->AccountDeleteCancelButton->Interactable());
    // Four seconds left: the button is disabled and the countdown ends.
    session->Account->WithdrawnDate.ticks = session->Time->UtcNow().Ticks() + 4 * TimeSpan::TicksPerSecond;
    Frames(70);
    EXPECT_EQ(screen->AccountDeleteRemainTimeText->GetText(), "Deleting");
    EXPECT_FALSE(screen->AccountDeleteCancelButton->Interactable());
    // The cancel reply re-evaluates the buttons whatever its code.
    C2G::WithdrawCancelPlayerRes cancel;
    cancel.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    server.ReplyTo(MsgType::CtoG_WithdrawCancelPlayerReq, cancel);
    // The refused reply brings no new state, so the test clears it by hand before the press.
    // Invoke runs the handlers directly, which is why the press works on a button just found not
    // interactable.
    session->Account->WithdrawnState = 0;
    screen->AccountDeleteCancelButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Shown(screen->AccountDeleteButton); }));
}

TEST_F(SettingScreenTest, LogoutQuitsOnlyWhenTheKitSignsOut) {
    SettingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    PelkManager::Instance()->SetIsInitialized(true);
    eng.Settings().SetString(Prefs::PelkEmailAddress(), "me@example.com");
    C2G::LogoutRes failed;
    failed.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    server.ReplyTo(MsgType::CtoG_LogoutReq, failed);
    screen->Logout();
    // Waiting for the toast lets the refused logout run to its end, so the zero SignOut count
    // below is not merely read too early. The server is asked first, and the kit only after it
    // agrees.
    ASSERT_TRUE(StepUntil([&] { return Toast() == "Error_LogoutFail"; }));
    EXPECT_EQ(kit->CountOf("SignOut"), 0u);
    EXPECT_EQ(eng.Settings().GetString(Prefs::PelkEmailAddress(), ""), "me@example.com");

    server.ReplyTo(MsgType::CtoG_LogoutReq, C2G::LogoutRes{});
    kit->Script("SignOut", pelk::Result::Failure(7));
    // The button asks through a confirm popup first, while calling Logout directly goes straight
    // to the request.
    screen->LogoutButton->onClick.Invoke();
    auto* confirm = Top<CommonPopup>();
    ASSERT_NE(confirm, nullptr);
    confirm->TwoConfirmButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return kit->CountOf("SignOut") == 1; }));
    // A quit would need time to show, so a few frames pass before the test expects none.
    Frames(5);
    // The default "x" tells a stored empty string from a missing key: the address is blanked, even
    // though this SignOut failed.
    EXPECT_EQ(eng.Settings().GetString(Prefs::PelkEmailAddress(), "x"), "");
    EXPECT_FALSE(eng.QuitRequested());

    // The scripted failure served the previous call only, so this sign-out succeeds and the client
    // quits. The kit's count is cumulative, hence 2.
    screen->Logout();
    ASSERT_TRUE(StepUntil([&] { return kit->CountOf("SignOut") == 2; }));
    ASSERT_TRUE(StepUntil([&] { return eng.QuitRequested(); }));
}

}  // namespace
}  // namespace lobbytest
