// The lobby page and the linked-account manager. Kept apart from the files that read the
// pilots: the pilot model declares its own narrow view of the manager under the same name.
#include "client/Lobby/LobbyScreen.h"

#include "client/System/Managers/DunmothManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"

void LobbyScreen::SubscribeDunmothEvents() {
    if (!DunmothManager::Exists()) return;
    const engine::Ref<LobbyScreen> self(this);
    DunmothManager& dunmoth = *DunmothManager::Instance();
    dunmothConnectedToken_ = dunmoth.OnDunmothConnected.Subscribe([self] {
        if (LobbyScreen* s = self.Get()) s->UpdateDunmothConnectOnlyButton();
    });
    dunmothDisconnectedToken_ = dunmoth.OnDunmothDisconnected.Subscribe([self] {
        if (LobbyScreen* s = self.Get()) s->UpdateDunmothConnectOnlyButton();
    });
}

void LobbyScreen::UnsubscribeDunmothEvents() {
    if (!DunmothManager::Exists()) return;
    DunmothManager::Instance()->OnDunmothConnected.Unsubscribe(dunmothConnectedToken_);
    DunmothManager::Instance()->OnDunmothDisconnected.Unsubscribe(dunmothDisconnectedToken_);
}

void LobbyScreen::EstablishDunmothConnection() {
    if (DunmothManager::Exists()) DunmothManager::Instance()->EstablishDunmothConnection();
}

void LobbyScreen::UpdateDunmothConnectOnlyButton() {
    engine::Button* button = DunmothConnectOnlyButton.Get();
    if (button == nullptr || !SessionData::Exists() || !SessionData::Instance()->Basic) return;
    button->GetGameObject().SetActive(SessionData::Instance()->Basic->DunmothId.empty());
}
