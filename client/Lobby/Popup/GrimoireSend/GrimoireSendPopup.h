#pragma once
// The grimoires held and either the link button (not linked) or the send button (linked, with
// grimoires). Refreshes when the linked-account manager reports a link change; a failed send
// toasts "Send Grimoire Failed", and every finished send closes the popup. Main thread only.
#include <string_view>

#include "client/System/Popup/PopupBase.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class GrimoireSendPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/GrimoireSendPopup";
    engine::Ref<engine::Text> GuideText, AmountText;
    engine::Ref<engine::Button> DunmothConnectButton, SendGrimoireButton;

    void Setup();
    void OnClickConnectButton();
    void OnClickSendButton();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Detach();
    rk::EventToken connected_ = 0, disconnected_ = 0;
};

void RegisterGrimoireSendPopup();
