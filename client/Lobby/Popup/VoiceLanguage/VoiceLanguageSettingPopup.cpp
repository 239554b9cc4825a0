/*
 * Offers the voice languages as toggles and applies the confirmed one. The marks are rebuilt from
 * the settings whenever the popup is enabled, so an abandoned choice does not survive a reopening,
 * while the listeners are attached at start.
 */
#include "client/Lobby/Popup/VoiceLanguage/VoiceLanguageSettingPopup.h"

#include <algorithm>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/GameSettings.h"
#include "client/System/Utilities/UtilitiesSystem.h"
#include "platform/engine/Resources.h"

void VoiceLanguageSettingPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    ConfirmButton = map.Remap(ConfirmButton);
    // Each list entry refers to a toggle of the template, so the whole list has to follow the
    // clone.
    RemapLanguageToggles(LanguageToggleList, map);
}

void VoiceLanguageSettingPopup::Rebuild() {
    RebuildLanguageToggles(LanguageToggleList, GameSettings::AvailableVoiceLanguages(), GameSettings::VoiceLanguage());
}

void VoiceLanguageSettingPopup::OnEnable() { Rebuild(); }

void VoiceLanguageSettingPopup::OnStart() {
    FollowLanguageMarks(LanguageToggleList);
    const engine::Ref<VoiceLanguageSettingPopup> self(this);
    if (engine::Button* b = ConfirmButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (VoiceLanguageSettingPopup* p = self.Get()) p->OnClickConfirm();
        });
}

void VoiceLanguageSettingPopup::OnClickConfirm() {
    // Stays Unknown if no toggle is on; otherwise the first one that is on wins.
    engine::SystemLanguage selected = engine::SystemLanguage::Unknown;
    for (const LanguageToggle& entry : LanguageToggleList)
        if (engine::Toggle* toggle = entry.Toggle.Get(); toggle != nullptr && toggle->IsOn()) {
            selected = entry.Language;
            break;
        }
    if (selected == GameSettings::VoiceLanguage().Value()) {
        Close();
        return;
    }
    // Asked for again at this point, so a language that has left the list since the toggles were
    // built is not stored.
    const auto languages = GameSettings::AvailableVoiceLanguages();
    if (std::find(languages.begin(), languages.end(), selected) == languages.end()) {
        Rebuild();
        return;
    }
    // Stored before the restart, so that the next run can start with it.
    GameSettings::VoiceLanguage().Set(selected);
    Utilities::System::RestartApplication();
}

void RegisterVoiceLanguagePopup() {
    engine::RegisterPrefab(VoiceLanguageSettingPopup::ResourcePath, [](engine::GameObject& root) {
        // Inactive until the button and toggle references are in place.
        root.SetActive(false);
        engine::Ref<engine::Button> confirm, close;
        auto list = BuildLanguagePopupPanel(root, "Setting_VoiceLanguage", GameSettings::AvailableVoiceLanguages(), confirm, close);
        auto& popup = root.AddComponent<VoiceLanguageSettingPopup>();
        popup.ConfirmButton = confirm;
        popup.CloseButton = close;
        popup.LanguageToggleList = std::move(list);
        root.SetActive(true);
    });
}
