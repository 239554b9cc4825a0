/*
 * Fills the shop's boxes from table rows and turns a tap into a purchase popup or a direct
 * purchase. Boxes are refilled in place, so a fill clears what an earlier row left and then
 * switches on what the new row needs. Where a box has a countdown, IsPurchasePossible is decided
 * first, because the countdown code reads it. The tap handlers of those boxes read the flag again,
 * since a countdown may have cleared it after the fill. A box that accepts several row kinds keeps
 * one at a time and resets the others, and each handler works from its own kind.
 */
#include "client/Lobby/Screen/Shop/ShopItemBoxes.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ShopPopupInterfaces.h"
#include "client/System/Managers/AdManager.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/ShopStructure.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

using namespace ShopCommon;
using TableType = SessionData::ShopStructure::TableType;

namespace {

// Null both without a session and while the session has no shop structure. Callers look it up at
// the moment of use and check it; where a purchase count is needed, a null shop counts as 0 left.
SessionData::ShopStructure* BoxesShop() {
    SessionData* session = Session();
    return session != nullptr ? session->Shop.get() : nullptr;
}

// Takes pointers to the fields, so each reference is rewritten in place in the box itself.
template <typename T>
void RemapAll(const engine::CloneMap& map, std::initializer_list<engine::Ref<T>*> refs) {
    for (auto* r : refs) *r = map.Remap(*r);
}

// Table rows carry their type as a plain integer, so the enum value is cast to compare the two.
bool Is(std::int32_t type, TableType t) { return type == static_cast<std::int32_t>(t); }

}  // namespace

// ---- ShopItemBox -----------------------------------------------------------------------------------

void ShopItemBox::OnCloned(const engine::CloneMap& map) {
    // Swaps the references taken over from the source object for their counterparts in the copy.
    // Overrides call their base first and then treat their own fields, so a new Ref field needs
    // its line in the override of its class, or the copy would keep pointing at the source's
    // widget.
    ShopPurchaseButton = map.Remap(ShopPurchaseButton);
    CurrencyButtonObj = map.Remap(CurrencyButtonObj);
    BounusTagObj = map.Remap(BounusTagObj);
    BonusTagText = map.Remap(BonusTagText);
    for (auto& tag : SaleTagObj) tag = map.Remap(tag);
}

// Returns the first active tag in list order. A fill hides the tags and then shows at most one, so
// the first is the only one: with just the second tag on, the result is 1.
int ShopItemBox::ShownSaleTag() const {
    for (std::size_t i = 0; i < SaleTagObj.size(); ++i)
        if (const engine::GameObject* g = SaleTagObj[i].Get(); g != nullptr && g->ActiveSelf()) return static_cast<int>(i);
    return -1;
}

bool ShopItemBox::IsBonusTagShown() const {
    const engine::GameObject* g = BounusTagObj.Get();
    return g != nullptr && g->ActiveSelf();
}

// Invokes the listeners directly, without looking at whether the button is active or interactable.
// The handlers' own checks still apply.
void ShopItemBox::Press() {
    if (engine::Button* b = ShopPurchaseButton.Get()) b->onClick.Invoke();
}

void ShopItemBox::HideSaleTags() {
    for (auto& tag : SaleTagObj) Show(tag.Get(), false);
}

// An empty tag leaves the object as it is instead of hiding it, so a fill has to hide BounusTagObj
// before it calls this. The tag is a string key, not the text to show.
void ShopItemBox::SetBonusTag(std::string_view discountTag) {
    if (discountTag.empty()) return;
    Show(BounusTagObj, true);
    SetText(BonusTagText, Strings::Get(discountTag));
}

// SaleTagPicture turns the table value into an index into SaleTagObj, or into nothing when no tag
// applies. This method just switches a tag on; without HideSaleTags before it, the tag of an
// earlier row would stay beside the new one.
void ShopItemBox::SetSaleTag(std::int32_t saleTag) {
    const auto index = ShopTableExtension::SaleTagPicture(saleTag, static_cast<std::int32_t>(SaleTagObj.size()));
    if (index) Show(SaleTagObj[static_cast<std::size_t>(*index)].Get(), true);
}

// Switches the button object back on, because a sold-out row may have hidden it in an earlier
// fill. A fill that hides the button must therefore do so after this call.
void ShopItemBox::Bind(std::function<void()> onClick) {
    if (engine::Button* b = ShopPurchaseButton.Get()) {
        b->GetGameObject().SetActive(true);
        DravoUIExtensions::SetListener(b->onClick, std::move(onClick));
    }
}

// ---- ShopCountdownBox --------------------------------------------------------------------------------

void ShopCountdownBox::OnCloned(const engine::CloneMap& map) {
    ShopItemBox::OnCloned(map);
    EndDateObj = map.Remap(EndDateObj);
    EndDateText = map.Remap(EndDateText);
}

// Stops the routine but keeps countdownEnd_, which is what lets OnEnable resume. StopCountdown
// clears both.
void ShopCountdownBox::OnDisable() { countdown_.Stop(); }

// Clearing the end as well means a later OnEnable has nothing to resume. Fills call this first, so
// that the end of a previous row can't write into a box that now shows another product.
void ShopCountdownBox::StopCountdown() {
    countdown_.Stop();
    countdownEnd_ = 0;
}

// Replaces any running countdown, so two routines don't write the same text. The colour goes back
// to white because ShowEnded may have changed it for an earlier row.
void ShopCountdownBox::StartCountdown(std::int64_t endTicks) {
    countdown_.Stop();
    if (engine::Text* t = EndDateText.Get()) t->SetColor(engine::Color::White());
    countdownEnd_ = endTicks;
    // The first tick at once: a box filled while its section is still hidden shows its time too.
    SetText(EndDateText, TimeFormatter::GetRemainingTimeString(SecondsUntil(endTicks, NowTicks()), false));
    // The routine starts here just for a box that is active along with its parents. For a hidden
    // box the stored end is enough, and OnEnable starts the routine from it.
    if (GetGameObject().ActiveInHierarchy()) countdown_ = StartRoutine(Countdown(endTicks), "countdown");
}

// An expired countdown has set its end to 0 and is not started again, and a box that has become
// unavailable stays without one.
void ShopCountdownBox::OnEnable() {
    // Shown again (its section or page): the countdown set up while hidden runs from here.
    if (countdownEnd_ != 0 && !countdown_.IsRunning() && IsPurchasePossible) countdown_ = StartRoutine(Countdown(countdownEnd_), "countdown");
}

// Writes the limit text in the unavailable colour over the time. It serves a sold-out row as well
// as one outside its sale window, and it doesn't touch IsPurchasePossible or the button.
void ShopCountdownBox::ShowEnded() {
    if (engine::Text* t = EndDateText.Get()) {
        t->SetText(Strings::Get("Shop_Desc_Limit"));
        t->SetColor(Unavailable());
    }
}

// Works out the remaining time from the clock on each pass instead of counting down a number, so
// late wake-ups don't add up. With 2.5 seconds left it writes 2.5, then about 1.5, and at about
// 0.5 it ends, since less than one second counts as over.
engine::Routine ShopCountdownBox::Countdown(std::int64_t endTicks) {
    while (true) {
        const double remaining = SecondsUntil(endTicks, NowTicks());
        if (remaining < 1) {
            // The purchase button stays as it is; clearing the flag is what makes the tap handlers
            // answer with NotForSale from now on. The end is cleared too, so OnEnable doesn't
            // restart a finished countdown.
            IsPurchasePossible = false;
            countdownEnd_ = 0;
            ShowEnded();
            co_return;
        }
        SetText(EndDateText, TimeFormatter::GetRemainingTimeString(remaining, false));
        co_await engine::WaitForSeconds(1);
    }
}

// Call it after IsPurchasePossible has its final value, because a sold-out row gets the ended text
// even inside its window. Both bounds are strict: for a window from 10:00 to 12:00, 11:00 runs the
// countdown, while 10:00 and 12:00 exactly show it as ended. A start of 0 ticks means no window,
// and then nothing is shown.
bool ShopCountdownBox::SetWindowCountdown(const rk::tables::DateTime& start, const rk::tables::DateTime& end) {
    if (start.Ticks() == 0) return false;
    const std::int64_t now = NowTicks();
    if (SecondsUntil(end.UtcTicks(), now) > static_cast<double>(LongWindowSeconds)) return false;
    Show(EndDateObj, true);
    if (now - start.UtcTicks() > 0 && end.UtcTicks() - now > 0 && IsPurchasePossible)
        StartCountdown(end.UtcTicks());
    else
        ShowEnded();
    return true;
}

// ---- ItemBoxCurrency ---------------------------------------------------------------------------------

void ItemBoxCurrency::OnCloned(const engine::CloneMap& map) {
    ShopItemBox::OnCloned(map);
    ItemGoodsImage = map.Remap(ItemGoodsImage);
    NameText = map.Remap(NameText);
    NameSubText = map.Remap(NameSubText);
    DoubleBonusTagObj = map.Remap(DoubleBonusTagObj);
}

void ItemBoxCurrency::SetShopData(const ShopTableRow& row, std::shared_ptr<const Display> info) {
    ShopData = row;
    ItemInfoData = std::move(info);
    // The tags are cleared first because the code below mostly switches them on, and the box may
    // have held another pack before.
    Show(DoubleBonusTagObj, false);
    Show(BounusTagObj, false);
    HideSaleTags();
    // The listener owns a copy of the row and doesn't refer to the box, so a tap opens the popup
    // for exactly the row of this fill.
    Bind([row] {
        if (SessionData::ShopStructure* shop = BoxesShop()) shop->ShowShopPopup(row);
    });
    SetPicture(ItemGoodsImage.Get(), TablePicture(std::string(row.Thumbnail)));
    SetText(NameText, std::to_string(row.Amount));
    Show(NameSubText, false);
    bool doubled = false;
    if (engine::Text* name = NameText.Get()) name->SetColor(row.PayType == 1 ? CurrencyDiamond() : CurrencyGold());
    // The double bonus is asked for diamond packs alone (pay type 1); a gold pack or a missing
    // shop leaves it false.
    if (row.PayType == 1)
        if (SessionData::ShopStructure* shop = BoxesShop()) doubled = shop->IsDoubleBonusItem(row);
    Show(NameSubText, doubled);
    if (CurrencyButton* price = CurrencyButtonObj.Get()) price->Setup(&row);
    // A doubled pack of 500 shows "500", "+500" and the double tag. Its own discount tag is left
    // out, since the two tags are alternatives on this box.
    if (doubled) {
        SetText(NameSubText, rk::net::Format("+{0}", row.Amount));
        Show(DoubleBonusTagObj, true);
    } else {
        SetBonusTag(row.DiscountTag);
    }
    SetSaleTag(row.SaleTag);
}

// ---- ItemBoxPackage ----------------------------------------------------------------------------------

void ItemBoxPackage::OnCloned(const engine::CloneMap& map) {
    ShopCountdownBox::OnCloned(map);
    EndDateBG = map.Remap(EndDateBG);
    MainImages = map.Remap(MainImages);
    RemapAll<engine::Text>(map, {&NameText, &SubNameText, &BuyLimitText});
    BottomObj = map.Remap(BottomObj);
}

void ItemBoxPackage::SetShopData(const ShopTableRow& row, std::shared_ptr<const Display> info, bool isMonthly) {
    // Starts as buyable; the limit and the monthly history below can just take this away. It must
    // be settled before the countdown part, which reads it.
    IsPurchasePossible = true;
    ShopData = row;
    ItemInfoData = std::move(info);
    if (engine::Image* bg = EndDateBG.Get()) bg->SetEnabled(false);
    Show(EndDateObj, false);
    Show(MainImages, false);
    Show(BottomObj, false);
    Show(BounusTagObj, false);
    HideSaleTags();
    SetText(NameText, "");
    SetText(SubNameText, "");
    // The button outlives this call, so the listener keeps a Ref and checks it on the tap instead
    // of holding a bare this pointer.
    const engine::Ref<ItemBoxPackage> self(this);
    Bind([self] {
        if (ItemBoxPackage* box = self.Get()) box->OnClickBuyButton();
    });
    if (engine::Button* b = ShopPurchaseButton.Get()) b->SetInteractable(true);
    StopCountdown();
    // Without a thumbnail path the picture stays hidden, as set above, rather than showing the
    // image of an earlier row.
    if (ItemInfoData && !ItemInfoData->ThumbnailPath.empty()) {
        Show(MainImages, true);
        SetPicture(MainImages.Get(), TablePicture(ItemInfoData->ThumbnailPath));
    }
    SetText(NameText, ItemInfoData ? Strings::Get(ItemInfoData->Name) : std::string());
    if (CurrencyButton* price = CurrencyButtonObj.Get()) price->Setup(&row);
    SessionData::ShopStructure* shop = BoxesShop();
    // The count is what is still left, not what was bought: 2 left of 3 reads "2 / 3", and "0 / 3"
    // is sold out. A limit of 0 means the row has none, and then a monthly package shows a fixed
    // "1/1".
    if (row.BuyLimitCount > 0) {
        const std::int32_t left = shop != nullptr ? shop->GetProductBuyCount(row.ShopID) : 0;
        Show(BottomObj, true);
        SetText(BuyLimitText, rk::net::Format("{0} / {1}", left, row.BuyLimitCount));
        if (left <= 0) {
            IsPurchasePossible = false;
            // Comes after Bind, which would switch the button on again.
            Show(ShopPurchaseButton, false);
        }
    } else if (isMonthly) {
        SetText(BuyLimitText, "1/1");
        Show(BottomObj, true);
    }
    if (isMonthly) {
        // A monthly row is sold out just when the history has an entry for it and that entry is 0.
        // A missing entry means it can still be bought, so testing the count alone would not be
        // enough.
        if (shop != nullptr && HasRemainEntry(shop->MonthlyShopHistory, row.ShopID) && RemainCount(shop->MonthlyShopHistory, row.ShopID) == 0) {
            IsPurchasePossible = false;
            Show(ShopPurchaseButton, false);
        }
        // Without a shop the end is 0 ticks, far in the past, and the box shows the ended text.
        const std::int64_t end = shop != nullptr ? shop->NextMonthlyRefreshDate.UtcTicks() : 0;
        const std::int64_t now = NowTicks();
        if (SecondsUntil(end, now) <= static_cast<double>(LongWindowSeconds)) {
            if (engine::Image* bg = EndDateBG.Get()) bg->SetEnabled(true);
            Show(EndDateObj, true);
            if (end - now > 0 && IsPurchasePossible)
                StartCountdown(end);
            else
                ShowEnded();
        }
    } else if (SetWindowCountdown(row.StartDate, row.EndDate)) {
        // The strip behind the time follows the countdown object, so it is switched on just when
        // SetWindowCountdown reports that it showed one.
        if (engine::Image* bg = EndDateBG.Get()) bg->SetEnabled(true);
    }
    SetBonusTag(row.DiscountTag);
    SetSaleTag(row.SaleTag);
}

// The popup is opened by path first and then asked whether it takes a package. One of another type
// stays open and is logged; a popup that could not be opened is passed over silently.
void ItemBoxPackage::OnClickBuyButton() {
    if (!IsPurchasePossible || !ShopData) {
        NotForSale();
        return;
    }
    PopupBase* popup = LobbyPages::OpenPopup(ShopPopupPaths::PackageBuy);
    if (auto* buy = dynamic_cast<IPackageBuyPopup*>(popup))
        buy->SetData(*ShopData, ItemInfoData, {});
    else if (popup != nullptr)
        rk::Log::Warning("[ItemBoxPackage.OnClickBuyButton] the popup at {} takes no package", ShopPopupPaths::PackageBuy);
}

// ---- ItemBoxProduct ----------------------------------------------------------------------------------

void ItemBoxProduct::OnCloned(const engine::CloneMap& map) {
    ShopCountdownBox::OnCloned(map);
    // RemapAll handles one element type per call, hence a list each for images, objects and texts.
    // A field added to the class belongs in the list of its type.
    RemapAll<engine::Image>(map, {&TopBgImage, &ItemBoxBGImage, &ItemBoxImage, &CollectionImage, &EmoticonImage, &PowerShotImage,
                                  &RakmoorImage, &RobotImage});
    RemapAll<engine::GameObject>(map, {&ItemBoxObj, &CollectionObj, &EmoticonObj, &PowerShotObj, &UnitObj, &PowerShotIcon,
                                       &RobotPartIcon, &PurchaseCountObj, &GradeObj, &NoPurchaseButton});
    RemapAll<engine::Text>(map, {&PowerShotText, &PurchaseCountText, &GradeText, &NameText, &SubNameText});
}

// Looks through the five viewers in a fixed order and returns the first active one. SetItemViewer
// shows at most one after a reset, so the order doesn't matter in practice.
std::string_view ItemBoxProduct::ShownViewer() const {
    const std::pair<const engine::Ref<engine::GameObject>*, std::string_view> viewers[] = {
        {&ItemBoxObj, "ItemBoxObj"}, {&CollectionObj, "CollectionObj"}, {&EmoticonObj, "EmoticonObj"},
        {&PowerShotObj, "PowerShotObj"}, {&UnitObj, "UnitObj"}};
    for (const auto& [ref, name] : viewers)
        if (const engine::GameObject* g = ref->Get(); g != nullptr && g->ActiveSelf()) return name;
    return "";
}

// SetItemViewer switches viewers on and doesn't hide the others, so this has to run before it. The
// background colour isn't reset here, because each case that shows a viewer paints it anew.
void ItemBoxProduct::ResetViewers() {
    Show(EndDateObj, false);
    for (auto* viewer : {&ItemBoxObj, &CollectionObj, &EmoticonObj, &PowerShotObj, &UnitObj}) Show(*viewer, false);
    Show(PurchaseCountObj, false);
    Show(GradeObj, false);
    Show(BounusTagObj, false);
    Show(NoPurchaseButton, false);
    HideSaleTags();
    SetText(NameText, "");
    SetText(SubNameText, "");
}

// Currency gets its amount in front: 500 of an item named Gold reads "500 Gold". Call it before
// SetItemViewer, which replaces the name for power shots and robot parts.
void ItemBoxProduct::SetName(std::int32_t type, std::int32_t amount) {
    const std::string name = ItemInfoData ? Strings::Get(ItemInfoData->Name) : std::string();
    SetText(NameText, Is(type, TableType::Currency) ? rk::net::Format("{0} {1}", amount, name) : name);
}

// The grade label and the box background share one colour, so kinds with a grade don't also use
// the neutral background.
void ItemBoxProduct::SetGrade(const std::string& text, std::int32_t grade) {
    Show(GradeObj, true);
    const engine::Color color = GradeColor(grade);
    if (engine::Text* t = GradeText.Get()) {
        t->SetText(text);
        t->SetColor(color);
    }
    if (engine::Image* bg = ItemBoxBGImage.Get()) bg->SetColor(color);
}

// Picks the viewer by row type, while the picture, name and grade come from ItemInfoData. Without
// that data it returns at once and the viewers stay hidden. The kinds differ in where the picture
// comes from: the tables folder, the sprites folder or one of the atlases.
void ItemBoxProduct::SetItemViewer(std::int32_t type, std::int32_t amount) {
    if (!ItemInfoData) return;
    const Display& d = *ItemInfoData;
    auto background = [this](engine::Color c) {
        if (engine::Image* bg = ItemBoxBGImage.Get()) bg->SetColor(c);
    };
    switch (static_cast<TableType>(type)) {
        case TableType::Currency:
        case TableType::Box:
            Show(ItemBoxObj, true);
            SetPicture(ItemBoxImage.Get(), TablePicture(d.ThumbnailPath));
            background(GradeNone());
            break;
        case TableType::Rakmoor:
        case TableType::Robot: {
            // Pilots and robots share one viewer with two pictures. Both are set each time, so the
            // picture of the other kind can't remain from an earlier row.
            const bool pilot = Is(type, TableType::Rakmoor);
            Show(UnitObj, true);
            Show(RakmoorImage, pilot);
            Show(RobotImage, !pilot);
            SetPicture((pilot ? RakmoorImage : RobotImage).Get(), SpritesPicture(d.FullThumbnailPath));
            background(GradeNone());
            break;
        }
        case TableType::Frame:
        case TableType::Killmarker: {
            // Frames and kill markers differ just in atlas and text key: a frame of grade 3 looks
            // up "ShopUnlock_Poster_3", a kill marker of that grade "ShopUnlock_KillMarker_3".
            const bool frame = Is(type, TableType::Frame);
            Show(CollectionObj, true);
            SetPicture(CollectionImage.Get(),
                       AtlasSprite(frame ? AtlasManager::eAtlasTypes::UI_UnitFrame : AtlasManager::eAtlasTypes::UI_Profile, d.ThumbnailPath));
            SetGrade(Strings::Get(rk::net::Format(frame ? "ShopUnlock_Poster_{0}" : "ShopUnlock_KillMarker_{0}", d.Grade)), d.Grade);
            break;
        }
        case TableType::Emoticon:
            Show(EmoticonObj, true);
            SetPicture(EmoticonImage.Get(), AtlasSprite(AtlasManager::eAtlasTypes::UI_Emoticon, d.ThumbnailPath));
            SetGrade(Strings::Get(rk::net::Format("ShopUnlock_Emoticon_{0}", d.Grade)), d.Grade);
            break;
        case TableType::Skin: {
            Show(UnitObj, true);
            // Both pictures go off until the skin's row tells whether it belongs to a pilot or a
            // robot. When the row is missing, that is logged and the viewer stays without a
            // picture, but the grade is still set.
            Show(RakmoorImage, false);
            Show(RobotImage, false);
            const auto& skins = Tables::Skin();
            const SkinTableRow* skin = skins ? (*skins)[d.Id] : nullptr;
            if (skin == nullptr) {
                rk::Log::Error("[ItemBoxProduct.SetItemViewer] no skin row {}", d.Id);
            } else {
                // The line under the name tells which unit the skin is for, so it takes the unit's
                // name and not the skin's.
                if (auto unit = DisplayOf(skin->UnitId, 1, "ItemBoxProduct.SetItemViewer")) SetText(SubNameText, Strings::Get(unit->Name));
                const bool pilot = Utilities::Unit::IsPilot(skin->UnitId);
                engine::Image* image = (pilot ? RakmoorImage : RobotImage).Get();
                Show(pilot ? RakmoorImage : RobotImage, true);
                SetPicture(image, SpritesPicture(d.FullThumbnailPath));
            }
            SetGrade(Strings::Get(rk::net::Format("ShopUnlock_Skin_{0}", d.Grade)), d.Grade);
            break;
        }
        case TableType::PowerShot:
        case TableType::RobotPart: {
            const bool shot = Is(type, TableType::PowerShot);
            Show(PowerShotObj, true);
            SetPicture(PowerShotImage.Get(), AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, d.ThumbnailPath));
            Show(PowerShotIcon, shot);
            Show(RobotPartIcon, !shot);
            // Here the main line names the kind and the item's own name moves to the line below,
            // overwriting what SetName wrote. An amount of 5 is shown as "+5".
            SetText(NameText, Strings::Get(shot ? "UnitPiece" : "TypeName_23"));
            SetText(SubNameText, Strings::Get(d.Name));
            SetText(PowerShotText, rk::net::Format("+{0}", amount));
            background(GradeNone());
            break;
        }
        default:
            break;  // packages and unknown kinds show no viewer
    }
}

// Asks the robot, item and emoticon structures about the id, whatever the row's type is. A
// structure the session doesn't have is skipped, and without display data the answer is false.
bool ItemBoxProduct::OwnsDisplayedItem() const {
    SessionData* session = Session();
    if (session == nullptr || !ItemInfoData) return false;
    const std::int32_t id = ItemInfoData->Id;
    SessionData::EmoticonStructure::EmoticonInfo emoticon;
    return (session->Robot && session->Robot->Exists(id)) ||
           (session->Item && (session->Item->HasSkin(id) || session->Item->HasFrame(id) || session->Item->HasKillmarker(id))) ||
           (session->Emoticon && session->Emoticon->TryGet(id, emoticon));
}

void ItemBoxProduct::SetShopData(const ShopTableRow& row, std::shared_ptr<const Display> info, bool isMonthly) {
    IsPurchasePossible = true;
    ShopData = row;
    // One of the three row kinds is set at a time. Dropping the others makes a handler for another
    // kind refuse the tap instead of buying an old row.
    DailyShopData.reset();
    WeeklyShopData.reset();
    ItemInfoData = std::move(info);
    StopCountdown();
    ResetViewers();
    const engine::Ref<ItemBoxProduct> self(this);
    if (engine::Button* b = ShopPurchaseButton.Get()) {
        b->GetGameObject().SetActive(true);
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (ItemBoxProduct* box = self.Get()) box->OnClickBuyButton();
        });
    }
    SetName(row.Type, row.Amount);
    if (CurrencyButton* price = CurrencyButtonObj.Get()) price->Setup(&row);
    SessionData::ShopStructure* shop = BoxesShop();
    if (row.BuyLimitCount > 0) {
        const std::int32_t left = shop != nullptr ? shop->GetProductBuyCount(row.ShopID) : 0;
        // The count is written out for currency and for types from Box upwards. For other types
        // the limit still applies below, though no number is shown.
        if (Is(row.Type, TableType::Currency) || row.Type >= static_cast<std::int32_t>(TableType::Box)) {
            Show(PurchaseCountObj, true);
            SetText(PurchaseCountText, rk::net::Format("{0} / {1}", left, row.BuyLimitCount));
        }
        if (left <= 0) {
            IsPurchasePossible = false;
            Show(ShopPurchaseButton, false);
        }
    }
    // Same monthly rule as in the package box: an entry of 0 in the history blocks the purchase, a
    // missing entry doesn't.
    if (isMonthly) {
        if (shop != nullptr && HasRemainEntry(shop->MonthlyShopHistory, row.ShopID) && RemainCount(shop->MonthlyShopHistory, row.ShopID) == 0) {
            IsPurchasePossible = false;
            Show(ShopPurchaseButton, false);
        }
        const std::int64_t end = shop != nullptr ? shop->NextMonthlyRefreshDate.UtcTicks() : 0;
        const std::int64_t now = NowTicks();
        if (SecondsUntil(end, now) <= static_cast<double>(LongWindowSeconds)) {
            Show(EndDateObj, true);
            if (end - now > 0 && IsPurchasePossible)
                StartCountdown(end);
            else
                ShowEnded();
        }
    } else {
        // The result isn't needed, as this box has no separate strip to switch on behind the time.
        SetWindowCountdown(row.StartDate, row.EndDate);
    }
    SetItemViewer(row.Type, row.Amount);
    SetBonusTag(row.DiscountTag);
    SetSaleTag(row.SaleTag);
}

void ItemBoxProduct::OnClickBuyButton() {
    if (!IsPurchasePossible || !ShopData) {
        NotForSale();
        return;
    }
    // The popup gets the stored row, so it opens for what the box shows at the time of the tap.
    if (SessionData::ShopStructure* shop = BoxesShop()) shop->ShowShopPopup(*ShopData);
}

void ItemBoxProduct::SetDailyShopData(const DailyShopTableRow& row, std::shared_ptr<const Display> info) {
    DailyShopData = row;
    ShopData.reset();
    WeeklyShopData.reset();
    ItemInfoData = std::move(info);
    ResetViewers();
    const engine::Ref<ItemBoxProduct> self(this);
    // The button stays active even when nothing is left, so a tap on a sold-out daily box still
    // reaches the handler and gets the NotForSale answer.
    Bind([self] {
        if (ItemBoxProduct* box = self.Get()) box->OnClickDailyBuyButton();
    });
    StopCountdown();
    if (engine::Image* top = TopBgImage.Get()) top->SetEnabled(false);
    SessionData::ShopStructure* shop = BoxesShop();
    // What is left comes from the daily history, not from a limit in the row. At 0 the overlay
    // goes on and the sale tag below is skipped.
    const std::int32_t left = shop != nullptr ? RemainCount(shop->DailyShopHistory, row.DailyShopID) : 0;
    IsPurchasePossible = left > 0;
    Show(NoPurchaseButton, left <= 0);
    SetName(row.Type, row.Amount);
    if (CurrencyButton* price = CurrencyButtonObj.Get()) price->Setup(&row);
    SetItemViewer(row.Type, row.Amount);
    SetBonusTag(row.DiscountTag);
    if (IsPurchasePossible) SetSaleTag(row.SaleTag);
    // An owned product keeps its sale tag under the overlay and stays buyable.
    if (OwnsDisplayedItem()) Show(NoPurchaseButton, true);
}

void ItemBoxProduct::OnClickDailyBuyButton() {
    if (!IsPurchasePossible || !DailyShopData) {
        NotForSale();
        return;
    }
    if (SessionData::ShopStructure* shop = BoxesShop()) shop->ShowDailyShopPopup(*DailyShopData);
}

void ItemBoxProduct::SetWeeklyShopData(const WeeklyShopTableRow& row, std::shared_ptr<const Display> info) {
    WeeklyShopData = row;
    ShopData.reset();
    DailyShopData.reset();
    ItemInfoData = std::move(info);
    SessionData::ShopStructure* shop = BoxesShop();
    const std::int32_t left = shop != nullptr ? RemainCount(shop->WeeklyShopHistory, row.WeeklyShopID) : 0;
    IsPurchasePossible = left > 0;
    // A sold-out weekly row hides the whole box, where a daily one is dimmed. Returning here skips
    // the listener, the texts and the countdown.
    if (!IsPurchasePossible) {
        GetGameObject().SetActive(false);
        return;
    }
    for (auto* viewer : {&ItemBoxObj, &CollectionObj, &EmoticonObj, &PowerShotObj, &UnitObj}) Show(*viewer, false);
    Show(PurchaseCountObj, false);
    Show(GradeObj, false);
    Show(BounusTagObj, false);
    Show(NoPurchaseButton, false);
    HideSaleTags();
    SetText(NameText, "");
    SetText(SubNameText, "");
    const engine::Ref<ItemBoxProduct> self(this);
    Bind([self] {
        if (ItemBoxProduct* box = self.Get()) box->OnClickWeeklyBuyButton();
    });
    StopCountdown();
    // The time runs to the next weekly refresh, the same for every weekly row, and not to an end
    // date in the row.
    StartCountdown(shop != nullptr ? shop->NextWeeklyRefreshDate.UtcTicks() : 0);
    SetName(row.Type, row.Amount);
    if (CurrencyButton* price = CurrencyButtonObj.Get()) price->Setup(&row);
    SetItemViewer(row.Type, row.Amount);
    SetBonusTag(row.DiscountTag);
    if (IsPurchasePossible) SetSaleTag(row.SaleTag);
    if (OwnsDisplayedItem()) Show(NoPurchaseButton, true);
}

void ItemBoxProduct::OnClickWeeklyBuyButton() {
    if (!IsPurchasePossible || !WeeklyShopData) {
        NotForSale();
        return;
    }
    if (SessionData::ShopStructure* shop = BoxesShop()) shop->ShowWeeklyShopPopup(*WeeklyShopData);
}

// ---- ItemBoxToday ------------------------------------------------------------------------------------

void ItemBoxToday::OnCloned(const engine::CloneMap& map) {
    ShopItemBox::OnCloned(map);
    NoPurchaseButton = map.Remap(NoPurchaseButton);
    FreeButtonObj = map.Remap(FreeButtonObj);
    TodayBoxImage = map.Remap(TodayBoxImage);
    RemapAll<engine::Text>(map, {&NameText, &CountText, &LimitText});
}

// Shared by both row kinds. False means there is no display data for the item; the callers then
// stop before they bind a listener. The amount is written for each type but shown just for
// currency.
bool ItemBoxToday::Fill(std::int32_t itemId, std::int32_t amount, std::int32_t type, bool possible) {
    IsPurchasePossible = possible;
    auto display = DisplayOfShopItem(itemId, amount, "ItemBoxToday.SetShopData");
    if (!display) return false;
    ItemInfoData = display;
    SetText(NameText, Strings::Get(display->Name));
    SetText(CountText, std::to_string(amount));
    Show(CountText, Is(type, TableType::Currency));
    SetPicture(TodayBoxImage.Get(), SpritesPicture(display->ThumbnailPath));
    Show(NoPurchaseButton, !possible);
    return true;
}

// Whether the item can be taken is decided by the caller and passed in, unlike in the product box,
// which reads the history itself.
void ItemBoxToday::SetShopData(const DailyShopTableRow& row, bool possible) {
    DailyShopData = row;
    AdShopData.reset();
    if (!Fill(row.ItemID, row.Amount, row.Type, possible)) return;
    const engine::Ref<ItemBoxToday> self(this);
    Bind([self] {
        if (ItemBoxToday* box = self.Get()) box->OnClickBuyButton();
    });
    if (CurrencyButton* price = CurrencyButtonObj.Get()) {
        // The ad variant hides the price widget, so it is switched on again here.
        price->GetGameObject().SetActive(true);
        price->Setup(&row);
    }
}

void ItemBoxToday::SetShopData(const AdShopTableRow& row, bool possible) {
    AdShopData = row;
    DailyShopData.reset();
    if (!Fill(row.ItemID, row.Amount, row.Type, possible)) return;
    const engine::Ref<ItemBoxToday> self(this);
    Bind([self] {
        if (ItemBoxToday* box = self.Get()) box->OnClickAdButton();
    });
    // The label is optional on this box. With 2 views left of 3 it reads "2/3", and without a shop
    // the first number is 0.
    if (LimitText) {
        SessionData::ShopStructure* shop = BoxesShop();
        SetText(LimitText, rk::net::Format("{0}/{1}", shop != nullptr ? RemainCount(shop->AdsShopHistory, row.AdShopID) : 0,
                                           row.BuyLimitCount));
    }
    // The free button takes the place of the price, since an ad item is paid for by watching.
    Show(FreeButtonObj, true);
    Show(CurrencyButtonObj, false);
}

void ItemBoxToday::OnClickBuyButton() {
    if (!IsPurchasePossible || !DailyShopData) {
        NotForSale();
        return;
    }
    if (SessionData::ShopStructure* shop = BoxesShop()) shop->PurchaseDailyShopItem(*DailyShopData);
}

void ItemBoxToday::OnClickAdButton() {
    if (!IsPurchasePossible || !AdShopData) {
        NotForSale();
        return;
    }
    // The callback runs later, when the box may have been refilled or be gone. It therefore owns a
    // copy of the row and looks the shop up again, and the purchase is made there, not on the tap.
    const AdShopTableRow row = *AdShopData;
    AdManager::Instance()->RequestShowRewardedAd(
        [row] {
            if (SessionData::ShopStructure* shop = BoxesShop()) shop->PurchaseAdsShopItem(row);
        },
        {});
}
