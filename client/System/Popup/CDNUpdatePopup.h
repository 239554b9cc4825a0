#pragma once
// The prompt before a content download off the local network: the download size and a Wi-Fi
// indicator (ConnectWifi on the local network, NotConnectWifi otherwise, refreshed every 0.1 s
// of real time while open). Its one button closes it (Discard); any close lets the start go on.
#include <cstdint>
#include <string_view>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"

class CDNUpdatePopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/CDNUpdatePopup";
    static constexpr double IndicatorInterval = 0.1;

    engine::Ref<engine::Text> PatchSizeText;
    engine::Ref<engine::GameObject> ConnectWifi, NotConnectWifi;
    engine::Ref<engine::Button> ConfirmButton;

    // Shows the size (Strings::SizeFromBytes) and starts the indicator routine.
    void SetData(std::int64_t patchSize);
    void OnClose() override;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine WifiIndicator();
    void ShowIndicator();
};

// Registers "Prefabs/UI/Popup/CDNUpdatePopup". Call once at start-up, after RegisterPopup().
void RegisterCDNUpdatePopup();
