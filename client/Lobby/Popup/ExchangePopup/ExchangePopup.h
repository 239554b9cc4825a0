#pragma once
// Confirms exchanging a maximum-level pilot's leftover power shots for power-stone dust, one for
// one. The shots are those of the pilot's own record whatever the collectible key; the key
// travels with the request. Confirming sends the exchange and closes at once.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/Lobby/UnitPopupInterfaces.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class ExchangePopup final : public PopupBase, public IExchangePopup {
public:
    static constexpr std::string_view ResourcePath = UnitPopupPaths::Exchange;
    engine::Ref<engine::Text> PowershotText, PowerStoneDustText;
    engine::Ref<engine::Button> ExchangeButton;

    void Setup(std::int32_t pilotId, const std::string& nftId) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

void RegisterExchangePopup();
