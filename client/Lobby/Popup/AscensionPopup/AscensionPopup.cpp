/*
 * Fills a scrolling list with one line per row of a pilot's ascension group, and builds the prefab
 * that holds it. The builder stores references to its widgets in the component, OnCloned points
 * them at the clone's own objects, and OnCreate hooks the button. Setup and OnClose both empty
 * `elements`, and Setup refills it through Add, so it holds the lines of the latest set-up only.
 */
#include "client/Lobby/Popup/AscensionPopup/AscensionPopup.h"

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

// Until remapped, these references still name the prefab's objects, so a reference field added to
// the class needs its line here too.
void AscensionPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    ScrollView = map.Remap(ScrollView);
    ShowWebViewButton = map.Remap(ShowWebViewButton);
    Content = map.Remap(Content);
}

void AscensionPopup::OnCreate() {
    PopupBase::OnCreate();
    if (engine::Button* b = ShowWebViewButton.Get()) {
        // The handler keeps a reference and looks the popup up at click time, so a click after the
        // popup is gone does nothing.
        const engine::Ref<AscensionPopup> self(this);
        b->onClick.Subscribe([self] {
            if (AscensionPopup* p = self.Get()) p->OnClickShowWebView();
        });
    }
}

AscensionDescriptionElement* AscensionPopup::Add() { return AddAscensionLine(Content.Get(), elements); }

void AscensionPopup::Setup(std::int32_t pilotId, std::int32_t ascensionLevel) {
    if (engine::ScrollRect* s = ScrollView.Get()) s->SetVerticalNormalizedPosition(1);
    // A second set-up while open starts the list over.
    ReleaseAscensionLines(elements);
    const auto rows = AscensionDescriptionElement::RowsOf(AscensionDescriptionElement::GroupOf(pilotId));
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (AscensionDescriptionElement* line = Add()) line->Setup(*rows[k], ascensionLevel, static_cast<std::int32_t>(k));
}

void AscensionPopup::OnClose() {
    PopupBase::OnClose();
    ReleaseAscensionLines(elements);
}

void AscensionPopup::OnClickShowWebView() { rk::Log::Info("[OnClickShowWebView] Open Designated URL"); }

void RegisterAscensionPopup() {
    // Add needs the line element's own prefab, so it is registered along with the popup.
    RegisterAscensionDescriptionElement();
    engine::RegisterPrefab(AscensionPopup::ResourcePath, [](engine::GameObject& root) {
        using namespace engine::uibuild;
        using engine::Color;
        root.MakeRect().SetSizeDelta({1280, 720});
        // Inactive until every reference below is stored; the last statement switches the finished
        // tree on.
        root.SetActive(false);
        engine::GameObject& panel = Box(root, "Panel", {0, 0}, {660, 560});
        Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
        auto& popup = root.AddComponent<AscensionPopup>();
        Label(panel, "Title", {0, 240}, 30, {560, 46}).SetText(Strings::Get("Ascension_Title"));
        BuildAscensionList(panel, {0, -10}, {600, 400}, popup.ScrollView, popup.Content);
        engine::GameObject& web = Box(panel, "ShowWebViewButton", {0, -240}, {220, 50});
        auto& webButton = web.AddComponent<engine::Button>();
        webButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(web, Color::FromBytes(60, 90, 140)));
        Label(web, "Label", {0, 0}, 20, {220, 50}).SetText(Strings::Get("Ascension_More"));
        popup.ShowWebViewButton = RefOf(webButton);
        engine::GameObject& close = Box(panel, "CloseButton", {300, 250}, {50, 50});
        auto& closeButton = close.AddComponent<engine::Button>();
        closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
        Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
        popup.CloseButton = RefOf(closeButton);
        root.SetActive(true);
    });
}
