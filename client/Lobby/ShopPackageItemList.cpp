/*
 * Fills one package row from a reward group row or an event row, and builds the prefab the row is
 * cloned from. Both fill methods first hide the optional parts, then look up the display record
 * and switch on what the reward needs. For reward group rows the grade is applied after the
 * picture, and the ownership found along the way decides at the end whether the exchange badge
 * appears. A tap runs through SelectItem to the stored callback.
 */
#include "client/Lobby/ShopPackageItemList.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/ShopCommon.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/Sprites.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/EventTables.h"
#include "tables/RewardTables.h"
#include "tables/Tables.h"


// The copied references still name the template's objects, so each is redirected to its
// counterpart in the clone; a new reference member must be added here too. The lists are split by
// type because one initializer list holds one pointer type.
void ShopPackageItemList::OnCloned(const engine::CloneMap& map) {
    ItemInfoButton = map.Remap(ItemInfoButton);
    for (auto* r : {&Thumbnail, &EmoticonImage, &ItemImage, &FrameImage, &InPossessionIconImage}) *r = map.Remap(*r);
    for (auto* r : {&EmoticonObj, &GoodsGroupObj, &SelectImage, &InPossessionGroupObj}) *r = map.Remap(*r);
    for (auto* r : {&NameText, &SubText, &InPossessionText}) *r = map.Remap(*r);
}

// Clears what an earlier fill may have shown, so a reused row does not mix two rewards. The texts
// and the selection mark are left alone.
void ShopPackageItemList::HideAll() {
    ShopCommon::Show(Thumbnail, false);
    ShopCommon::Show(EmoticonObj, false);
    ShopCommon::Show(ItemImage, false);
    ShopCommon::Show(FrameImage, false);
    ShopCommon::Show(GoodsGroupObj, false);
    ShopCommon::Show(InPossessionGroupObj, false);
}

bool ShopPackageItemList::IsOwnedShown() const {
    const engine::GameObject* g = InPossessionGroupObj.Get();
    // Reads the badge's own flag, not the account: an owned reward without an exchange row reports
    // false.
    return g != nullptr && g->ActiveSelf();
}

void ShopPackageItemList::SetSelectButton(bool inValue) { ShopCommon::Show(SelectImage, inValue); }

void ShopPackageItemList::SelectItem() {
    // The callback runs before the mark is set, so a callback that clears the marks of all rows
    // still leaves the tapped one marked.
    if (OnSucceed) OnSucceed();
    SetSelectButton(true);
}

void ShopPackageItemList::SetItemData(const RewardGroupTableRow& row, std::function<void()> onSucceed) {
    OnSucceed = std::move(onSucceed);
    HideAll();
    if (engine::Button* b = ItemInfoButton.Get()) {
        // The listener holds a Ref instead of a raw pointer and checks it at tap time, so a tap
        // after the row is gone does nothing. It is attached before the record lookup, so a row
        // without a record still reacts to taps.
        const engine::Ref<ShopPackageItemList> self(this);
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (ShopPackageItemList* item = self.Get()) item->SelectItem();
        });
    }
    // SubType is passed as the display id directly, without the item table. The amount is a fixed
    // 1; the count shown comes from CountMax below.
    const auto display = ShopCommon::DisplayOf(row.SubType, 1, "ShopPackageItemList.SetItemData");
    if (!display) {
        rk::Log::Error("{0} 상품 정보가 없습니다.", row.SubType);
        return;
    }
    ShopCommon::SetText(NameText, Strings::Get(display->Name));
    // The grade line starts empty and hidden; pilot pieces or a grade above 1 bring it back.
    ShopCommon::SetText(SubText, "");
    ShopCommon::Show(SubText, false);
    SessionData* session = ShopCommon::Session();
    const std::int32_t id = display->Id;
    bool owned = false;
    auto thumbnail = [&](AtlasManager::eAtlasTypes atlas) {
        ShopCommon::Show(Thumbnail, true);
        ShopCommon::SetPicture(Thumbnail.Get(), ShopCommon::AtlasSprite(atlas, display->ThumbnailPath));
    };
    switch (row.RewardType) {
        case RewardType::Currency:
        case RewardType::Item: {
            // A miss in the atlas is not logged because the picture is next looked for under
            // "Sprites/".
            auto sprite = ShopCommon::AtlasSprite(AtlasManager::eAtlasTypes::UI_Outgame, display->ThumbnailPath, false);
            if (!sprite) sprite = ShopCommon::SpritesPicture(display->ThumbnailPath);
            ShopCommon::Show(ItemImage, true);
            ShopCommon::SetPicture(ItemImage.Get(), sprite);
            // Currency puts the count before the name, so a CountMax of 500 reads "500 " and then
            // the name; an Item keeps the plain name set above.
            if (row.RewardType == RewardType::Currency)
                ShopCommon::SetText(NameText, rk::net::Format("{0} {1}", row.CountMax, Strings::Get(display->Name)));
            break;
        }
        case RewardType::Pilot:
            thumbnail(AtlasManager::eAtlasTypes::UI_UnitSkin);
            // Without a session or its pilot data the reward counts as not owned, and the other
            // kinds follow the same rule.
            owned = session != nullptr && session->Pilot && session->Pilot->Exists(id);
            break;
        case RewardType::PilotExp:
            thumbnail(AtlasManager::eAtlasTypes::UI_UnitSkin);
            // The pieces take the name line and the pilot's name moves to the line below.
            // Ownership is not looked up, so pieces get no exchange badge.
            ShopCommon::SetText(NameText, rk::net::Format("{0} {1}", row.CountMax, Strings::Get("UnitPiece")));
            ShopCommon::SetText(SubText, Strings::Get(display->Name));
            ShopCommon::Show(SubText, true);
            break;
        case RewardType::Frame:
        case RewardType::Skin:
        case RewardType::KillMarker: {
            // These three kinds are drawn alike and differ in the atlas and in the inventory list
            // asked for ownership, so the two selections must stay in step.
            const auto atlas = row.RewardType == RewardType::Frame  ? AtlasManager::eAtlasTypes::UI_UnitFrame
                               : row.RewardType == RewardType::Skin ? AtlasManager::eAtlasTypes::UI_UnitSkin
                                                                    : AtlasManager::eAtlasTypes::UI_Profile;
            thumbnail(atlas);
            ShopCommon::Show(FrameImage, true);
            if (session != nullptr && session->Item) {
                const auto& items = *session->Item;
                owned = row.RewardType == RewardType::Frame  ? items.HasFrame(id)
                        : row.RewardType == RewardType::Skin ? items.HasSkin(id)
                                                             : items.HasKillmarker(id);
            }
            break;
        }
        case RewardType::Emoticon: {
            ShopCommon::Show(EmoticonObj, true);
            ShopCommon::Show(FrameImage, true);
            ShopCommon::SetPicture(EmoticonImage.Get(), ShopCommon::AtlasSprite(AtlasManager::eAtlasTypes::UI_Emoticon, display->ThumbnailPath));
            // TryGet needs an output object; just its result is used here, as the ownership
            // answer.
            SessionData::EmoticonStructure::EmoticonInfo info;
            owned = session != nullptr && session->Emoticon && session->Emoticon->TryGet(id, info);
            break;
        }
        case RewardType::Robot:
            thumbnail(AtlasManager::eAtlasTypes::UI_UnitSkin);
            owned = session != nullptr && session->Robot && session->Robot->Exists(id);
            break;
        // Other kinds keep the name and show no picture, and they count as not owned.
        default:
            break;
    }
    // Runs after the switch because it recolours the frame and may replace the text set there.
    // Grades of 1 and below keep the row as the switch left it.
    if (display->Grade > 1) {
        const engine::Color color = ShopCommon::GradeColor(display->Grade);
        if (engine::Text* sub = SubText.Get()) {
            sub->GetGameObject().SetActive(true);
            sub->SetColor(color);
        }
        if (engine::Image* frame = FrameImage.Get()) frame->SetColor(color);
        // Kinds without a key keep their second line: pilot pieces still show the pilot's name,
        // now in the grade's colour.
        const char* key = nullptr;
        switch (row.RewardType) {
            case RewardType::Frame: key = "RndUnlock_Poster_{0}"; break;
            case RewardType::Emoticon: key = "RndUnlock_Emoticon_{0}"; break;
            case RewardType::Skin: key = "RndUnlock_Skin_{0}"; break;
            case RewardType::KillMarker: key = "RndUnlock_KillMarker_{0}"; break;
            default: break;
        }
        // The grade is put into the key first and the finished key is then localised: a Skin of
        // grade 3 looks up "RndUnlock_Skin_3".
        if (key != nullptr) ShopCommon::SetText(SubText, Strings::Get(rk::net::Format(key, display->Grade)));
    }
    if (!owned) return;
    const auto& exchange = Tables::ExchangeRatio();
    // The search uses the reward type of the display record, not that of the reward group row,
    // together with the grade. A missing table and a missing row both give null.
    const ExchangeRatioTableRow* rate =
        exchange ? ExchangeRatioTableExtension::Find(*exchange, display->RewardType, display->Grade) : nullptr;
    if (rate == nullptr) {
        // Outside what the tables should hold: the row shows no exchange.
        rk::Log::Error("[ShopPackageItemList.SetItemData] no exchange row for {} of grade {}", rk::EnumToString(display->RewardType),
                       display->Grade);
        return;
    }
    // The badge is shown after the rate is known, so it does not appear without an amount. The
    // amount is the table's value as it stands, not multiplied by the row's count.
    ShopCommon::Show(InPossessionGroupObj, true);
    if (engine::Image* icon = InPossessionIconImage.Get()) icon->SetSprite(Sprites::CurrencyIcon(rate->ExchangeCurrencyType));
    ShopCommon::SetText(InPossessionText, std::to_string(rate->Amount));
}

// Neither the tap listener nor OnSucceed is set here, and ownership and grade are not considered.
void ShopPackageItemList::SetEventPackageItem(const EventDataTableRow& row) {
    HideAll();
    if (engine::Button* b = ItemInfoButton.Get())
        if (auto* image = dynamic_cast<engine::Image*>(b->targetGraphic.Get())) {
            // Zero alpha hides the button's background while keeping its colour values; the button
            // object itself stays active.
            engine::Color c = image->GetColor();
            c.a = 0;
            image->SetColor(c);
        }
    const auto display = ShopCommon::DisplayOf(row.RewardId, 1, "ShopPackageItemList.SetEventPackageItem");
    if (!display) {
        rk::Log::Error("{0} 상품 정보가 없습니다.", row.RewardId);
        return;
    }
    ShopCommon::Show(ItemImage, true);
    ShopCommon::SetPicture(ItemImage.Get(), ShopCommon::SpritesPicture(display->ThumbnailPath));
    const std::string name = Strings::Get(display->Name);
    // Here the amount follows the name, the reverse of currency rows: an amount of 5 gives the
    // name and then "5", while an amount of 1 gives the name alone.
    ShopCommon::SetText(NameText, row.RewardAmount > 1 ? rk::net::Format("{0} {1}", name, row.RewardAmount) : name);
    ShopCommon::SetText(SubText, "");
    ShopCommon::Show(SubText, false);
}

// ---- prefab ------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;

// Builds the template and fills the references that OnCloned later redirects. The background
// doubles as the button's target graphic, which is the image SetEventPackageItem makes
// transparent.
void BuildShopPackageItemList(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({300, 76});
    auto& layout = root.AddComponent<engine::LayoutElement>();
    layout.preferredHeight = 76;
    layout.preferredWidth = 300;
    auto& background = Fill(root, engine::Color::FromBytes(38, 48, 70));
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&background);
    auto& row = root.AddComponent<ShopPackageItemList>();
    row.ItemInfoButton = RefOf(button);
    engine::GameObject& select = Box(root, "SelectImage", {0, 0}, {300, 76});
    // The selection overlay covers the whole row, so it must not catch taps meant for the button;
    // the owned badge is set up the same way.
    Fill(select, engine::Color{1, 0.85f, 0.3f, 0.35f}).SetRaycastTarget(false);
    select.SetActive(false);
    row.SelectImage = RefOf(select);
    row.FrameImage = RefOf(Picture(root, "FrameImage", {-110, 0}, {64, 64}));
    // The frame gets a plain fill here because the row code changes just its colour. At 64 against
    // the 56 of the pictures on the same centre, it leaves a border of 4 on each side.
    row.FrameImage->SetSprite(FillPicture());
    row.Thumbnail = RefOf(Picture(root, "Thumbnail", {-110, 0}, {56, 56}));
    engine::GameObject& emoticon = Box(root, "EmoticonObj", {-110, 0}, {56, 56});
    row.EmoticonObj = RefOf(emoticon);
    row.EmoticonImage = RefOf(Picture(emoticon, "EmoticonImage", {0, 0}, {56, 56}));
    // Thumbnail, emoticon and item picture share one position, which works because a fill hides
    // all three and then shows at most one.
    row.ItemImage = RefOf(Picture(root, "ItemImage", {-110, 0}, {56, 56}));
    row.NameText = RefOf(Label(root, "NameText", {40, 12}, 18, {200, 28}, engine::Text::Anchor::MiddleLeft));
    row.SubText = RefOf(Label(root, "SubText", {40, -16}, 14, {200, 22}, engine::Text::Anchor::MiddleLeft));
    engine::GameObject& goods = Box(root, "GoodsGroupObj", {110, 0}, {60, 30});
    goods.SetActive(false);
    row.GoodsGroupObj = RefOf(goods);
    engine::GameObject& owned = Box(root, "InPossessionGroupObj", {105, -18}, {80, 26});
    Fill(owned, engine::Color{0, 0, 0, 0.45f}).SetRaycastTarget(false);
    row.InPossessionIconImage = RefOf(Picture(owned, "InPossessionIconImage", {-26, 0}, {22, 22}));
    row.InPossessionText = RefOf(Label(owned, "InPossessionText", {12, 0}, 15, {54, 24}));
    // Starts hidden, as a fill turns it on just for an owned reward with an exchange rate.
    owned.SetActive(false);
    row.InPossessionGroupObj = RefOf(owned);
}

}  // namespace

void RegisterShopPackageItemList() {
    // The flag lasts for the whole run, so several screens can each call this before they use the
    // row's ResourcePath.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RegisterPrefab(ShopPackageItemList::ResourcePath, BuildShopPackageItemList);
}
