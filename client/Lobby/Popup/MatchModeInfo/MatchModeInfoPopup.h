#pragma once
// One game mode's picture, icon, name, description and second description. Main thread only.
#include <cstdint>
#include <string_view>

#include "client/Lobby/LobbyPopupInterfaces.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"

class MatchModeInfoPopup : public PopupBase, public IMatchModeInfoPopup {
public:
    static constexpr std::string_view ResourcePath = MatchModePopupPaths::MatchModeInfo;

    engine::Ref<engine::Image> Thumbnail, ModeIcon;
    engine::Ref<engine::Text> ModeName, ModeDesc, ModeDescSub;

    // An id without a GameMode row is logged and shows empty texts and no pictures.
    void Setup(std::int32_t modeId) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// Registers "Prefabs/UI/Popup/MatchModeInfoPopup".
void RegisterMatchModeInfoPopup();
