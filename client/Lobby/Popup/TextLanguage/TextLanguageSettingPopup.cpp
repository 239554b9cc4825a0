/*
 * Assembles the text language popup from the shared language panel and runs it. Each enable
 * rebuilds the toggles from the available languages and the stored one; the start then wires their
 * marks and the confirm button. Confirming reads the toggles back and either closes the popup or
 * restarts the client.
 */
#include "client/Lobby/Popup/TextLanguage/TextLanguageSettingPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/GameSettings.h"
#include "client/System/Utilities/UtilitiesSystem.h"
#include "platform/engine/Resources.h"

// The copied references still point at the template's widgets, so the button and each toggle must
// be remapped to the clone's own.
void TextLanguageSettingPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    ConfirmButton = map.Remap(ConfirmButton);
    RemapLanguageToggles(LanguageToggleList, map);
}

void TextLanguageSettingPopup::OnEnable() {
    RebuildLanguageToggles(LanguageToggleList, GameSettings::AvailableTextLanguages(), GameSettings::TextLanguage());
}

void TextLanguageSettingPopup::OnStart() {
    FollowLanguageMarks(LanguageToggleList);
    const engine::Ref<TextLanguageSettingPopup> self(this);
    if (engine::Button* b = ConfirmButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (TextLanguageSettingPopup* p = self.Get()) p->OnClickConfirm();
        });
}

void TextLanguageSettingPopup::OnClickConfirm() {
    for (const LanguageToggle& entry : LanguageToggleList) {
        engine::Toggle* toggle = entry.Toggle.Get();
        if (toggle == nullptr || !toggle->IsOn()) continue;
        // The first toggle that is on decides. Closing returns early, past the restart below.
        if (entry.Language == GameSettings::TextLanguage().Value()) {
            Close();
            return;
        }
        GameSettings::TextLanguage().Set(entry.Language);
        break;
    }
    Utilities::System::RestartApplication();
}

void RegisterTextLanguagePopup() {
    engine::RegisterPrefab(TextLanguageSettingPopup::ResourcePath, [](engine::GameObject& root) {
        // Kept inactive until the fields are set, because OnEnable works on the toggle list.
        root.SetActive(false);
        engine::Ref<engine::Button> confirm, close;
        auto list = BuildLanguagePopupPanel(root, "Setting_TextLanguage", GameSettings::AvailableTextLanguages(), confirm, close);
        auto& popup = root.AddComponent<TextLanguageSettingPopup>();
        popup.ConfirmButton = confirm;
        popup.CloseButton = close;
        popup.LanguageToggleList = std::move(list);
        root.SetActive(true);
    });
}
