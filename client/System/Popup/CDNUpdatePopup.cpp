#include "client/System/Popup/CDNUpdatePopup.h"

#include "client/System/Strings.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/Resources.h"

void CDNUpdatePopup::OnCreate() {
    PopupBase::OnCreate();
    if (engine::Button* confirm = ConfirmButton.Get()) {
        confirm->onClick.Clear();
        engine::Subscribe(confirm->onClick, *this, [this] { Close(); });
    }
}

void CDNUpdatePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    PatchSizeText = map.Remap(PatchSizeText);
    ConnectWifi = map.Remap(ConnectWifi);
    NotConnectWifi = map.Remap(NotConnectWifi);
    ConfirmButton = map.Remap(ConfirmButton);
}

void CDNUpdatePopup::SetData(std::int64_t patchSize) {
    if (engine::Text* text = PatchSizeText.Get()) text->SetText(Strings::SizeFromBytes(patchSize));
    StopAllRoutines();
    StartRoutine(WifiIndicator(), "wifi");
}

void CDNUpdatePopup::OnClose() {
    StopAllRoutines();
    PopupBase::OnClose();
}

void CDNUpdatePopup::ShowIndicator() {
    const bool lan = engine::Engine::Current().GetDevice().Reachability() ==
                     engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    engine::GameObject* on = ConnectWifi.Get();
    engine::GameObject* off = NotConnectWifi.Get();
    if (on) on->SetActive(false);
    if (off) off->SetActive(false);
    if (lan && on) on->SetActive(true);
    if (!lan && off) off->SetActive(true);
}

engine::Routine CDNUpdatePopup::WifiIndicator() {
    while (true) {
        ShowIndicator();
        co_await engine::WaitForSecondsRealtime(IndicatorInterval);
    }
}

void RegisterCDNUpdatePopup() {
    engine::RegisterPrefab(CDNUpdatePopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect();
        auto& popup = root.AddComponent<CDNUpdatePopup>();
        engine::GameObject& size = root.CreateChild("PatchSizeText");
        size.MakeRect();
        auto& text = size.AddComponent<engine::Text>();
        text.SetRaycastTarget(false);
        popup.PatchSizeText = engine::Ref<engine::Text>(&text);
        engine::GameObject& on = root.CreateChild("ConnectWifi");
        on.MakeRect();
        on.AddComponent<engine::Image>();
        popup.ConnectWifi = engine::Ref<engine::GameObject>(&on);
        engine::GameObject& off = root.CreateChild("NotConnectWifi");
        off.MakeRect();
        off.AddComponent<engine::Image>();
        off.SetActive(false);
        popup.NotConnectWifi = engine::Ref<engine::GameObject>(&off);
        engine::GameObject& confirm = root.CreateChild("ConfirmButton");
        confirm.MakeRect();
        auto& image = confirm.AddComponent<engine::Image>();
        auto& button = confirm.AddComponent<engine::Button>();
        button.targetGraphic = engine::Ref<engine::Graphic>(&image);
        popup.ConfirmButton = engine::Ref<engine::Button>(&button);
    });
}
