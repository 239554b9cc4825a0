/*
 * Decides whether a shop item shows its free mark or its price, and in which colour. Each Setup
 * overload reduces its source to the same five arguments for Apply, which switches between the two
 * objects and has the label fill in its icon and texts. Clicks take a separate path: OnCreate ties
 * the buttons on both objects to Raise, which invokes OnClickedButton. Free and Label must
 * therefore be bound before the creation hook runs, an order that BuildCurrencyButton keeps by
 * holding the root inactive.
 */
#include "client/Lobby/CurrencyButton.h"

#include "client/System/Strings.h"
#include "client/System/Utilities/Sprites.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/UIBuild.h"

namespace {

// A text that is hidden keeps its old string, which is harmless because showing it again writes a
// new value first or right after.
void ShowText(engine::Text* text, bool shown, std::int32_t value) {
    if (text == nullptr) return;
    text->GetGameObject().SetActive(shown);
    if (shown) text->SetText(std::to_string(value));
}

// Without a session or its currency data the answer is no, so a price tested at that moment gets
// the unavailable colour.
bool CanPay(::CurrencyType currency, std::int32_t price) {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session == nullptr || !session->Currency) return false;
    return session->Currency->HasEnough(currency, price);
}

}  // namespace

// Equal prices use the single text; different ones use the pair. A call with 500 and 300 shows 500
// as the list price and 300 as the price paid, while 300 and 300 shows one 300.
void CurrencyLabel::SetCurrencyLabel(std::int32_t currencyType, std::int32_t salePrice, std::int32_t realPrice) {
    if (engine::Image* icon = CurrencyIcon.Get()) {
        icon->SetSprite(Sprites::CurrencyIcon(static_cast<::CurrencyType>(currencyType)));
        icon->GetGameObject().SetActive(currencyType != 0);
    }
    const bool single = salePrice == realPrice;
    ShowText(NormlPriceText.Get(), single, realPrice);
    ShowText(SalePriceText.Get(), !single, salePrice);
    ShowText(SaleRealPriceText.Get(), !single, realPrice);
}

void CurrencyLabel::SetTextColor(engine::Color color) {
    if (engine::Text* text = NormlPriceText.Get()) text->SetColor(color);
    if (engine::Text* text = SaleRealPriceText.Get()) text->SetColor(color);
}

void CurrencyLabel::OnCloned(const engine::CloneMap& map) {
    CurrencyIcon = map.Remap(CurrencyIcon);
    NormlPriceText = map.Remap(NormlPriceText);
    SalePriceText = map.Remap(SalePriceText);
    SaleRealPriceText = map.Remap(SaleRealPriceText);
}

void CurrencyButton::OnCreate() {
    // Accepts null and objects without a button, so a widget with just one of its two parts still
    // works. A part bound later gets no subscription, as nothing here runs again for it.
    auto wire = [this](engine::GameObject* go) {
        if (go == nullptr) return;
        if (auto* button = go->GetComponent<engine::Button>()) engine::Subscribe(button->onClick, *this, [this] { Raise(); });
    };
    wire(Label ? &Label->GetGameObject() : nullptr);
    wire(Free.Get());
}

void CurrencyButton::OnCloned(const engine::CloneMap& map) {
    Free = map.Remap(Free);
    Label = map.Remap(Label);
}

void CurrencyButton::Raise() {
    if (!OnClickedButton.Empty()) OnClickedButton.Invoke();
}

// Passing an empty function removes the present subscribers and adds none, which leaves the button
// silent.
void CurrencyButton::SetButtonEvent(std::function<void()> action) {
    OnClickedButton.Clear();
    if (action) OnClickedButton.Subscribe(std::move(action));
}

// This and IsLabelShown read the object's own active flag, so a hidden parent does not change the
// answer.
bool CurrencyButton::IsFreeShown() const { return Free && Free->ActiveSelf(); }
bool CurrencyButton::IsLabelShown() const { return Label && Label->GetGameObject().ActiveSelf(); }

// The free case returns before the prices are looked at, and the label keeps its earlier texts
// while hidden. In the other case the label is filled and coloured first and shown last.
void CurrencyButton::Apply(bool free, ::CurrencyType currency, std::int32_t price, std::int32_t realPrice, bool testAffordable) {
    engine::GameObject* label = Label ? &Label->GetGameObject() : nullptr;
    if (free) {
        if (Free) Free->SetActive(true);
        if (label) label->SetActive(false);
        return;
    }
    if (Free) Free->SetActive(false);
    if (!Label) return;
    Label->SetCurrencyLabel(static_cast<std::int32_t>(currency), price, realPrice);
    // Starting from white clears the tint of an earlier Setup. The price paid is what gets tested,
    // not the list price, and without a palette the text stays white.
    engine::Color color = engine::Color::White();
    if (UseEnoughCurrencyColor && testAffordable && !CanPay(currency, realPrice))
        if (const UIColorPalette* palette = UIColorPalette::instance()) color = palette->Text_Unavailable;
    Label->SetTextColor(color);
    label->SetActive(true);
}

// PayType 0 shows the free mark and PayType 1 skips the affordability test, so its price stays
// white whatever the player holds. A null row logs a warning and leaves the widget as it was, as
// in the other row overloads.
void CurrencyButton::Setup(const ShopTableRow* row) {
    if (row == nullptr) {
        rk::Log::Warning("Shop Data is Null");
        return;
    }
    Apply(row->PayType == 0, row->CurrencyType, row->Price, row->Price_Real, row->PayType != 1);
}

// Slot 1 is shown as free whatever prices its row carries.
void CurrencyButton::Setup(const DailyShopTableRow* row) {
    if (row == nullptr) {
        rk::Log::Warning("Daily Shop Data is Null");
        return;
    }
    Apply(row->Slot == 1, row->CurrencyType, row->Price, row->Price_Real, true);
}

void CurrencyButton::Setup(const WeeklyShopTableRow* row) {
    if (row == nullptr) {
        rk::Log::Warning("Weekly Shop Data is Null");
        return;
    }
    Apply(false, row->CurrencyType, row->Price, row->Price_Real, true);
}

void CurrencyButton::Setup(const ConditionalShopTableRow* row) {
    if (row == nullptr) {
        rk::Log::Warning("Conditional Shop Data is Null");
        return;
    }
    Apply(false, row->CurrencyType, row->Price, row->Price_Real, true);
}

// A price below 1 counts as free. The same number goes in as list price and price paid, so the
// label shows its single text.
void CurrencyButton::Setup(std::int32_t currencyType, std::int32_t price) {
    Apply(price < 1, static_cast<::CurrencyType>(currencyType), price, price, true);
}

CurrencyButton& BuildCurrencyButton(engine::GameObject& parent, const std::string& name, engine::Vector2 at,
                                    engine::Vector2 size) {
    using namespace engine::uibuild;
    engine::GameObject& root = Box(parent, name, at, size);
    root.SetActive(false);  // the widget's creation hook runs once its parts are bound
    Fill(root, engine::Color{0.18f, 0.55f, 0.25f, 1});
    engine::GameObject& free = Box(root, "Free", {0, 0}, size);
    auto& freeButton = free.AddComponent<engine::Button>();
    freeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(free, engine::Color{0.18f, 0.55f, 0.25f, 1}));
    Label(free, "FreeText", {0, 0}, 22, size).SetText("FREE");
    free.SetActive(false);
    engine::GameObject& labelObject = Box(root, "CurrencyLabel", {0, 0}, size);
    auto& labelButton = labelObject.AddComponent<engine::Button>();
    // Fully transparent, so the root's green stays visible behind the price.
    labelButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(labelObject, engine::Color{0, 0, 0, 0}));
    auto& label = labelObject.AddComponent<CurrencyLabel>();
    // Offsets follow the width: at 200 the icon sits at x = -76, the single price is 152 wide, and
    // the sale pair is 76 and 84 wide.
    engine::GameObject& icon = Box(labelObject, "CurrencyIcon", {-size.x / 2 + 24, 0}, {32, 32});
    auto& iconImage = icon.AddComponent<engine::Image>();
    iconImage.SetRaycastTarget(false);
    label.CurrencyIcon = engine::Ref<engine::Image>(&iconImage);
    label.NormlPriceText = engine::Ref<engine::Text>(&Label(labelObject, "NormlPriceText", {16, 0}, 24, {size.x - 48, size.y}));
    auto& sale = Label(labelObject, "SalePriceText", {-4, 0}, 18, {size.x / 2 - 24, size.y});
    sale.SetColor(engine::Color{0.7f, 0.7f, 0.7f, 1});
    label.SalePriceText = engine::Ref<engine::Text>(&sale);
    label.SaleRealPriceText =
        engine::Ref<engine::Text>(&Label(labelObject, "SaleRealPriceText", {size.x / 4 + 8, 0}, 24, {size.x / 2 - 16, size.y}));
    auto& button = root.AddComponent<CurrencyButton>();
    button.Free = engine::Ref<engine::GameObject>(&free);
    button.Label = engine::Ref<CurrencyLabel>(&label);
    root.SetActive(true);
    return button;
}
