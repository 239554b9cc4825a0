/*
 * Builds the package popup's widget tree and drives it. BuildPackageContent creates the widgets
 * and stores a reference to each in the popup, and OnCloned redirects the copied references to the
 * clone's own widgets. BuildLines then fills the list from the reward tables and gives each line
 * an action that leads to OnLineSelected. That method hides the detail groups, shows the one that
 * fits the reward type, and calls SetAlternatePoint when the player already owns the reward. The
 * spawned unit model is held in UnitModelRendererObj, which OnLineSelected and ReleaseModel both
 * destroy and reset, so there is at most one at a time.
 */
#include "client/Lobby/Popup/PackageBuyPopup/PackageContentPopup.h"

#include <algorithm>

#include "client/Common/MaterialController.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/Sprites.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/engine/UIBuild.h"
#include "tables/ConfigTable.h"
#include "tables/CosmeticsTables.h"
#include "tables/RewardTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

using namespace ShopCommon;

// After a clone the copied references still point at the source's widgets. Remap swaps each for
// its counterpart in the new object, so a widget reference added to the class needs an entry here
// too, or the clone would drive the source's widget.
void PackageContentPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    // The loops are split by reference type because a braced list of pointers must have a single
    // element type.
    for (auto* r : {&PopupTitle, &TimerText, &PackageName, &CountText, &ItemBoxDesc, &CurrencyAmount, &PowerShotText, &AlternatePointText})
        *r = map.Remap(*r);
    for (auto* r : {&TimerObj, &ItemBoxPackageObj, &CountObj, &CollectionObj, &BoxObj, &CurrencyObj, &PowerShotObj, &AlternatePointObj,
                    &ScrollViewPanel})
        *r = map.Remap(*r);
    for (auto* r : {&ItemBoxPackageImage, &EmoticonImage, &ProfileImage, &FrameImage, &ItemBoxImage, &CurrencyBigImage, &CurrencySmallImage,
                    &PowerShotImage, &AlternatePointImage})
        *r = map.Remap(*r);
    UnitModelRenderer = map.Remap(UnitModelRenderer);
    RewardScrollView = map.Remap(RewardScrollView);
    CurrencyButtonObj = map.Remap(CurrencyButtonObj);
    CurrencyTooltip = map.Remap(CurrencyTooltip);
}

void PackageContentPopup::OnCreate() {
    PopupBase::OnCreate();
    const auto& config = Tables::Config();
    // Without a config table the in-class defaults stay, 1 second and 3 repeats, the same values
    // passed here as fallbacks.
    if (config) {
        emoticonDuration = ConfigTableExtension::GetFloatValue(*config, "Emoticon_Duration", 1.0f);
        emoticonRepeatCount = ConfigTableExtension::GetIntValue(*config, "Emoticon_RepeatCount", 3);
    }
}

// Can be called with no model spawned. The reference is reset after the destroy, so a second call
// skips the model and only releases the renderer again.
void PackageContentPopup::ReleaseModel() {
    if (engine::GameObject* model = UnitModelRendererObj.Get()) GetEngine().DestroyImmediate(model);
    UnitModelRendererObj = {};
    if (ModelRenderer* renderer = UnitModelRenderer.Get()) renderer->Release();
}

void PackageContentPopup::ShowCurrencyTooltip() {
    TooltipCurrency* tooltip = CurrencyTooltip.Get();
    // The tooltip's active flag doubles as the "already shown" state, so repeated presses change
    // nothing until something hides it.
    if (tooltip == nullptr || tooltip->GetGameObject().ActiveSelf()) return;
    // The owner is set before activation, so the tooltip already knows its popup when it becomes
    // active.
    tooltip->SetCurrentPopup(this);
    tooltip->GetGameObject().SetActive(true);
}

void PackageContentPopup::BuildLines(std::int32_t rewardGroupId) {
    // Old lines go at once, not at the end of the frame, so a refill never lays out old and new
    // lines together. A reference whose line is already gone yields null and is skipped.
    for (auto& line : PackageitemList)
        if (ShopPackageItemList* l = line.Get()) GetEngine().DestroyImmediate(&l->GetGameObject());
    PackageitemList.clear();
    const auto& table = Tables::RewardGroup();
    const auto* rows = table ? table->GetByID(rewardGroupId) : nullptr;
    if (rows == nullptr || rows->empty()) {
        // A package without contents shows no lines and stays buyable.
        rk::Log::Warning("[{}.SetData] reward group {} has no rows", GetGameObject().Name(), rewardGroupId);
    } else {
        // Holds the group ids that already have a line. Rows with groups 1, 1, 2, 3 give three
        // lines: the second row of group 1 is skipped, so the first row of a group is the one its
        // line shows.
        std::vector<std::int32_t> listed;
        for (const RewardGroupTableRow* row : *rows) {
            if (std::find(listed.begin(), listed.end(), row->GroupID) != listed.end()) continue;
            listed.push_back(row->GroupID);
            // The line is created directly under the scroll content. A missing content panel takes
            // the same path as a missing prefab.
            auto* line = ScrollViewPanel ? InstancePool::FetchUnmanaged<ShopPackageItemList>(ShopPackageItemList::ResourcePath, ScrollViewPanel.Get())
                                         : nullptr;
            if (line == nullptr) {
                rk::Log::Error("[PackageContentPopup.BuildLines] no line prefab at {}", ShopPackageItemList::ResourcePath);
                // Later rows would ask for the same prefab path, so the loop ends here; lines
                // already made stay.
                break;
            }
            line->GetGameObject().SetActive(true);
            // The action outlives this call, so it holds a reference that is checked on each tap
            // instead of a bare this pointer.
            const engine::Ref<PackageContentPopup> self(this);
            // The row is copied because the pointer leads into table storage, and a tap can come
            // long after this loop. The action keeps its own copy.
            const RewardGroupTableRow copy = *row;
            line->SetItemData(copy, [self, copy] {
                if (PackageContentPopup* p = self.Get()) p->OnLineSelected(copy);
            });
            PackageitemList.emplace_back(line);
        }
    }
    // Runs for an empty package too, so a reused popup doesn't keep the scroll offset of earlier
    // contents. 1 is the top of the list, 0 the bottom.
    if (engine::ScrollRect* scroll = RewardScrollView.Get()) scroll->SetVerticalNormalizedPosition(1);
}

void PackageContentPopup::OnLineSelected(const RewardGroupTableRow& row) {
    // Clears the mark on every line, the tapped one included. The new mark is not set in this
    // method.
    for (auto& line : PackageitemList)
        if (ShopPackageItemList* l = line.Get()) l->SetSelectButton(false);
    // The lookup comes before anything is hidden, so a SubType without display data leaves the
    // earlier detail on view and only logs.
    const auto display = DisplayOf(row.SubType, 1, "PackageBuyPopup.OnLineSelected");
    if (!display) {
        rk::Log::Error("{0} 상품 정보가 없습니다.", row.SubType);
        return;
    }
    // The groups share one spot on the panel, so all are hidden before one is shown. The package
    // picture and count go as well, and so do the alternate points of the line tapped before.
    for (auto* g : {&ItemBoxPackageObj, &CountObj, &CollectionObj, &BoxObj, &CurrencyObj, &PowerShotObj, &AlternatePointObj}) Show(*g, false);
    if (engine::GameObject* model = UnitModelRendererObj.Get()) GetEngine().DestroyImmediate(model);
    UnitModelRendererObj = {};
    SessionData* session = Session();
    const std::int32_t id = display->Id;
    bool owned = false;
    switch (row.RewardType) {
        case RewardType::Currency:
        case RewardType::PassPoint:
        case RewardType::Trophy:
            Show(CurrencyObj, true);
            // The big picture uses the display's thumbnail, the small one beside the amount its
            // icon.
            SetPicture(CurrencyBigImage.Get(), SpritesPicture(display->ThumbnailPath));
            SetPicture(CurrencySmallImage.Get(), RewardSprite(row.RewardType, display->IconPath));
            // The amount shown is the upper bound of the row's count: a CountMax of 500 reads
            // "500".
            SetText(CurrencyAmount, std::to_string(row.CountMax));
            break;
        case RewardType::Pilot:
        case RewardType::Skin:
        case RewardType::Robot: {
            // For a pilot or robot the display id is the unit itself and skin stays 0. For a skin
            // the id names the skin, and its table row supplies the unit: id 1082 gives skin 1082
            // and that row's UnitId, or unit 0 without a row.
            std::int32_t unit = id, skin = 0;
            if (row.RewardType == RewardType::Skin) {
                const auto& skins = Tables::Skin();
                const SkinTableRow* s = skins ? (*skins)[id] : nullptr;
                unit = s != nullptr ? s->UnitId : 0;
                skin = id;
            }
            if (ModelRenderer* renderer = UnitModelRenderer.Get()) {
                // The renderer is built inactive, so it is switched on and initialized before its
                // model transform is requested.
                renderer->GetGameObject().SetActive(true);
                renderer->Initialize(true);
                engine::Transform* at = renderer->ModelTransform();
                const auto path = Paths::UnitOutgame(unit, skin);
                // Two failures end in a null model, no path for this unit and skin or no prefab at
                // the path, and both lead to the warning below.
                engine::GameObject* model = path ? InstancePool::FetchUnmanaged(*path, at != nullptr ? &at->GetGameObject() : nullptr) : nullptr;
                if (model == nullptr) {
                    rk::Log::Warning("[PackageBuyPopup.OnLineSelected] no lobby model of unit {} skin {}", unit, skin);
                } else {
                    // Without a mount transform the model has no parent in the popup, so it is
                    // kept inactive instead of appearing loose in the scene.
                    model->SetActive(at != nullptr);
                    // Centres the model on its mount, whatever offset the prefab was saved with.
                    model->GetTransform().SetLocalPosition({0, 0, 0});
                    // Added only when the prefab has none, so a model never carries two.
                    if (model->GetComponent<MaterialController>() == nullptr) model->AddComponent<MaterialController>();
                    if (auto* outgame = model->GetComponent<OutgameUnitModel>()) outgame->PlaySignature(true, true);
                    // Remembered so that the next tap or ReleaseModel can destroy it.
                    UnitModelRendererObj = engine::Ref<engine::GameObject>(model);
                }
            }
            // Each store is tested for null before use, and with no session the reward counts as
            // not owned.
            owned = session != nullptr && ((session->Pilot && session->Pilot->Exists(id)) || (session->Robot && session->Robot->Exists(id)) ||
                                           (session->Item && session->Item->HasSkin(id)));
            break;
        }
        case RewardType::PilotExp:
            Show(PowerShotObj, true);
            SetPicture(PowerShotImage.Get(), RewardSprite(row.RewardType, display->ThumbnailPath));
            // A CountMax of 50 reads "+50".
            SetText(PowerShotText, rk::net::Format("+{0}", row.CountMax));
            break;
        case RewardType::Item: {
            Show(BoxObj, true);
            SetPicture(ItemBoxImage.Get(), SpritesPicture(display->ThumbnailPath));
            SetText(ItemBoxDesc, Strings::Get(display->InfoPopupDesc));
            break;
        }
        case RewardType::Frame:
        case RewardType::Emoticon:
        case RewardType::ProfileIcon:
        case RewardType::KillMarker: {
            Show(CollectionObj, true);
            const bool emoticon = row.RewardType == RewardType::Emoticon;
            // Exactly one of the two pictures is visible, as they occupy the same place in the
            // frame.
            Show(EmoticonImage, emoticon);
            Show(ProfileImage, !emoticon);
            if (emoticon) {
                if (engine::Image* image = EmoticonImage.Get()) {
                    auto* frames = image->GetGameObject().GetComponent<ImageWithFrames>();
                    // The animation component is added on the first emoticon tap and reused after
                    // that.
                    if (frames == nullptr) {
                        frames = &image->GetGameObject().AddComponent<ImageWithFrames>();
                        frames->Image = engine::Ref<engine::Image>(image);
                    }
                    // Ends the playback of the emoticon tapped before, so its frames are not
                    // swapped while they run.
                    frames->Stop();
                    const auto& emoticons = Tables::Emoticon();
                    frames->SetData(emoticons ? (*emoticons)[id] : nullptr);
                    frames->Play(emoticonDuration, emoticonRepeatCount);
                }
            } else {
                SetPicture(ProfileImage.Get(), RewardSprite(row.RewardType, display->ThumbnailPath));
            }
            Show(FrameImage, true);
            if (engine::Image* frame = FrameImage.Get()) frame->SetColor(GradeColor(display->Grade));
            // Only there to receive TryGet's output; the returned bool is what counts.
            SessionData::EmoticonStructure::EmoticonInfo info;
            owned = session != nullptr && ((session->Item && (session->Item->HasSkin(id) || session->Item->HasFrame(id) ||
                                                               session->Item->HasKillmarker(id))) ||
                                           (session->Emoticon && session->Emoticon->TryGet(id, info)));
            break;
        }
        default:
            break;
    }
    // Only the unit and collection cases can set owned, so currency, pass point, trophy,
    // power-shot and box lines never show alternate points. The kind and grade come from the
    // display data, not from the reward row.
    if (owned) SetAlternatePoint(display->RewardType, display->Grade);
}

void PackageContentPopup::SetAlternatePoint(RewardType rewardType, std::int32_t grade) {
    const auto& table = Tables::ExchangeRatio();
    const ExchangeRatioTableRow* row = table ? ExchangeRatioTableExtension::Find(*table, rewardType, grade) : nullptr;
    if (row == nullptr) {
        rk::Log::Error("'{0}'에 대한 환전 정보가 존재하지 않습니다.", rk::EnumToString(rewardType));
        return;
    }
    // All three parts are checked before the group is shown, so it never appears half filled.
    if (!AlternatePointObj || !AlternatePointImage || !AlternatePointText) return;
    Show(AlternatePointObj, true);
    AlternatePointImage->SetSprite(Sprites::CurrencyIcon(row->ExchangeCurrencyType));
    SetText(AlternatePointText, std::to_string(row->Amount));
}

// ---- the shared widgets ----------------------------------------------------------------------------

void BuildPackageContent(engine::GameObject& panel, PackageContentPopup& popup) {
    using namespace engine::uibuild;
    using engine::Color;
    using engine::GameObject;
    // Groups that depend on the package or the tapped line are built inactive, and the popup
    // switches them on when it has something to show.
    popup.PopupTitle = RefOf(Label(panel, "PopupTitle", {0, 240}, 30, {600, 46}));
    GameObject& timer = Box(panel, "TimerObj", {300, 240}, {220, 32});
    Fill(timer, Color{0, 0, 0, 0.4f}).SetRaycastTarget(false);
    popup.TimerText = RefOf(Label(timer, "TimerText", {0, 0}, 18, {220, 32}));
    timer.SetActive(false);
    popup.TimerObj = RefOf(timer);

    // Left: the reward lines.
    GameObject& view = Box(panel, "RewardScrollView", {-240, -10}, {320, 400});
    Fill(view, Color::FromBytes(22, 28, 44));
    // Clips the lines to the 320 x 400 view while they scroll.
    view.AddComponent<engine::RectMask>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    GameObject& content = Box(view, "ScrollViewPanel", {0, 0}, {310, 400});
    auto& contentRect = *content.GetRectTransform();
    // Anchors and pivot sit on the top edge, so the first line stays at the top of the view
    // whatever height the content has.
    contentRect.SetAnchorMin({0.5f, 1});
    contentRect.SetAnchorMax({0.5f, 1});
    contentRect.SetPivot({0.5f, 1});
    auto& list = content.AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 6;
    list.padding = {5, 5, 5, 5};
    list.childAlignment = engine::TextAnchor::UpperCenter;
    // Without forced expansion the lines keep their own size; a short list is not stretched over
    // the view.
    list.childForceExpandHeight = false;
    list.childForceExpandWidth = false;
    scroll.content = RefOf(contentRect);
    popup.RewardScrollView = RefOf(scroll);
    popup.ScrollViewPanel = RefOf(content);

    // Right: the package picture and count, or the detail view of a line.
    GameObject& package = Box(panel, "ItemBoxPackageObj", {170, 50}, {360, 240});
    popup.ItemBoxPackageImage = RefOf(Picture(package, "ItemBoxPackageImage", {0, 0}, {340, 230}));
    package.SetActive(false);
    popup.ItemBoxPackageObj = RefOf(package);
    // A child of the panel, not of the picture group, so the name stays visible when
    // OnLineSelected hides the picture and count.
    popup.PackageName = RefOf(Label(panel, "PackageName", {170, -90}, 24, {420, 36}));
    GameObject& count = Box(panel, "CountObj", {170, -122}, {160, 26});
    popup.CountText = RefOf(Label(count, "CountText", {0, 0}, 18, {160, 26}));
    count.SetActive(false);
    popup.CountObj = RefOf(count);

    GameObject& collection = Box(panel, "CollectionObj", {170, 50}, {240, 240});
    // The frame is 220 wide and the pictures 190, which leaves 15 units of grade colour on each
    // side.
    auto& frame = Fill(Box(collection, "FrameImage", {0, 0}, {220, 220}), Color::White());
    frame.SetRaycastTarget(false);
    popup.FrameImage = RefOf(frame);
    popup.ProfileImage = RefOf(Picture(collection, "ProfileImage", {0, 0}, {190, 190}));
    popup.EmoticonImage = RefOf(Picture(collection, "EmoticonImage", {0, 0}, {190, 190}));
    collection.SetActive(false);
    popup.CollectionObj = RefOf(collection);
    GameObject& box = Box(panel, "BoxObj", {170, 50}, {360, 240});
    popup.ItemBoxImage = RefOf(Picture(box, "ItemBoxImage", {0, 30}, {200, 180}));
    popup.ItemBoxDesc = RefOf(Label(box, "ItemBoxDesc", {0, -100}, 16, {360, 40}));
    box.SetActive(false);
    popup.BoxObj = RefOf(box);
    GameObject& currency = Box(panel, "CurrencyObj", {170, 50}, {300, 240});
    popup.CurrencyBigImage = RefOf(Picture(currency, "CurrencyBigImage", {0, 30}, {180, 180}));
    popup.CurrencySmallImage = RefOf(Picture(currency, "CurrencySmallImage", {-60, -100}, {36, 36}));
    popup.CurrencyAmount = RefOf(Label(currency, "CurrencyAmount", {20, -100}, 26, {160, 40}));
    currency.SetActive(false);
    popup.CurrencyObj = RefOf(currency);
    GameObject& shot = Box(panel, "PowerShotObj", {170, 50}, {300, 240});
    popup.PowerShotImage = RefOf(Picture(shot, "PowerShotImage", {0, 30}, {170, 170}));
    popup.PowerShotText = RefOf(Label(shot, "PowerShotText", {0, -100}, 26, {200, 40}));
    shot.SetActive(false);
    popup.PowerShotObj = RefOf(shot);
    GameObject& modelGo = Box(panel, "UnitModelRenderer", {170, 50}, {300, 240});
    // The renderer draws into this child's raw image, so it must be assigned before the renderer
    // is used.
    auto& normal = modelGo.CreateChild("Normal");
    normal.MakeRect().SetSizeDelta({300, 240});
    auto& renderer = modelGo.AddComponent<ModelRenderer>();
    renderer.normalImage = engine::Ref<engine::RawImage>(&normal.AddComponent<engine::RawImage>());
    modelGo.SetActive(false);
    popup.UnitModelRenderer = RefOf(renderer);
    GameObject& alternate = Box(panel, "AlternatePointObj", {170, -150}, {200, 32});
    Fill(alternate, Color{0, 0, 0, 0.45f}).SetRaycastTarget(false);
    popup.AlternatePointImage = RefOf(Picture(alternate, "AlternatePointImage", {-60, 0}, {26, 26}));
    popup.AlternatePointText = RefOf(Label(alternate, "AlternatePointText", {20, 0}, 18, {120, 30}));
    alternate.SetActive(false);
    popup.AlternatePointObj = RefOf(alternate);

    popup.CurrencyButtonObj = RefOf(BuildCurrencyButton(panel, "CurrencyButtonObj", {170, -200}, {240, 60}));

    GameObject& tooltipObject = Box(panel, "CurrencyTooltip", {170, -140}, {360, 80});
    Fill(tooltipObject, Color{0.95f, 0.95f, 0.85f, 1});
    GameObject& goods = Box(tooltipObject, "PurchaseCurrencyButton", {120, 0}, {100, 50});
    auto& goodsButton = goods.AddComponent<engine::Button>();
    goodsButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(goods, Color{0.2f, 0.6f, 1, 1}));
    auto& tooltip = tooltipObject.AddComponent<TooltipCurrency>();
    tooltip.PurchaseCurrencyButton = RefOf(goodsButton);
    // Must start inactive, since ShowCurrencyTooltip does nothing while the tooltip is active.
    tooltipObject.SetActive(false);
    popup.CurrencyTooltip = RefOf(tooltip);

    GameObject& close = Box(panel, "CloseButton", {420, 240}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 28, {56, 56}).SetText("X");
    // This reference is inherited from PopupBase, not declared in PackageContentPopup.
    popup.CloseButton = RefOf(closeButton);
}
