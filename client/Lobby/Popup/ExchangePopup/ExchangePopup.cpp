/*
 * Shows a pilot's leftover shots beside the dust they turn into, and sends the exchange when
 * confirmed. Setup must follow the opening of the popup: it fills both numbers and binds the
 * button to this pilot and key. The numbers are read once, so a later change to the record shows
 * only after another Setup.
 */
#include "client/Lobby/Popup/ExchangePopup/ExchangePopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Strings.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

// Points the copied refs at the clone's own texts and button, so that Setup does not write into
// the prefab.
void ExchangePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    PowershotText = map.Remap(PowershotText);
    PowerStoneDustText = map.Remap(PowerStoneDustText);
    ExchangeButton = map.Remap(ExchangeButton);
}

void ExchangePopup::Setup(std::int32_t pilotId, const std::string& nftId) {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // The empty key selects the pilot's own record; nftId plays no part in the count and is used
    // only in the request below.
    const auto record = session != nullptr && session->Pilot ? session->Pilot->Get(pilotId, std::string()) : std::nullopt;
    // No session, no pilot data and no record all show 0. One string serves both sides because the
    // rate is one to one: 35 shots read as 35 dust.
    const std::string count = std::to_string(record ? record->Point : 0);
    if (engine::Text* t = PowershotText.Get()) t->SetText(count);
    if (engine::Text* t = PowerStoneDustText.Get()) t->SetText(count);
    if (engine::Button* b = ExchangeButton.Get()) {
        // The listener holds a ref to the popup, not a bare pointer, and checks it before closing,
        // since the popup may be gone by the time the code gets there.
        const engine::Ref<ExchangePopup> self(this);
        DravoUIExtensions::SetListener(b->onClick, [self, pilotId, nftId] {
            // The session is looked up again at the tap, because the one seen during Setup may no
            // longer exist. The pilot id and key are captured by value for the same reason: the
            // caller's string need not outlive Setup.
            SessionData* s = SessionData::Exists() ? SessionData::Instance() : nullptr;
            if (s != nullptr && s->Pilot) s->Pilot->ExchangePowershot(pilotId, nftId);
            // Closes without waiting for the server's answer, and also when there was no session
            // to send through.
            if (ExchangePopup* p = self.Get()) p->Close(PopupBase::ResultType::Discard);
        });
    }
}

void RegisterExchangePopup() {
    engine::RegisterPrefab(ExchangePopup::ResourcePath, [](engine::GameObject& root) {
        using namespace engine::uibuild;
        using engine::Color;
        root.MakeRect().SetSizeDelta({1280, 720});
        // Inactive while it is built, so the popup's refs are in place before it first becomes
        // active.
        root.SetActive(false);
        engine::GameObject& panel = Box(root, "Panel", {0, 0}, {560, 360});
        Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
        auto& popup = root.AddComponent<ExchangePopup>();
        Label(panel, "Title", {0, 140}, 30, {500, 46}).SetText(Strings::Get("Exchange_Title"));
        Label(panel, "PowershotCaption", {-140, 60}, 20, {200, 30}).SetText(Strings::Get("Exchange_Powershot"));
        popup.PowershotText = RefOf(Label(panel, "PowershotText", {-140, 10}, 36, {200, 50}));
        Label(panel, "Arrow", {0, 10}, 30, {60, 50}).SetText(">");
        Label(panel, "DustCaption", {140, 60}, 20, {200, 30}).SetText(Strings::Get("Exchange_PowerStoneDust"));
        popup.PowerStoneDustText = RefOf(Label(panel, "PowerStoneDustText", {140, 10}, 36, {200, 50}));
        engine::GameObject& exchange = Box(panel, "ExchangeButton", {0, -110}, {220, 64});
        auto& button = exchange.AddComponent<engine::Button>();
        button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(exchange, Color::FromBytes(60, 150, 90)));
        Label(exchange, "Label", {0, 0}, 24, {220, 64}).SetText(Strings::Get("Exchange_Confirm"));
        popup.ExchangeButton = RefOf(button);
        engine::GameObject& close = Box(panel, "CloseButton", {250, 150}, {50, 50});
        auto& closeButton = close.AddComponent<engine::Button>();
        closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
        Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
        // This field is not declared by ExchangePopup but inherited, so its remapping is left to
        // the base call in OnCloned.
        popup.CloseButton = RefOf(closeButton);
        root.SetActive(true);
    });
}
