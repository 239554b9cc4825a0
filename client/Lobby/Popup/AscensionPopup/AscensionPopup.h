#pragma once
// A collectible pilot's ascension levels: one line per row of the pilot's ascension group, line
// k for level k, greyed above the collectible's level. Lines come from the pool and go back on
// close.
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/Lobby/AscensionDescriptionElement.h"
#include "client/Lobby/UnitPopupInterfaces.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/ScrollView.h"

class AscensionPopup final : public PopupBase, public IAscensionPopup {
public:
    static constexpr std::string_view ResourcePath = UnitPopupPaths::Ascension;
    engine::Ref<engine::ScrollRect> ScrollView;
    engine::Ref<engine::Button> ShowWebViewButton;
    engine::Ref<engine::GameObject> Content;
    std::vector<engine::Ref<AscensionDescriptionElement>> elements;

    void Setup(std::int32_t pilotId, std::int32_t ascensionLevel) override;
    AscensionDescriptionElement* Add();
    void OnClose() override;
    void OnClickShowWebView();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

void RegisterAscensionPopup();
