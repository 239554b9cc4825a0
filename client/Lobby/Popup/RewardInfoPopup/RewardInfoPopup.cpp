/*
 * Fills one popup in two ways: from an item id, as a skin or package body, or from a shop row, as
 * a purchase view with a title and a sale timer. Both kinds of shop row are first turned into one
 * PurchaseInfo record, which ShowPurchasePopup then works from. Visibility carries over from one
 * call to the next, so each path hides what it does not want as well as showing what it does. A
 * skin preview borrows a pooled model and leaves a one-time release action behind; OnClose returns
 * the model and runs the action.
 */
#include "client/Lobby/Popup/RewardInfoPopup/RewardInfoPopup.h"

#include "client/Common/MaterialController.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/ShopStructure.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/tween/EngineTweens.h"
#include "tables/ItemTables.h"
#include "tables/ShopTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

using namespace ShopCommon;

// The references are grouped by type because each loop needs a single pointer type. A widget
// missing from these lists would still point into the source after cloning. The skin model is not
// listed, since it is set only while a preview is shown.
void RewardInfoPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    for (auto* r : {&PopupTitle, &TimerText, &UnitType, &UnitName, &UnitDesc, &SkinName, &SkinDesc, &SkinGrade, &NeedUnitText,
                    &PackageNameText, &PackageDescText, &PurchaseItemName})
        *r = map.Remap(*r);
    for (auto* r : {&Timer, &Body_Unit, &Body_Skin, &NeedUnitButton, &Body_Package, &Body_PurchaseItem, &CollectionParent, &CurrencyParent,
                    &BoxParent, &PowerShotParent})
        *r = map.Remap(*r);
    for (auto* r : {&SkinFrame, &SkinThumbnail, &NeedUnitIcon, &PackageThumnail}) *r = map.Remap(*r);
    for (auto* r : {&UnitDetailButton, &UnitConfirmButton, &SkinConfirmButton, &PackageRateButton, &PackageConfirmButtonSmall,
                    &PackageConfirmButtonBig})
        *r = map.Remap(*r);
    for (auto* r : {&UnitCurrencyButton, &SkinCurrencyButton, &ItemCurrencyButton}) *r = map.Remap(*r);
    UnitModelrenderer = map.Remap(UnitModelrenderer);
    SkinModelrenderer = map.Remap(SkinModelrenderer);
    unitTagContainer = map.Remap(unitTagContainer);
}

void RewardInfoPopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<RewardInfoPopup> self(this);
    // The four confirm buttons do nothing but close the popup.
    for (auto* b : {&UnitConfirmButton, &SkinConfirmButton, &PackageConfirmButtonSmall, &PackageConfirmButtonBig})
        if (engine::Button* button = b->Get())
            DravoUIExtensions::SetListener(button->onClick, [self] {
                if (RewardInfoPopup* p = self.Get()) p->Close();
            });
    IsPurchasePossable = true;
    modelRendererRobotAngleY = 30;
}

void RewardInfoPopup::ChangePopupScale() {
    engine::Transform& t = GetGameObject().GetTransform();
    // An earlier scale tween on this transform has to end first, or two tweens would write the
    // same scale. The popup then grows from 0.78 to 1 in 0.2 seconds.
    tween::Manager::Global().Kill(tween::TargetKey(t));
    t.SetLocalScale({OpeningScale, OpeningScale, OpeningScale});
    tween::DOScale(t, 1.0f, OpeningSeconds);
}

void RewardInfoPopup::SetData(std::int32_t itemId) {
    SetText(PopupTitle, Strings::Get("ButtonReward"));
    Show(Timer, false);
    Show(Body_PurchaseItem, false);
    const auto display = DisplayOf(itemId, 1, "RewardInfoPopup.SetData");
    if (display) {
        if (display->RewardType == RewardType::Skin)
            ShowSkin(*display);
        else if (display->RewardType == RewardType::Item)
            ShowPackage(*display);
    } else {
        rk::Log::Warning("[RewardInfoPopup.SetData] item {} has no display record; only the title is shown", itemId);
    }
    ChangePopupScale();
}

// A missing row returns before any widget is touched. Otherwise the pilot test steers three
// choices: the table that gives the unit's name, the text key of the grade and the angle of the
// model.
void RewardInfoPopup::ShowSkin(const Display& display) {
    const auto& skins = Tables::Skin();
    const SkinTableRow* row = skins ? (*skins)[display.Id] : nullptr;
    if (row == nullptr) {
        rk::Log::Error("[RewardInfoPopup.SetData] no skin row {}", display.Id);
        return;
    }
    const std::int32_t unit = row->UnitId;
    const bool pilot = Utilities::Unit::IsPilot(unit);
    SetText(SkinName, Strings::Get(row->Name));
    std::string unitName;
    if (pilot) {
        const auto& pilots = Tables::Pilot();
        if (const PilotTableRow* p = pilots ? pilots->GetByUnitId(unit) : nullptr) unitName = Strings::Get(p->Name);
    } else {
        const auto& robots = Tables::Robot();
        if (const RobotTableRow* r = robots ? (*robots)[unit] : nullptr) unitName = Strings::Get(r->Name);
    }
    SetText(SkinDesc, unitName);
    const engine::Color color = GradeColor(row->Grade);
    if (engine::Text* grade = SkinGrade.Get()) {
        // The key is built from the unit kind and the grade: a grade that formats as 3 gives
        // "RndUnlock_PilotSkin_3" for a pilot and "RndUnlock_RobotSkin_3" for a robot.
        grade->SetText(Strings::Get(rk::net::Format(pilot ? "RndUnlock_PilotSkin_{0}" : "RndUnlock_RobotSkin_{0}", row->Grade)));
        grade->SetColor(color);
    }
    if (engine::Image* frame = SkinFrame.Get()) frame->SetColor(color);
    SetPicture(SkinThumbnail.Get(), AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(row->Thumbnail)));
    if (ModelRenderer* renderer = SkinModelrenderer.Get()) {
        renderer->Initialize(true);
        const engine::Ref<RewardInfoPopup> self(this);
        const engine::Ref<ModelRenderer> target(renderer);
        // Set before the model is fetched, so that the renderer is released on closing even if no
        // model is found. Both targets are held as Refs and tested, since either may be gone by
        // then.
        onClosedOnce_ = [self, target] {
            if (ModelRenderer* r = target.Get()) r->Release();
            if (RewardInfoPopup* p = self.Get()) ++p->releases_;
        };
        engine::Transform* at = renderer->ModelTransform();
        const auto path = Paths::UnitOutgame(unit, display.Id);
        engine::GameObject* model =
            path ? InstancePool::Fetch(*path, InstancePool::Category::Outgame, at != nullptr ? &at->GetGameObject() : nullptr) : nullptr;
        if (model == nullptr) {
            rk::Log::Warning("[RewardInfoPopup.SetData] no lobby model of unit {} skin {}", unit, display.Id);
        } else {
            // Without a model transform the model has no parent to be shown under, so it stays
            // inactive.
            model->SetActive(at != nullptr);
            // A pooled model can come back with the placement of its last use, so position and
            // angles are set each time. For the same reason the controller is added only if an
            // earlier use has not done so.
            model->GetTransform().SetLocalPosition({0, 0, 0});
            if (model->GetComponent<MaterialController>() == nullptr) model->AddComponent<MaterialController>();
            model->GetTransform().SetLocalEulerAngles({0, pilot ? 0.0f : modelRendererRobotAngleY, 0});
            if (auto* outgame = model->GetComponent<OutgameUnitModel>()) outgame->PlaySignature(true, true);
            // Kept so that OnClose can hand the model back to the pool.
            skinModelObject = engine::Ref<engine::GameObject>(model);
        }
    }
    Show(SkinConfirmButton, true);
    Show(SkinCurrencyButton, false);
    Show(NeedUnitButton, false);
    Show(Body_Unit, false);
    Show(Body_Skin, true);
    Show(Body_Package, false);
}

// Unlike a skin, a package can be shown without its table row: name and picture come from the
// display record, the description is then empty and the rates button hidden.
void RewardInfoPopup::ShowPackage(const Display& display) {
    const auto& packages = Tables::Package();
    const PackageTableRow* row = packages ? (*packages)[display.Id] : nullptr;
    SetText(PackageNameText, Strings::Get(display.Name));
    SetText(PackageDescText, row != nullptr ? Strings::Get(row->InfoPopupDesc) : std::string());
    SetPicture(PackageThumnail.Get(), SpritesPicture(display.ThumbnailPath));
    // Decides between two layouts, of which exactly one is visible: the rates button with the
    // small confirm button, or the big confirm button alone.
    const bool rates = row != nullptr && row->RatePopup;
    Show(PackageRateButton, rates);
    Show(PackageConfirmButtonSmall, rates);
    Show(PackageConfirmButtonBig, !rates);
    Show(Body_Unit, false);
    Show(Body_Skin, false);
    Show(Body_Package, true);
}

void RewardInfoPopup::SetData(const ShopTableRow& row, std::function<void()>) {
    PurchaseInfo record;
    record.ShopData = row;
    record.ItemId = row.ItemID;
    record.Amount = row.Amount;
    record.Type = row.Type;
    record.PayType = row.PayType;
    record.BuyLimitCount = row.BuyLimitCount;
    SessionData* session = Session();
    // A limit of 0 counts as unlimited and gives 1, which passes the "above 0" test in
    // ShowPurchasePopup. With a limit, the shop data supplies the number, and without a session or
    // shop it is 0.
    record.RemainCount = row.BuyLimitCount != 0 ? (session != nullptr && session->Shop ? session->Shop->GetProductBuyCount(row.ShopID) : 0) : 1;
    record.CurrencyThumnail = std::string(row.Thumbnail);
    record.StartDate = row.StartDate;
    record.EndDate = row.EndDate;
    ShowPurchasePopup(record);
}

void RewardInfoPopup::SetData(const DailyShopTableRow& row, std::function<void()>) {
    PurchaseInfo record;
    record.DailyShopData = row;
    record.ItemId = row.ItemID;
    record.Amount = row.Amount;
    const auto& items = Tables::Item();
    const ItemTableRow* item = items ? (*items)[row.ItemID] : nullptr;
    const std::string_view ref = item != nullptr ? std::string_view(item->DisplayRef) : std::string_view();
    // The type is derived here from the item's DisplayRef: "Skin" gives 6, "Package" gives 8, and
    // a missing item or any other text gives -1.
    record.Type = ref == "Currency" ? 1 : ref == "Pilot" ? 2 : ref == "Robot" ? 3 : ref == "Skin" ? 6 : ref == "Package" ? 8 : -1;
    record.PayType = 2;
    SessionData* session = Session();
    record.RemainCount = session != nullptr && session->Shop ? RemainCount(session->Shop->DailyShopHistory, row.DailyShopID) : 0;
    record.BuyLimitCount = 0;
    ShowPurchasePopup(record);
}

// Shared by a sale window that is not open and a countdown that runs out. The timer stays visible
// and carries the notice.
void RewardInfoPopup::ShowEnded() {
    IsPurchasePossable = false;
    if (engine::Text* t = TimerText.Get()) {
        t->SetText(Strings::Get("Shop_Desc_Limit"));
        t->SetColor(Unavailable());
    }
}

void RewardInfoPopup::ShowPurchasePopup(const PurchaseInfo& record) {
    SetText(PopupTitle, Strings::Get("ButtonBuy"));
    // A countdown left from an earlier row would go on writing its own time into TimerText, so it
    // stops before anything else is set up.
    StopRoutine("countdown");
    for (auto* g : {&Timer, &Body_Unit, &Body_Skin, &Body_Package, &Body_PurchaseItem, &CollectionParent, &CurrencyParent, &BoxParent,
                    &PowerShotParent})
        Show(*g, false);
    Show(PurchaseItemName, false);
    Show(ItemCurrencyButton, false);
    purchaseItemDisplayData = DisplayOf(record.ItemId, record.Amount, "RewardInfoPopup.ShowPurchasePopup");
    // Has to come before the window check, because ShowEnded sets the flag to false whatever the
    // remaining count is.
    IsPurchasePossable = record.RemainCount > 0;
    // Zero ticks stand for a row without a sale window: no timer is shown and the count alone
    // decides.
    if (record.StartDate.Ticks() != 0) {
        Show(Timer, true);
        const std::int64_t now = NowTicks();
        // Both ends are exclusive and compared in UTC, so a purchase at the exact start or end
        // tick counts as outside.
        if (now > record.StartDate.UtcTicks() && now < record.EndDate.UtcTicks()) {
            if (engine::Text* t = TimerText.Get()) t->SetColor(engine::Color::White());
            StartRoutine(Countdown(record.EndDate.UtcTicks()), "countdown");
        } else {
            ShowEnded();
        }
    }
    ChangePopupScale();
}

// The clock is read again on each pass instead of counting down, so late wake-ups do not add up.
// With 2.5 seconds left it shows 2.5, then 1.5, and at 0.5 it leaves the loop and shows the
// notice.
engine::Routine RewardInfoPopup::Countdown(std::int64_t endTicks) {
    while (true) {
        const double remaining = SecondsUntil(endTicks, NowTicks());
        if (remaining < 1) break;
        SetText(TimerText, TimeFormatter::GetRemainingTimeString(remaining, false));
        co_await engine::WaitForSeconds(1);
    }
    ShowEnded();
}

void RewardInfoPopup::OnClose() {
    PopupBase::OnClose();
    if (UnitTagContainer* tags = unitTagContainer.Get()) tags->Clear();
    for (auto* model : {&unitModelObject, &skinModelObject}) {
        // The reference is cleared after the release, so closing again cannot give the same model
        // back twice.
        if (engine::GameObject* g = model->Get()) InstancePool::ReleaseWithChildren(g);
        *model = {};
    }
    purchaseItemDisplayData.reset();
    // Moved to a local and cleared before the call, so the action runs once even if it should lead
    // back here. The explicit null is needed because a moved-from std::function has an unspecified
    // value.
    auto once = std::move(onClosedOnce_);
    onClosedOnce_ = nullptr;
    if (once) once();
}
