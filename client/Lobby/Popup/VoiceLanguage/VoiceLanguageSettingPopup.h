#pragma once
// The voice language popup of the settings page: one toggle per voice language. A confirm on
// another language stores it and restarts the client; on the current one it closes; with no
// usable language chosen the toggles are rebuilt and the popup stays open.
#include <string_view>
#include <vector>

#include "client/Lobby/LanguageToggles.h"
#include "client/Lobby/SocialPages.h"

class VoiceLanguageSettingPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = SocialPopupPaths::VoiceLanguage;
    engine::Ref<engine::Button> ConfirmButton;
    std::vector<LanguageToggle> LanguageToggleList;

    void OnClickConfirm();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Rebuild();
};

void RegisterVoiceLanguagePopup();
