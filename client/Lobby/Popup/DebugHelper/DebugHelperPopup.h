#pragma once
// The developer tools' debug panel: device information, the linked account's id, and shortcuts
// (the cheat panel outside a match, the force-exit popup in a match, the free-text cheat command
// on Case1). Opened by F12 through DebugHelper. Built only with the developer tools.
#include <string_view>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class DebugHelperPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/DebugHelperPopup";
    static constexpr std::string_view CheatPopupPath = "Prefabs/UI/Popup/CheatPopup";
    static constexpr std::string_view CheatCommandPopupPath = "Prefabs/UI/Popup/CheatCommandPopup";
    static constexpr std::string_view GameForceExitPopupPath = "Prefabs/UI/Popup/GameForceExitPopup";

    engine::Ref<engine::Text> DeviceInfoText, DunmothText;
    engine::Ref<engine::Button> ShowGameForceExitButton, ShowOskamirProfilerButton, ShowCheatPopupButton, TextStringKeySwitchButton,
        ShowDebugConsoleButton, DunmothButton1, DunmothButton2, DunmothButton3, DunmothButton4, CloseButton;
    engine::Ref<engine::GameObject> ShowOskamirProfilerCheckMark, ShowDebugConsoleCheckMark;
    engine::Ref<engine::GameObject> Case1, Case2, Case3, Case4;

    // Shows `checkMark` exactly when `isOn` (the image is not used).
    static void SetToggle(bool isOn, engine::Image* image, engine::GameObject* checkMark);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

// The panel's prefab, and F12's opener in DebugHelper.
void RegisterDebugHelperPopup();
