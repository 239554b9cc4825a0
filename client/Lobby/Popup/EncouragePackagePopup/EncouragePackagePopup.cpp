/*
 * Shows one package offer with its discount tag, price and countdown, and builds the prefab for
 * it. Registration installs the lobby's hook, which opens the popup and passes the offer to
 * SetPackageInfo. That call stores the offer, fills the parts that depend on the shop table and
 * runs UpdateState once; the per-frame update then repeats only the countdown, from the stored end
 * time.
 */
#include "client/Lobby/Popup/EncouragePackagePopup/EncouragePackagePopup.h"

#include "client/Lobby/LobbyController.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ShopCommon.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"

using namespace ShopCommon;

// The copied refs are exchanged for their counterparts in the clone. A ref field added to this
// class needs its own line here, or the clone would keep the prefab's object.
void EncouragePackagePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    TimerText = map.Remap(TimerText);
    DiscountText = map.Remap(DiscountText);
    CurrencyButtonObj = map.Remap(CurrencyButtonObj);
    DiscountObject = map.Remap(DiscountObject);
}

// Can be called again on an open popup with another offer, so both branches set the visibility of
// tag and price explicitly and nothing is left over from the previous one.
void EncouragePackagePopup::SetPackageInfo(const C2G::PConditionalInAppPackageInfo& info) {
    packageInfo = info;
    const auto& table = Tables::Shop();
    // A table that is not loaded and an id without a row both end as null and share the branch
    // that hides tag and price. The countdown still runs, as it needs only the offer.
    const ShopTableRow* row = table ? (*table)[info.shopMasterID] : nullptr;
    if (row == nullptr) {
        rk::Log::Error("[EncouragePackagePopup.SetPackageInfo] no shop row {}", info.shopMasterID);
        Show(DiscountObject, false);
        Show(CurrencyButtonObj, false);
    } else {
        const std::string_view tag(row->DiscountTag);
        Show(DiscountObject, !tag.empty());
        if (!tag.empty()) SetText(DiscountText, Strings::Get(tag));
        Show(CurrencyButtonObj, true);
        if (CurrencyButton* price = CurrencyButtonObj.Get()) price->Setup(row);
    }
    UpdateState();
}

// Runs every frame, also before an offer is set; until then it leaves the text alone.
void EncouragePackagePopup::UpdateState() {
    if (!packageInfo) return;
    engine::Text* text = TimerText.Get();
    if (text == nullptr) return;
    // Exactly zero already counts as ended. With an end time 1 second ahead, a clock moved on by 2
    // seconds gives -1 and the limit text.
    const double remaining = SecondsUntil(packageInfo->endDateTime.UtcTicks(), NowTicks());
    if (remaining <= 0) {
        text->SetText(Strings::Get("Shop_Desc_Limit"));
        text->SetColor(Unavailable());
    } else {
        text->SetText(TimeFormatter::GetRemainingTimeString(remaining, false));
        // White is written each time because the text may still have the ended colour from an
        // earlier offer.
        text->SetColor(engine::Color::White());
    }
}

namespace {

using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

void BuildEncouragePackagePopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // The root stays inactive until the end, so the popup does not become active before its refs
    // are filled.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {560, 420});
    Fill(panel, Color::FromBytes(58, 44, 86));
    auto& popup = root.AddComponent<EncouragePackagePopup>();
    Label(panel, "Title", {0, 170}, 30, {500, 46}).SetText(Strings::Get("UI_Package_Offer_Title"));
    Label(panel, "Desc", {0, 60}, 20, {500, 120}).SetText(Strings::Get("UI_Package_Offer_Desc"));
    GameObject& timer = Box(panel, "Timer", {0, -40}, {260, 36});
    Fill(timer, Color{0, 0, 0, 0.4f}).SetRaycastTarget(false);
    popup.TimerText = RefOf(Label(timer, "TimerText", {0, 0}, 20, {260, 36}));
    GameObject& discount = Box(panel, "DiscountObject", {-200, 170}, {110, 34});
    Fill(discount, Color::FromBytes(230, 70, 60)).SetRaycastTarget(false);
    popup.DiscountText = RefOf(Label(discount, "DiscountText", {0, 0}, 16, {110, 34}));
    // Hidden until SetPackageInfo finds a row with a tag.
    discount.SetActive(false);
    popup.DiscountObject = RefOf(discount);
    popup.CurrencyButtonObj = RefOf(BuildCurrencyButton(panel, "CurrencyButton", {0, -130}, {240, 60}));
    GameObject& close = Box(panel, "CloseButton", {250, 180}, {50, 50});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}

}  // namespace

void RegisterEncouragePackagePopup() {
    engine::RegisterPrefab(EncouragePackagePopup::ResourcePath, BuildEncouragePackagePopup);
    LobbyController::ShowEncouragePackagePopup = [](const C2G::PConditionalInAppPackageInfo& info) {
        PopupBase* popup = LobbyPages::OpenPopup(EncouragePackagePopup::ResourcePath);
        // The cast gives null both for a failed open and for a popup of another type, and the
        // offer is then dropped.
        if (auto* offer = dynamic_cast<EncouragePackagePopup*>(popup)) offer->SetPackageInfo(info);
    };
}
