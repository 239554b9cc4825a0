#pragma once
// The text language popup of the settings page: one toggle per text language. A confirm on
// another language stores it and restarts the client, so that every text loads again in it; on
// the current one it only closes; with no toggle on it restarts with the language unchanged.
#include <string_view>
#include <vector>

#include "client/Lobby/LanguageToggles.h"
#include "client/Lobby/SocialPages.h"

class TextLanguageSettingPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = SocialPopupPaths::TextLanguage;
    engine::Ref<engine::Button> ConfirmButton;
    std::vector<LanguageToggle> LanguageToggleList;

    void OnClickConfirm();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override;
};

void RegisterTextLanguagePopup();
