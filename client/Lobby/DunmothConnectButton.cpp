// The linked-account connect button, apart from the files that read the pilots (the pilot
// model declares its own narrow view of the manager under the same name).
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyWidgets.h"
#include "client/System/Managers/DunmothManager.h"

void DunmothConnectButton::OnCreate() {
    if (DunmothManager::Exists()) {
        DunmothManager& dunmoth = *DunmothManager::Instance();
        dunmoth.OnDunmothConnected.Unsubscribe(connected_);
        const engine::Ref<DunmothConnectButton> self(this);
        connected_ = dunmoth.OnDunmothConnected.Subscribe([self] {
            if (DunmothConnectButton* b = self.Get()) b->RefreshDunmothConnectButton();
        });
    }
    if (engine::Button* button = DunmothConnectBtn.Get()) {
        const engine::Ref<DunmothConnectButton> self(this);
        DravoUIExtensions::SetListener(button->onClick, [self] {
            if (DunmothConnectButton* b = self.Get()) b->OnClickDunmothConnectBtn();
        });
    }
}

void DunmothConnectButton::OnDestroy() {
    if (DunmothManager::Exists()) DunmothManager::Instance()->OnDunmothConnected.Unsubscribe(connected_);
}
