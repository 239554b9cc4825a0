#pragma once
// The unlink confirmation: confirm asks the linked-account manager to unlink when the account is
// linked, then closes. Main thread only.
#include <string_view>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"

class DunmothDisconnectPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/DunmothDisconnectPopup";
    engine::Ref<engine::Button> ConfirmButton;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override {
        PopupBase::OnCloned(map);
        ConfirmButton = map.Remap(ConfirmButton);
    }
};

void RegisterDunmothDisconnectPopup();
