/*
 * Prices, checks and sends an account rename, and builds the popup's prefab. OnCreate reads the
 * price, OnOpen resets the instance to the input step from the session's name and balances, and
 * SetUserNameChangeConfirm then turns it into the confirm step. That call has to come after the
 * opening, because OnOpen clears the mode. One click handler serves both steps: it runs the same
 * checks and then branches on isConfirm. A successful reply updates the name in the session before
 * listeners hear of it.
 */
#include "client/Lobby/Popup/UsernameChange/UsernameChangePopup.h"

#include <cmath>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/System/Filter/StringFilter.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/BasicStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "protocol/C2G/Profile.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;
// Gives 0 when there is no session or no currency data, so callers need no check of their own and
// see an empty purse.
std::int32_t Held(CurrencyType type) {
    SessionData* s = Session();
    return s != nullptr && s->Currency ? s->Currency->Get(type) : 0;
}
// An empty result stands for "no name known", which the input step treats as a reason to refuse.
std::string CurrentName() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->Name : std::string();
}
// Returns void, so a handler can show the message and leave in one statement, as in return
// Toast(...).
void Toast(const char* key) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), 2);
}
// Accepts a reference to an object or to a component and switches the object behind it; an unset
// reference is skipped. The choice is made at compile time, so one helper serves both kinds.
template <typename C>
void Show(const engine::Ref<C>& c, bool on) {
    if (C* p = c.Get()) {
        if constexpr (std::is_same_v<C, engine::GameObject>)
            p->SetActive(on);
        else
            p->GetGameObject().SetActive(on);
    }
}

}  // namespace

// After a clone the references still name the template's objects. Remapping points them at the
// clone's own, without which the popup would write into the prefab. A new reference member has to
// be added here as well.
void UsernameChangePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    for (auto* r : {&Title, &Description, &ConfirmUserNameText, &HasDiamondText, &FreeChangeCount, &ConfirmButtonText, &ConfirmButtonCostText})
        *r = map.Remap(*r);
    for (auto* r : {&ConfirmNameFrame, &HasDiamondBox, &ConfirmButtonCostGroup}) *r = map.Remap(*r);
    InputFieldFilter = map.Remap(InputFieldFilter);
    ConfirmButton = map.Remap(ConfirmButton);
    CurrencyTooltip = map.Remap(CurrencyTooltip);
}

void UsernameChangePopup::OnCreate() {
    PopupBase::OnCreate();
    // The callback holds a Ref and not the bare pointer, so a click that arrives after the popup
    // is gone finds null and does nothing.
    const engine::Ref<UsernameChangePopup> self(this);
    if (engine::Button* b = ConfirmButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (UsernameChangePopup* p = self.Get()) p->OnClickConfirmButton();
        });
    const float cost = Tables::Config() ? ConfigTableExtension::GetFloatValue(*Tables::Config(), "ChangeName_Cost", 0) : 0.0f;
    // Converting a float outside the int range is undefined, so such values, infinities and NaN
    // become 0. The upper limit is written as 2147483647 but rounds to 2147483648 as a float,
    // hence the strict comparison; the largest float let through is 2147483520. Fractions are cut
    // off: 99.9 gives 99.
    userNameChangeCost = std::isfinite(cost) && cost > -2147483648.0f && cost < 2147483647.0f ? static_cast<int>(cost) : 0;
    if (engine::Text* t = ConfirmButtonCostText.Get()) t->SetText(std::to_string(userNameChangeCost));
}

void UsernameChangePopup::OnOpen() {
    PopupBase::OnOpen();
    // Undoes what an earlier confirm step may have left on this instance: the mode flag, the
    // visible name frame and the hidden input field.
    isConfirm = false;
    Show(ConfirmNameFrame, false);
    Show(CurrencyTooltip, false);
    if (engine::Text* t = Title.Get()) t->SetText(Strings::Get("TextSetNickname"));
    if (engine::Text* t = Description.Get()) t->SetText(Strings::Get("NickNameChange_UI_Guide"));
    if (Jeml_InputFieldFilter* filter = InputFieldFilter.Get()) {
        filter->GetGameObject().SetActive(true);
        // The field starts with the present name, so confirming without an edit ends at the
        // same-name message.
        filter->SetForceInputText(CurrentName());
    }
    const std::int32_t tickets = Held(CurrencyType::NameChangeTicket);
    const std::int32_t diamonds = Held(CurrencyType::FreeDiamond);
    // Tickets take precedence in what is shown. With 1 ticket and 500 diamonds the ticket count
    // and its button text appear, and the diamond box and the price are hidden; exactly one of the
    // two sets is visible.
    const bool ticket = tickets > 0;
    Show(FreeChangeCount, ticket);
    Show(ConfirmButtonText, ticket);
    Show(HasDiamondBox, !ticket);
    Show(ConfirmButtonCostGroup, !ticket);
    if (ticket) {
        if (engine::Text* t = FreeChangeCount.Get())
            t->SetText(Strings::Get("NickNameChange_UI_FreeChange") + " : " + std::to_string(tickets));
        if (engine::Text* t = ConfirmButtonText.Get()) t->SetText(Strings::Get("NickNameChange_Button_FreeChange"));
    }
    if (engine::Text* t = HasDiamondText.Get()) t->SetText(std::to_string(diamonds));
    if (engine::Text* t = ConfirmButtonCostText.Get()) {
        // A fixed red stands in when no palette exists.
        engine::Color unavailable = engine::Color::FromBytes(230, 80, 80);
        if (UIColorPalette* palette = UIColorPalette::instance()) unavailable = palette->Text_Unavailable;
        // Holding exactly the price is enough: at a price of 300, 300 diamonds show white and 299
        // the unavailable colour. The colour does not block the button; the click handler tests
        // the balance itself.
        t->SetColor(diamonds >= userNameChangeCost ? engine::Color::White() : unavailable);
    }
}

void UsernameChangePopup::SetUserNameChangeConfirm(const std::string& name) {
    if (engine::Text* t = Title.Get()) t->SetText(Strings::Get("NickNameChangeConfirm_UI_Title"));
    if (engine::Text* t = Description.Get()) t->SetText(Strings::Get("NickNameChangeConfirm_UI_Guide"));
    if (Jeml_InputFieldFilter* filter = InputFieldFilter.Get()) {
        // The field is hidden in this step but must still hold the name, because
        // OnClickConfirmButton reads it from the filter in both steps.
        filter->SetForceInputText(name);
        filter->GetGameObject().SetActive(false);
    }
    Show(ConfirmNameFrame, true);
    if (engine::Text* t = ConfirmUserNameText.Get()) t->SetText(name);
    isConfirm = true;
}

// The checks run in a fixed order: input rules, means to pay, word filter, then the step's own
// action. The confirm step repeats the first three, so a balance that changed between the two
// steps is noticed before sending.
void UsernameChangePopup::OnClickConfirmButton() {
    Jeml_InputFieldFilter* filter = InputFieldFilter.Get();
    if (filter == nullptr) return;
    std::string name;
    if (!filter->PlayConfirmProcess(name)) return;
    // Either means is enough: 0 diamonds and 1 ticket pass.
    const bool canPay = Held(CurrencyType::FreeDiamond) >= userNameChangeCost || Held(CurrencyType::NameChangeTicket) >= 1;
    if (!canPay) {
        // An already visible tooltip is left alone, so repeated clicks do not set it up again.
        if (TooltipCurrency* tooltip = CurrencyTooltip.Get(); tooltip != nullptr && !tooltip->GetGameObject().ActiveSelf()) {
            tooltip->SetCurrentPopup(this);
            tooltip->GetGameObject().SetActive(true);
        }
        return;
    }
    // The filter returns a changed text when it objects to something, so any difference counts as
    // a refusal and an altered name is never sent.
    if (StringFilter::Filter(name) != name) return Toast("Toast_NameWordError");
    if (isConfirm) {
        NetworkManager* net = NetworkManager::Instance();
        if (net == nullptr) return;
        C2G::ChangeNameReq req;
        req.newName = name;
        // The reply can come after the popup has closed, so it is delivered only if the instance
        // still exists.
        const engine::Ref<UsernameChangePopup> self(this);
        NetworkManagerExtensions::SendWithBlocking<C2G::ChangeNameRes>(*net, req, [self](const C2G::ChangeNameRes& res) {
            if (UsernameChangePopup* p = self.Get()) p->OnChangeNameRes(res);
        });
        return;
    }
    // These two tests belong to the input step alone, as the confirm step has returned above.
    // Without a known name there is nothing to compare the new one with, so that case is refused
    // first.
    if (CurrentName().empty()) return Toast("NickNameChangeFail_UI_Guide");
    if (name == CurrentName()) return Toast("NickNameChangeFail_UI_Guide2");
    PopupBase* next = LobbyPages::OpenPopup(SocialPopupPaths::UsernameChange);
    // If the opening handed back this very instance, it must not be put into confirm mode, since
    // it closes on the next line.
    if (auto* confirm = dynamic_cast<IUsernameChangePopup*>(next); confirm != nullptr && next != this) confirm->SetUserNameChangeConfirm(name);
    Close();
}

void UsernameChangePopup::OnChangeNameRes(const C2G::ChangeNameRes& res) {
    if (res.errorCode == MsgErrorCode::Success) {
        // The name is taken from the reply and not from what was typed, so the session holds what
        // the server stored.
        const std::string changed = res.changedName ? std::string(*res.changedName) : std::string();
        if (SessionData* s = Session(); s != nullptr && s->Basic) s->Basic->Name = changed;
        Toast("Profile_UI_Guide1");
        // The session is already updated here, so a listener that reads the name from it sees the
        // new one. The callback may be unset and is tested first.
        if (SocialPages::UsernameChanged()) SocialPages::UsernameChanged()(changed);
        Close();
        return;
    }
    // A failure leaves the session's name alone and shows the error code's own name as the
    // message. The rename popup closes from the message's callback, not right away.
    const std::string member(rk::EnumToString(res.errorCode));
    rk::Log::Error("ChangeNameRes : {}", member);
    const engine::Ref<UsernameChangePopup> self(this);
    if (PopupManager* popups = PopupManager::Instance())
        popups->ShowCommonPopup(Strings::Get("Error_Popup_Title"), member, std::nullopt, [self] {
            if (UsernameChangePopup* p = self.Get()) p->Close();
        }, false, true);
}

void RegisterUsernameChangePopup() {
    using namespace engine::uibuild;
    using engine::Color;
    engine::RegisterPrefab(UsernameChangePopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({1280, 720});
        // Kept inactive until the references at the end are set, so that no component starts half
        // wired.
        root.SetActive(false);
        engine::GameObject& panel = Box(root, "Panel", {0, 0}, {600, 420});
        Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
        auto& title = Label(panel, "Title", {0, 170}, 28, {540, 46});
        auto& desc = Label(panel, "Description", {0, 115}, 18, {540, 50});
        engine::GameObject& field = Box(panel, "InputFieldFilter", {0, 40}, {420, 52});
        Fill(field, Color::FromBytes(230, 234, 240));
        auto& input = field.AddComponent<engine::InputField>();
        input.SetCharacterLimit(16);
        auto& filter = field.AddComponent<Jeml_InputFieldFilter>(Jeml_InputFieldFilter::FilterType::Name);
        // The filter gets no confirm button of its own; the popup's button drives it through
        // PlayConfirmProcess.
        filter.UseConfirmButton = false;
        // Has the place and size of the input field, because it takes the field's position in the
        // confirm step.
        engine::GameObject& frame = Box(panel, "ConfirmNameFrame", {0, 40}, {420, 52});
        Fill(frame, Color::FromBytes(44, 60, 92)).SetRaycastTarget(false);
        auto& confirmName = Label(frame, "ConfirmUserNameText", {0, 0}, 26, {420, 52});
        frame.SetActive(false);
        engine::GameObject& diamonds = Box(panel, "HasDiamondBox", {0, -30}, {300, 36});
        Fill(Box(diamonds, "Icon", {-60, 0}, {28, 28}), Color::FromBytes(90, 200, 255)).SetRaycastTarget(false);
        auto& held = Label(diamonds, "HasDiamondText", {20, 0}, 22, {120, 36});
        // Shares its spot with the diamond box, which works because OnOpen shows only one of them.
        // The button's text and its price group overlap in the same way.
        auto& free = Label(panel, "FreeChangeCount", {0, -30}, 20, {400, 36});
        engine::GameObject& ok = Box(panel, "ConfirmButton", {0, -120}, {240, 62});
        auto& okButton = ok.AddComponent<engine::Button>();
        okButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(ok, Color::FromBytes(60, 170, 110)));
        auto& okText = Label(ok, "ConfirmButtonText", {0, 0}, 22, {240, 62});
        engine::GameObject& cost = Box(ok, "ConfirmButtonCostGroup", {0, 0}, {240, 62});
        Fill(Box(cost, "Icon", {-40, 0}, {28, 28}), Color::FromBytes(90, 200, 255)).SetRaycastTarget(false);
        auto& costText = Label(cost, "ConfirmButtonCostText", {20, 0}, 24, {100, 62});
        engine::GameObject& tooltipGo = Box(panel, "CurrencyTooltip", {0, -60}, {360, 70});
        Fill(tooltipGo, Color{0.95f, 0.95f, 0.85f, 1});
        Label(tooltipGo, "Text", {-50, 0}, 18, {240, 60}).SetText(Strings::Get("Tooltip_NotEnoughDiamond"));
        engine::GameObject& goods = Box(tooltipGo, "PurchaseCurrencyButton", {120, 0}, {100, 50});
        auto& goodsButton = goods.AddComponent<engine::Button>();
        goodsButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(goods, Color{0.2f, 0.6f, 1, 1}));
        auto& tooltip = tooltipGo.AddComponent<TooltipCurrency>();
        tooltip.PurchaseCurrencyButton = RefOf(goodsButton);
        // Starts hidden; a click without the means to pay brings it up.
        tooltipGo.SetActive(false);
        engine::GameObject& close = Box(panel, "CloseButton", {270, 180}, {50, 50});
        auto& closeButton = close.AddComponent<engine::Button>();
        closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color::FromBytes(90, 96, 110)));
        Label(close, "X", {0, 0}, 24, {50, 50}).SetText("X");

        auto& popup = root.AddComponent<UsernameChangePopup>();
        // These references name the prefab's own parts, and OnCloned moves them to each copy.
        popup.CloseButton = RefOf(closeButton);
        popup.Title = RefOf(title);
        popup.Description = RefOf(desc);
        popup.InputFieldFilter = RefOf(filter);
        popup.ConfirmNameFrame = RefOf(frame);
        popup.ConfirmUserNameText = RefOf(confirmName);
        popup.HasDiamondBox = RefOf(diamonds);
        popup.HasDiamondText = RefOf(held);
        popup.FreeChangeCount = RefOf(free);
        popup.ConfirmButton = RefOf(okButton);
        popup.ConfirmButtonText = RefOf(okText);
        popup.ConfirmButtonCostGroup = RefOf(cost);
        popup.ConfirmButtonCostText = RefOf(costText);
        popup.CurrencyTooltip = RefOf(tooltip);
        root.SetActive(true);
    });
}
