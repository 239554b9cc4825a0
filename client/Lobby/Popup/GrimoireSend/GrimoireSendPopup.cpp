/*
 * Shows how many grimoires the session holds and offers one action for the current state: link an
 * account, or send the grimoires. Setup redraws everything from SessionData, and the manager's
 * connect and disconnect events run it again, so the popup keeps no copy of the link or the
 * amount. OnCreate wires the buttons and the events but does not call Setup itself. The click
 * handlers hand the work to DunmothManager, and its reply to a send closes the popup. The second
 * half builds the prefab that these references point into.
 */
#include "client/Lobby/Popup/GrimoireSend/GrimoireSendPopup.h"

#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/DunmothManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

// A missing session, a missing Basic record and an empty DunmothId all count as not linked.
bool Linked() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr && session->Basic && !session->Basic->DunmothId.empty();
}

// Without a session or its currency data this gives 0, which Setup treats like an empty balance
// and keeps the send button hidden.
std::int32_t Grimoires() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr && session->Currency ? session->Currency->Get(DunmothCurrencyType::Grimoire) : 0;
}

}  // namespace

void GrimoireSendPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    GuideText = map.Remap(GuideText);
    AmountText = map.Remap(AmountText);
    DunmothConnectButton = map.Remap(DunmothConnectButton);
    SendGrimoireButton = map.Remap(SendGrimoireButton);
    // Zero means no subscription. Resetting the tokens keeps this clone's Detach from
    // unsubscribing with a token taken over from its source.
    connected_ = disconnected_ = 0;
}

void GrimoireSendPopup::OnCreate() {
    PopupBase::OnCreate();
    // The listeners hold a Ref and not the bare this, so a click that comes after the popup is
    // gone is dropped by the check inside them.
    const engine::Ref<GrimoireSendPopup> self(this);
    if (engine::Button* b = DunmothConnectButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClickConnectButton();
        });
    if (engine::Button* b = SendGrimoireButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClickSendButton();
        });
    // Drops earlier subscriptions first, so that running OnCreate again cannot leave Setup
    // subscribed twice.
    Detach();
    DunmothManager* manager = DunmothManager::Instance();
    if (manager == nullptr) return;
    // The two event callbacks call Setup without testing self, so this predicate, handed over with
    // each subscription, carries the liveness check.
    auto alive = [self] { return !self.IsGone(); };
    connected_ = manager->OnDunmothConnected.Subscribe([self] { self->Setup(); }, alive);
    disconnected_ = manager->OnDunmothDisconnected.Subscribe([self] { self->Setup(); }, alive);
}

void GrimoireSendPopup::OnDestroy() { Detach(); }

void GrimoireSendPopup::Detach() {
    // Exists is asked before Instance, so that teardown does not reach for a manager that is not
    // there.
    if (!DunmothManager::Exists()) return;
    DunmothManager* manager = DunmothManager::Instance();
    if (connected_ != 0) manager->OnDunmothConnected.Unsubscribe(connected_);
    if (disconnected_ != 0) manager->OnDunmothDisconnected.Unsubscribe(disconnected_);
    connected_ = disconnected_ = 0;
}

// At most one button is active, since connect needs !linked and send needs linked. Unlinked with 5
// grimoires shows connect, linked with 5 shows send, and linked with 0 shows neither.
void GrimoireSendPopup::Setup() {
    const bool linked = Linked();
    const std::int32_t amount = Grimoires();
    if (engine::Text* t = GuideText.Get()) t->SetText(Strings::Get(linked ? "Grimoire_Popup_SendDesc" : "Grimoire_Popup_Desc"));
    if (engine::Text* t = AmountText.Get()) t->SetText(std::to_string(amount));
    if (engine::Button* b = DunmothConnectButton.Get()) b->GetGameObject().SetActive(!linked);
    if (engine::Button* b = SendGrimoireButton.Get()) b->GetGameObject().SetActive(linked && amount > 0);
}

void GrimoireSendPopup::OnClickConnectButton() {
    rk::Log::Info("OnClickConnectButton");
    if (!Linked()) {
        // Nothing is awaited here: the buttons change when OnDunmothConnected fires and runs
        // Setup.
        if (DunmothManager* manager = DunmothManager::Instance()) manager->EstablishDunmothConnection();
    } else {
        rk::Log::Warning("[PreDunmothAuthRequest] Already Connected");
    }
}

void GrimoireSendPopup::OnClickSendButton() {
    rk::Log::Info("OnClickSendButton");
    if (!Linked()) return;
    DunmothManager* manager = DunmothManager::Instance();
    if (manager == nullptr) return;
    const engine::Ref<GrimoireSendPopup> self(this);
    // The reply may come after the popup is gone. The failure toast therefore depends on
    // PopupManager alone, and self is tested before Close. Until the reply arrives the popup stays
    // open.
    manager->SendGrimoireToDunmoth([self](bool success) {
        if (!success && PopupManager::Exists()) PopupManager::Instance()->ShowToast("Send Grimoire Failed", 2);
        if (self) self->Close();
    });
}

// ---- prefab -------------------------------------------------------------------------------------

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

engine::Button& TextButton(GameObject& parent, const std::string& name, engine::Vector2 at, const std::string& key) {
    GameObject& go = Box(parent, name, at, {300, 64});
    auto& fill = Fill(go, Color::FromBytes(242, 178, 40));
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    // The key is looked up once, while the prefab is being built, and Setup does not touch this
    // label later.
    Label(go, "Label", {0, 0}, 24, {290, 60}).SetText(Strings::Get(key));
    return button;
}

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // The root goes inactive before the popup component is added, so the component is not active
    // while its references are still empty.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {640, 420});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<GrimoireSendPopup>();
    Label(panel, "Title", {0, 170}, 30, {600, 44}).SetText(Strings::Get("Grimoire_Popup_Title"));
    GameObject& icon = Box(panel, "GrimoireIcon", {-60, 80}, {64, 64});
    Fill(icon, Color::FromBytes(156, 79, 200)).SetRaycastTarget(false);
    popup.AmountText = RefOf(Label(panel, "AmountText", {40, 80}, 34, {140, 50}));
    popup.GuideText = RefOf(Label(panel, "GuideText", {0, -20}, 20, {580, 90}));
    popup.DunmothConnectButton = RefOf(TextButton(panel, "DunmothConnectButton", {0, -140}, "Grimoire_Popup_Connect"));
    // Takes the same place as the connect button, which works because Setup never shows both.
    popup.SendGrimoireButton = RefOf(TextButton(panel, "SendGrimoireButton", {0, -140}, "Grimoire_Popup_Send"));
    GameObject& close = Box(panel, "CloseButton", {290, 180}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color::FromBytes(200, 70, 70)));
    Label(close, "X", {0, 0}, 26, {56, 56}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
}

}  // namespace

void RegisterGrimoireSendPopup() { engine::RegisterPrefab(GrimoireSendPopup::ResourcePath, BuildPopup); }
