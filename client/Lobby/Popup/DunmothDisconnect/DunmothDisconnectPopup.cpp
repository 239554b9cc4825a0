/*
 * Asks for confirmation before the linked account is disconnected. BuildPopup lays out the
 * template, and OnCreate gives the confirm button a handler that sends the request only for a
 * linked account and closes the popup either way.
 */
#include "client/Lobby/Popup/DunmothDisconnect/DunmothDisconnectPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/DunmothManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

void DunmothDisconnectPopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<DunmothDisconnectPopup> self(this);
    // The handler holds a Ref instead of a bare this, so a click after the popup is gone does not
    // touch it.
    if (engine::Button* b = ConfirmButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
            // An empty DunmothId means no account is linked, so the request is skipped.
            if (session != nullptr && session->Basic && !session->Basic->DunmothId.empty())
                if (DunmothManager* manager = DunmothManager::Instance()) manager->DisconnectDunmothAuthRequest();
            // Closes right after the request is issued, without waiting for its outcome.
            if (self) self->Close();
        });
}

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {600, 340});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<DunmothDisconnectPopup>();
    Label(panel, "Title", {0, 120}, 30, {560, 44}).SetText(Strings::Get("Dunmoth_Disconnect_Title"));
    Label(panel, "Desc", {0, 30}, 20, {560, 80}).SetText(Strings::Get("Dunmoth_Disconnect_Desc"));
    // Confirm and cancel mirror each other at x 120 and -120; at 200 wide they leave a gap of 40.
    GameObject& confirm = Box(panel, "ConfirmButton", {120, -110}, {200, 60});
    auto& confirmButton = confirm.AddComponent<engine::Button>();
    confirmButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(confirm, Color::FromBytes(242, 178, 40)));
    Label(confirm, "Label", {0, 0}, 22, {200, 60}).SetText(Strings::Get("ButtonOK"));
    popup.ConfirmButton = RefOf(confirmButton);
    GameObject& close = Box(panel, "CloseButton", {-120, -110}, {200, 60});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color::FromBytes(90, 100, 120)));
    Label(close, "Label", {0, 0}, 22, {200, 60}).SetText(Strings::Get("Common_Cancel"));
    // This is the field inherited from PopupBase; OnCreate above wires only ConfirmButton.
    popup.CloseButton = RefOf(closeButton);
}
}  // namespace

void RegisterDunmothDisconnectPopup() { engine::RegisterPrefab(DunmothDisconnectPopup::ResourcePath, BuildPopup); }
