#pragma once
// The greeting of a new pass season: the current season row's alarm picture, its name and its
// number. Closing stores the current progression's season index as the one greeted.
#include <string_view>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"

class NewSeasonPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/NewSeasonPopup";

    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Text> SeasonNameText, SeasonNumberText;

    void OnOpen() override;
    void OnClose() override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// Registers the popup's prefab at its resource path. Call once at start-up.
void RegisterNewSeasonPopup();
