/*
 * Fills and drives a shop popup from the player's live offers. SetData takes offer buttons from a
 * pool and registers them with a radio group, whose selection event calls SetRightPanel to show
 * the name, rewards, price and countdown. The price button checks the funds and asks the session's
 * shop to buy; on success the opener's action runs and the list is built again. Tables supply
 * texts and prices, while the session's offer list supplies the end time that decides whether
 * buying is possible.
 */
#include "client/Lobby/Popup/ConditionalShopPopup/ConditionalShopPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/ShopStructure.h"
#include "platform/base/Log.h"
#include "platform/tween/EngineTweens.h"
#include "tables/ItemTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

using namespace ShopCommon;

// ---- offer button ----------------------------------------------------------------------------------

void ConditionalShopPopupProductButton::OnCloned(const engine::CloneMap& map) {
    Toggle = map.Remap(Toggle);
    Thumbnail = map.Remap(Thumbnail);
    NameText = map.Remap(NameText);
}

// Looks on the toggle's own object, which works because the prefab puts both components on the
// button's root.
ConditionalShopPopupProductButton* ConditionalShopPopupProductButton::Of(engine::Toggle* toggle) {
    return toggle != nullptr ? toggle->GetGameObject().GetComponent<ConditionalShopPopupProductButton>() : nullptr;
}

void ConditionalShopPopupProductButton::SetData(std::int32_t id) {
    ConditionalShopId = id;
    const auto& table = Tables::ConditionalShop();
    const ConditionalShopTableRow* row = table ? (*table)[id] : nullptr;
    // An unknown id blanks the name and the picture, since a pooled button could otherwise still
    // show its former offer.
    if (row == nullptr) {
        rk::Log::Warning("[ConditionalShopPopupProductButton.SetData] no conditional shop row {}", id);
        SetText(NameText, "");
        SetPicture(Thumbnail.Get(), nullptr);
        return;
    }
    std::shared_ptr<engine::Sprite> sprite;
    // A nonzero UnitThumbnail is a unit id: the picture is that unit's pilot, from the unit skin
    // atlas. Zero means the row's own Thumbnail is used. A unit without a pilot row leaves the
    // sprite null.
    if (row->UnitThumbnail != 0) {
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* pilot = pilots ? pilots->GetByUnitId(row->UnitThumbnail) : nullptr;
        if (pilot != nullptr) sprite = AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(pilot->Thumbnail));
    } else {
        sprite = SpritesPicture(std::string(row->Thumbnail));
    }
    SetPicture(Thumbnail.Get(), sprite);
    SetText(NameText, Strings::Get(row->ListName));
}

// ---- popup -----------------------------------------------------------------------------------------

void ConditionalShopPopup::OnCloned(const engine::CloneMap& map) {
    PackageContentPopup::OnCloned(map);
    RadioGroupObject = map.Remap(RadioGroupObject);
    RadioGroup = map.Remap(RadioGroup);
    EnsureVisible = map.Remap(EnsureVisible);
    OfferScrollView = map.Remap(OfferScrollView);
    PurchaseImpossibleButton = map.Remap(PurchaseImpossibleButton);
    DiscountObj = map.Remap(DiscountObj);
    DiscountText = map.Remap(DiscountText);
    // Taken by reference so that the stored Refs themselves are replaced.
    for (auto& r : RefreshEffectGroup) r = map.Remap(r);
}

void ConditionalShopPopup::OnCreate() {
    PackageContentPopup::OnCreate();
    if (engine::Button* b = PurchaseImpossibleButton.Get()) DravoUIExtensions::SetListener(b->onClick, [] { NotForSale(); });
    // The group is made here: a radio group is not copied with its prefab.
    if (engine::GameObject* holder = RadioGroupObject.Get(); holder != nullptr && !RadioGroup) {
        auto* existing = holder->GetComponent<RadioButtonGroup>();
        RadioGroup = engine::Ref<RadioButtonGroup>(existing != nullptr ? existing : &holder->AddComponent<RadioButtonGroup>());
    }
    if (RadioButtonGroup* group = RadioGroup.Get()) {
        // SetData registers each toggle as it makes the button, so the group's own scan of its
        // children is turned off.
        group->autoRegisterChildTogglesAtStart = false;
        const engine::Ref<ConditionalShopPopup> self(this);
        // A group found on the holder may already have a subscriber; clearing first leaves one
        // handler, so the panel is filled once per selection.
        group->onSelectionChanged.Clear();
        group->onSelectionChanged.Subscribe([self](engine::Toggle* toggle) {
            ConditionalShopPopup* popup = self.Get();
            if (auto* button = ConditionalShopPopupProductButton::Of(toggle); popup != nullptr && button != nullptr)
                popup->SetRightPanel(button->ConditionalShopId);
        });
    }
}

// Id 0 selects the first offer. The callback goes in by value, so the opener's action is copied
// and outlives each rebuild.
void ConditionalShopPopup::Refesh() { SetData(0, onPurchaseSucceed); }

void ConditionalShopPopup::SetData(std::int32_t id, std::function<void()> onSucceed) {
    SessionData* session = Session();
    const auto offers = session != nullptr && session->Shop ? session->Shop->GetFilterdConditionalShopInfos()
                                                            : std::vector<C2G::PConditionalShopInfo>{};
    // A missing session or shop counts as no offers. The return comes before the stored callback
    // or the old buttons are touched.
    if (offers.empty()) {
        Close();
        return;
    }
    onPurchaseSucceed = std::move(onSucceed);
    RadioButtonGroup* group = RadioGroup.Get();
    // Toggles leave the group before their buttons go back to the pool, so the group keeps no hold
    // on a button that may be reused elsewhere.
    if (group != nullptr) group->UnregisterAll();
    for (auto& button : ProductButtonList)
        if (ConditionalShopPopupProductButton* b = button.Get()) InstancePool::Release(&b->GetGameObject());
    ProductButtonList.clear();
    ConditionalShopPopupProductButton* remembered = nullptr;
    for (const auto& offer : offers) {
        auto* button = InstancePool::Fetch<ConditionalShopPopupProductButton>(ConditionalShopPopupProductButton::ResourcePath,
                                                                               InstancePool::Category::Outgame,
                                                                               group != nullptr ? &group->GetGameObject() : nullptr);
        // Buttons made before a failed fetch are kept, but the list may also be empty, which is
        // why it is tested before front() is used below.
        if (button == nullptr) {
            rk::Log::Error("[ConditionalShopPopup.SetData] no offer button prefab at {}", ConditionalShopPopupProductButton::ResourcePath);
            break;
        }
        button->SetData(offer.shopMasterID);
        ProductButtonList.emplace_back(button);
        if (group != nullptr && button->Toggle) group->RegisterToggle(*button->Toggle);
        if (offer.shopMasterID == id) remembered = button;
    }
    if (ProductButtonList.empty() || group == nullptr) return;
    if (id != 0 && remembered != nullptr) {
        // Selecting raises the event that fills the right panel, so SetData has no direct call to
        // SetRightPanel.
        group->Select(remembered->Toggle.Get());
        if (EnsureVisible) EnsureVisible->CenterOnItem(remembered->GetGameObject().GetComponent<engine::RectTransform>());
    } else {
        if (id != 0) rk::Log::Info("[ConditionalShopPopup.SetData] offer {} is not live any more; the first is shown", id);
        group->Select(ProductButtonList.front()->Toggle.Get());
        // Position 1 is the top of the column, where the first offer stands.
        if (engine::ScrollRect* scroll = OfferScrollView.Get()) scroll->SetVerticalNormalizedPosition(1);
    }
}

// Used both for an offer whose data is missing and for one whose time has run out, so the price
// button and its replacement are swapped in one place.
void ConditionalShopPopup::ShowImpossible() {
    Show(PurchaseImpossibleButton, true);
    Show(CurrencyButtonObj, false);
    Show(DiscountObj, false);
}

void ConditionalShopPopup::SetRightPanel(std::int32_t id) {
    for (auto& part : RefreshEffectGroup)
        if (engine::GameObject* g = part.Get()) {
            engine::Transform& t = g->GetTransform();
            // A tween left from a quick earlier selection would fight the new one over the same
            // scale. The parts then grow from 0.8 to 1 in PopSeconds, going slightly past 1 before
            // they settle.
            tween::Manager::Global().Kill(tween::TargetKey(t));
            t.SetLocalScale({0.8f, 0.8f, 0.8f});
            tween::DOScale(t, 1.0f, PopSeconds).SetEase(tween::Ease::OutBack);
        }
    shownId_ = id;
    // All the optional parts are hidden first, so the paths below only turn on what this offer
    // has.
    for (auto* g : {&TimerObj, &CollectionObj, &BoxObj, &CurrencyObj, &PowerShotObj, &AlternatePointObj, &CountObj}) Show(*g, false);
    Show(CurrencyButtonObj, false);
    Show(PurchaseImpossibleButton, false);
    Show(CurrencyTooltip, false);
    Show(DiscountObj, false);
    ReleaseModel();
    // The old countdown must stop here: left running, it would write the former offer's time and
    // later mark this offer as not for sale.
    StopRoutine("period");
    const auto& table = Tables::ConditionalShop();
    const ConditionalShopTableRow* row = table ? (*table)[id] : nullptr;
    const auto& items = Tables::Item();
    // Each lookup passes a null on to the next, so a missing item ends as a missing display and
    // the one test below covers the whole chain.
    const ItemTableRow* item = row != nullptr && items ? (*items)[row->ItemID] : nullptr;
    const auto display = item != nullptr ? DisplayOf(item->DisplayRefID, row->Amount, "ConditionalShopPopup.SetRightPanel") : nullptr;
    if (row == nullptr || !display) {
        rk::Log::Error("[ConditionalShopPopup.SetRightPanel] offer {} has no row or display record; it cannot be bought", id);
        BuildLines(0);
        ShowImpossible();
        return;
    }
    // No extra callback is needed, as the purchase handler runs onPurchaseSucceed itself.
    SetCurrencyButton(CurrencyButtonObj.Get(), *row, {});
    SetText(PopupTitle, Strings::Get(display->Name));
    SetText(PackageName, Strings::Get(display->Name));
    const bool tagged = !std::string_view(row->DiscountTag).empty();
    if (tagged) SetText(DiscountText, Strings::Get(row->DiscountTag));
    BuildLines(item->RewardGroupID);
    // Selecting the first reward fills the detail view, so it has to come after the hiding and the
    // model release above.
    if (!PackageitemList.empty())
        if (ShopPackageItemList* first = PackageitemList.front().Get()) first->SelectItem();
    std::int64_t end = 0;
    bool live = false;
    {
        SessionData* session = Session();
        if (session != nullptr && session->Shop && session->Shop->ConditionalShopInfos)
            for (const auto& offer : *session->Shop->ConditionalShopInfos)
                if (offer.shopMasterID == id) {
                    end = offer.endDateTime.UtcTicks();
                    live = true;
                    break;
                }
    }
    // The offer must still be in the session's list and have time left. With 0.5 seconds left the
    // price button is shown, but the routine's first check then replaces it.
    if (live && SecondsUntil(end, NowTicks()) > 0) {
        Show(CurrencyButtonObj, true);
        Show(DiscountObj, tagged);
        if (engine::Text* t = TimerText.Get()) t->SetColor(engine::Color::White());
        StartRoutine(PeriodProductTimer(end), "period");
    } else {
        ShowImpossible();
    }
}

engine::Routine ConditionalShopPopup::PeriodProductTimer(std::int64_t endTicks) {
    Show(TimerObj, true);
    while (true) {
        // The remaining time is read from the clock on each pass, so late wake-ups do not add up.
        // From 2.4 seconds it shows 2.4, then about 1.4, and at about 0.4 the offer stops being
        // for sale.
        const double remaining = SecondsUntil(endTicks, NowTicks());
        if (remaining < 1) {
            Show(TimerObj, false);
            ShowImpossible();
            co_return;
        }
        SetText(TimerText, TimeFormatter::GetRemainingTimeString(remaining, false));
        co_await engine::WaitForSeconds(1);
    }
}

void ConditionalShopPopup::SetCurrencyButton(CurrencyButton* button, const ConditionalShopTableRow& row, std::function<void()> onSucceed) {
    if (button == nullptr) return;
    button->Setup(&row);
    const engine::Ref<ConditionalShopPopup> self(this);
    // The handler keeps its own copy of the row, so it does not depend on the caller's reference
    // staying valid until the press.
    button->SetButtonEvent([self, row, onSucceed] {
        ConditionalShopPopup* popup = self.Get();
        SessionData* session = Session();
        if (popup == nullptr || session == nullptr || !session->Shop) return;
        // PayType 0 skips the funds check, so a free offer can be taken with nothing held.
        // Otherwise a price of 100 gold with 0 held shows the tooltip and sends nothing.
        if (row.PayType != 0 && !(session->Currency && session->Currency->HasEnough(row.CurrencyType, row.Price_Real))) {
            popup->ShowCurrencyTooltip();
            return;
        }
        session->Shop->PurchaseConditionalShopItem(row, [self, onSucceed] {
            // This callback runs even if the popup is gone; the steps after it need the popup. The
            // rebuild comes last because it may close the popup.
            if (onSucceed) onSucceed();
            ConditionalShopPopup* p = self.Get();
            if (p == nullptr) return;
            if (p->onPurchaseSucceed) p->onPurchaseSucceed();
            p->Refesh();
        });
    });
}
