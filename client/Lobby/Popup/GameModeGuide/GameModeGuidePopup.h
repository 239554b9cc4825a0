#pragma once
// Three pages about the duo or the rank game mode: title, text and picture of page n (1-3), the
// previous and next buttons, and on the last page a confirm button that stores the variant's
// step-2 guide flag and closes the popup. Main thread only.
#include <cstdint>
#include <string_view>

#include "client/Lobby/LobbyPopupInterfaces.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class GameModeGuidePopup : public PopupBase, public IGameModeGuidePopup {
public:
    static constexpr std::string_view ResourcePath = MatchModePopupPaths::GameModeGuide;

    engine::Ref<engine::Text> TitleText, GuideText;
    engine::Ref<engine::Image> GuideImage;
    engine::Ref<engine::Button> PrevButton, NextButton, ConfirmButton;

    void SetDuoModeGuideButtons() override;
    void SetDuoModeGuidePopup(std::int32_t index) override;
    void SetRankGameModeGuideButtons() override;
    void SetRankGameModeGuidePopup(std::int32_t index) override;
    std::int32_t PageIndex() const { return pageIndex; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    enum class Variant { Duo, Rank };
    void SetButtons(Variant variant);
    void SetPage(Variant variant, std::int32_t index);

    std::int32_t pageIndex = 0;
    std::int32_t maxIndex = 2;
};

// Registers "Prefabs/UI/Popup/GameModeGuidePopup".
void RegisterGameModeGuidePopup();
