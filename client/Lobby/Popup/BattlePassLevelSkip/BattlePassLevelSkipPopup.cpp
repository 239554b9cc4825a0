/*
 * Shows the price of a level skip and runs the action given to OnDialog when the price button is
 * pressed; this code neither charges the price nor closes the popup on a press.
 */
#include "client/Lobby/Popup/BattlePassLevelSkip/BattlePassLevelSkipPopup.h"

#include "client/System/Strings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

void BattlePassLevelSkipPopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<BattlePassLevelSkipPopup> self(this);
    if (CurrencyButton* button = currencyButton.Get())
        button->SetButtonEvent([self] {
            // callback_ is read at press time, so a later OnDialog changes what a press does
            // without wiring the button again. The test for an empty callback_ matters because
            // calling an empty std::function throws.
            if (BattlePassLevelSkipPopup* p = self.Get(); p != nullptr && p->callback_) p->callback_();
        });
}

void BattlePassLevelSkipPopup::OnDialog(std::int32_t skipCost, CurrencyType skipCurrencyType, std::function<void()> callback) {
    callback_ = std::move(callback);
    if (CurrencyButton* button = currencyButton.Get()) button->Setup(static_cast<std::int32_t>(skipCurrencyType), skipCost);
}

void BattlePassLevelSkipPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    currencyButton = map.Remap(currencyButton);
    // A clone starts without an action, so it cannot run one that was captured for the popup it
    // was copied from.
    callback_ = nullptr;
}

namespace {
using namespace engine::uibuild;

// A 480 x 300 panel: the title, the price button and the close button.
void BuildPopup(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // The root stays inactive while the parts are added and is switched on once both button
    // references are set.
    root.SetActive(false);
    engine::GameObject& panel = Box(root, "Panel", {0, 0}, {480, 300});
    Fill(panel, engine::Color{0.12f, 0.14f, 0.2f, 0.98f});
    auto& popup = root.AddComponent<BattlePassLevelSkipPopup>();
    Label(panel, "Title", {0, 100}, 28, {440, 50}).SetText(Strings::Get("BattlePass_LevelSkip_Title"));
    popup.currencyButton = RefOf(BuildCurrencyButton(panel, "CurrencyButton", {0, -40}, {240, 64}));
    engine::GameObject& close = Box(panel, "CloseButton", {210, 120}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, engine::Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 28, {56, 56}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}
}  // namespace

void RegisterBattlePassLevelSkipPopup() { engine::RegisterPrefab(BattlePassLevelSkipPopup::ResourcePath, BuildPopup); }
