/*
 * Shows a download size and a connection picture that a looping routine keeps current. SetData
 * fills the texts and starts the loop, so it has to be called after the popup is shown; OnClose
 * ends the loop. The prefab built at the bottom supplies the objects that the handles point to.
 */
#include "client/System/Popup/CDNUpdatePopup.h"

#include "client/System/Popup/UIArt.h"
#include "client/System/Strings.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/Resources.h"

void CDNUpdatePopup::OnCreate() {
    PopupBase::OnCreate();
    if (engine::Button* confirm = ConfirmButton.Get()) {
        // Listeners already on the button go first, so a tap runs just the Close added here.
        confirm->onClick.Clear();
        engine::Subscribe(confirm->onClick, *this, [this] { Close(); });
    }
}

// Handles copied from the prefab refer to the prefab's own objects; each is remapped to its
// counterpart in the clone, so a new handle field needs a line here too.
void CDNUpdatePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    PatchSizeText = map.Remap(PatchSizeText);
    ConnectWifi = map.Remap(ConnectWifi);
    NotConnectWifi = map.Remap(NotConnectWifi);
    ConfirmButton = map.Remap(ConfirmButton);
}

void CDNUpdatePopup::SetData(std::int64_t patchSize) {
    if (engine::Text* text = PatchSizeText.Get()) text->SetText(Strings::SizeFromBytes(patchSize));
    if (engine::Button* confirm = ConfirmButton.Get())
        for (engine::Text* label : confirm->GetGameObject().GetComponentsInChildren<engine::Text>(true)) label->SetText(Strings::Get("ButtonOK"));
    // Stopping first keeps a second SetData on an open popup from leaving two loops running.
    StopAllRoutines();
    StartRoutine(WifiIndicator(), "wifi");
}

void CDNUpdatePopup::OnClose() {
    // The loop has no end of its own, and a pooled popup is kept after closing, so it is stopped
    // here.
    StopAllRoutines();
    PopupBase::OnClose();
}

void CDNUpdatePopup::ShowIndicator() {
    const bool lan = engine::Engine::Current().GetDevice().Reachability() ==
                     engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    engine::GameObject* on = ConnectWifi.Get();
    engine::GameObject* off = NotConnectWifi.Get();
    // Both pictures go off before one goes on, so a change of network never leaves both showing. A
    // missing picture is skipped: on the local network without ConnectWifi, neither shows.
    if (on) on->SetActive(false);
    if (off) off->SetActive(false);
    if (lan && on) on->SetActive(true);
    if (!lan && off) off->SetActive(true);
}

engine::Routine CDNUpdatePopup::WifiIndicator() {
    while (true) {
        // Runs before the first wait, so the right picture does not have to wait for an interval
        // to pass.
        ShowIndicator();
        co_await engine::WaitForSecondsRealtime(IndicatorInterval);
    }
}

// A framed dialog (reference size 1280 x 720): the size above, the indicator beneath it, the
// button at the bottom.
void RegisterCDNUpdatePopup() {
    engine::RegisterPrefab(CDNUpdatePopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({720, 360});
        uiart::Picture(root, uiart::Frame);
        auto& popup = root.AddComponent<CDNUpdatePopup>();
        engine::GameObject& size = uiart::Anchored(root, "PatchSizeText", {0.5f, 1}, {0, -40}, {640, 64});
        popup.PatchSizeText = engine::Ref<engine::Text>(&uiart::Label(size, 36));
        engine::GameObject& on = uiart::Anchored(root, "ConnectWifi", {0.5f, 0.5f}, {0, 10}, {96, 96});
        uiart::Picture(on, "Icon_Wifi").SetRaycastTarget(false);
        popup.ConnectWifi = engine::Ref<engine::GameObject>(&on);
        engine::GameObject& off = uiart::Anchored(root, "NotConnectWifi", {0.5f, 0.5f}, {0, 10}, {96, 96});
        uiart::Picture(off, "Icon_Mobile").SetRaycastTarget(false);
        off.SetActive(false);
        popup.NotConnectWifi = engine::Ref<engine::GameObject>(&off);
        engine::Ref<engine::Text> label;
        popup.ConfirmButton = engine::Ref<engine::Button>(&uiart::TextButton(
            uiart::Anchored(root, "ConfirmButton", {0.5f, 0}, {0, 32}, {280, 72}), uiart::ConfirmButton, label));
    });
}
