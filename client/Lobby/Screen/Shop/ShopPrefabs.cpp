// The shop page and its boxes, read top-down. The page: background, title and back button, the
// tab bar (Home, Skin, Goods) with the free-item shortcut and the refund-policy button, then one
// horizontal scroll view per tab. Home holds, left to right, the season pass box, the featured
// packages, the daily and ad bundles, the weekly and monthly bundles, the featured products and
// the currency packs; Skin the filter button and the skins; Goods the boxes and the currency packs.
#include <string>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/LobbyAccountPopups.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/Shop/ShopScreen.h"
#include "client/System/Strings.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// Shared by the box kinds, so they line up in a row. Positions inside a box count from its centre,
// which makes 165 the top edge and -165 the bottom edge.
constexpr float kBoxHeight = 330;
const Color kBox = Color::FromBytes(40, 52, 78);
const Color kPanel = Color::FromBytes(28, 36, 56);

// Row doesn't stretch its children, so a box in it needs these preferred sizes to get its width
// and height.
engine::LayoutElement& Sized(GameObject& go, float w, float h) {
    auto& e = go.AddComponent<engine::LayoutElement>();
    e.preferredWidth = w;
    e.preferredHeight = h;
    return e;
}

// The fitter makes the object as wide as its children need, so callers can pass a rough starting
// width. The height isn't fitted and stays as given.
engine::HorizontalLayoutGroup& Row(GameObject& go, float spacing, engine::RectOffset padding = {}) {
    auto& layout = go.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = spacing;
    layout.padding = padding;
    layout.childAlignment = engine::TextAnchor::MiddleLeft;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    auto& fit = go.AddComponent<engine::ContentSizeFitter>();
    fit.horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    return layout;
}

// Returns the object it was given, so it can wrap a finished part inside RefOf. The boxes' fill
// code switches such parts on when a row needs them.
GameObject& Hidden(GameObject& go) {
    go.SetActive(false);
    return go;
}

// The fill takes no raycasts, so a tap on the tag goes to the button instead of stopping here.
GameObject& Tag(GameObject& parent, const std::string& name, Vector2 at, Color color, const std::string& text) {
    GameObject& tag = Box(parent, name, at, {70, 26});
    Fill(tag, color).SetRaycastTarget(false);
    Label(tag, "Text", {0, 0}, 14, {70, 26}).SetText(text);
    return Hidden(tag);
}

// The parts every box has: the price widget, the bonus and three sale tags, and the purchase
// button, a clear area over the whole box so that a tap anywhere buys (hidden when sold out).
void BoxParts(GameObject& root, ShopItemBox& box, Vector2 size) {
    // For a box of 170 by 330 the price widget sits at y -135 and is 146 wide, the bonus tag at
    // (45, 147) in the right corner and the sale tags at (-45, 147) in the left one.
    box.CurrencyButtonObj = RefOf(BuildCurrencyButton(root, "CurrencyButtonObj", {0, -size.y / 2 + 30}, {size.x - 24, 44}));
    GameObject& bonus = Box(root, "BounusTagObj", {size.x / 2 - 40, size.y / 2 - 18}, {76, 26});
    Fill(bonus, Color::FromBytes(230, 70, 60)).SetRaycastTarget(false);
    box.BonusTagText = RefOf(Label(bonus, "BonusTagText", {0, 0}, 14, {76, 26}));
    box.BounusTagObj = RefOf(Hidden(bonus));
    const Color sale[] = {Color::FromBytes(240, 160, 40), Color::FromBytes(80, 200, 120), Color::FromBytes(170, 90, 230)};
    // The order of the list matters: SetSaleTag picks a tag by its 0-based index, while the object
    // names and text keys count from 1. The three share one position, so more than one shown at a
    // time would overlap.
    for (int i = 0; i < 3; ++i)
        box.SaleTagObj.push_back(RefOf(Tag(root, "SaleTag" + std::to_string(i + 1), {-size.x / 2 + 40, size.y / 2 - 18}, sale[i],
                                           Strings::Get("UI_Shop_SaleTag_" + std::to_string(i + 1)))));
    // Added after the other parts, so it lies over them and receives the tap. The fill is fully
    // transparent, but it is still needed as the surface the button is hit on.
    GameObject& area = Box(root, "ShopPurchaseButton", {0, 0}, size);
    auto& button = area.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(area, Color{0, 0, 0, 0}));
    box.ShopPurchaseButton = RefOf(button);
}

// Takes the common countdown base, so the package and the product box use the same parts at
// different heights. The object starts hidden; the text inside can be written before it is shown.
GameObject& CountdownParts(GameObject& root, ShopCountdownBox& box, float y) {
    GameObject& end = Box(root, "EndDateObj", {0, y}, {150, 24});
    Fill(end, Color{0, 0, 0, 0.45f}).SetRaycastTarget(false);
    box.EndDateText = RefOf(Label(end, "EndDateText", {0, 0}, 14, {150, 24}));
    box.EndDateObj = RefOf(Hidden(end));
    return end;
}

void BuildItemBoxProduct(GameObject& root) {
    root.MakeRect().SetSizeDelta({170, kBoxHeight});
    Sized(root, 170, kBoxHeight);
    auto& bg = Fill(root, kBox);
    auto& box = root.AddComponent<ItemBoxProduct>();
    // The root's own fill doubles as the grade background, which SetItemViewer and SetGrade
    // recolour for each item.
    box.ItemBoxBGImage = RefOf(bg);
    auto& top = Fill(Box(root, "TopBgImage", {0, 150}, {170, 30}), Color::FromBytes(60, 80, 120));
    top.SetRaycastTarget(false);
    box.TopBgImage = RefOf(top);
    // The five viewers occupy the same square, one over the other, and start hidden. That works
    // because a fill shows at most one of them.
    auto viewer = [&](const char* name) -> GameObject& { return Hidden(Box(root, name, {0, 40}, {150, 150})); };
    GameObject& item = viewer("ItemBoxObj");
    box.ItemBoxObj = RefOf(item);
    box.ItemBoxImage = RefOf(Picture(item, "ItemBoxImage", {0, 0}, {130, 130}));
    GameObject& collection = viewer("CollectionObj");
    box.CollectionObj = RefOf(collection);
    box.CollectionImage = RefOf(Picture(collection, "CollectionImage", {0, 0}, {120, 120}));
    GameObject& emoticon = viewer("EmoticonObj");
    box.EmoticonObj = RefOf(emoticon);
    box.EmoticonImage = RefOf(Picture(emoticon, "EmoticonImage", {0, 0}, {120, 120}));
    GameObject& shot = viewer("PowerShotObj");
    box.PowerShotObj = RefOf(shot);
    box.PowerShotImage = RefOf(Picture(shot, "PowerShotImage", {0, 10}, {110, 110}));
    // The two icons share one spot. Both start active inside the hidden viewer, and SetItemViewer
    // leaves on the one that fits the row.
    GameObject& shotIcon = Box(shot, "PowerShotIcon", {-50, -55}, {26, 26});
    Fill(shotIcon, Color{1, 0.8f, 0.2f, 1}).SetRaycastTarget(false);
    box.PowerShotIcon = RefOf(shotIcon);
    GameObject& partIcon = Box(shot, "RobotPartIcon", {-50, -55}, {26, 26});
    Fill(partIcon, Color{0.5f, 0.8f, 1, 1}).SetRaycastTarget(false);
    box.RobotPartIcon = RefOf(partIcon);
    box.PowerShotText = RefOf(Label(shot, "PowerShotText", {20, -55}, 20, {100, 28}));
    GameObject& unit = viewer("UnitObj");
    box.UnitObj = RefOf(unit);
    // Pilot and robot pictures overlap as well, so the fill code has to set both whenever it shows
    // this viewer.
    box.RakmoorImage = RefOf(Picture(unit, "RakmoorImage", {0, 0}, {150, 150}));
    box.RobotImage = RefOf(Picture(unit, "RobotImage", {0, 0}, {150, 150}));
    box.NameText = RefOf(Label(root, "NameText", {0, -55}, 18, {160, 26}));
    box.SubNameText = RefOf(Label(root, "SubNameText", {0, -80}, 14, {160, 22}));
    GameObject& grade = Box(root, "GradeObj", {0, 150}, {160, 24});
    box.GradeText = RefOf(Label(grade, "GradeText", {0, 0}, 14, {160, 24}));
    box.GradeObj = RefOf(Hidden(grade));
    GameObject& count = Box(root, "PurchaseCountObj", {0, -102}, {120, 22});
    box.PurchaseCountText = RefOf(Label(count, "PurchaseCountText", {0, 0}, 14, {120, 22}));
    box.PurchaseCountObj = RefOf(Hidden(count));
    // At 122 the time spans 110 to 134, just under the top strip and the grade label, whose lower
    // edges are at 135 and 138.
    CountdownParts(root, box, 122);
    // Has to come after the viewers and labels, so that the clear purchase area covers them.
    BoxParts(root, box, {170, kBoxHeight});
    // Added last so that it dims everything, including the price. It takes no raycasts, so taps
    // still reach the purchase button below: a sold-out item answers with NotForSale, and an owned
    // one can still be bought.
    GameObject& blocked = Box(root, "NoPurchaseButton", {0, 0}, {170, kBoxHeight});
    Fill(blocked, Color{0, 0, 0, 0.55f}).SetRaycastTarget(false);  // sold out or owned: dimmed
    box.NoPurchaseButton = RefOf(Hidden(blocked));
}

void BuildItemBoxPackage(GameObject& root) {
    root.MakeRect().SetSizeDelta({250, kBoxHeight});
    Sized(root, 250, kBoxHeight);
    Fill(root, Color::FromBytes(58, 44, 86));
    auto& box = root.AddComponent<ItemBoxPackage>();
    box.MainImages = RefOf(Picture(root, "MainImages", {0, 40}, {220, 170}));
    box.NameText = RefOf(Label(root, "NameText", {0, -55}, 20, {230, 28}));
    box.SubNameText = RefOf(Label(root, "SubNameText", {0, -78}, 14, {230, 20}));
    GameObject& bottom = Box(root, "BottomObj", {0, -98}, {120, 20});
    box.BuyLimitText = RefOf(Label(bottom, "BuyLimitText", {0, 0}, 14, {120, 22}));
    box.BottomObj = RefOf(Hidden(bottom));
    // The strip is switched through its image and not through its object, matching the SetEnabled
    // calls in ItemBoxPackage.
    auto& endBg = Fill(Box(root, "EndDateBG", {0, 140}, {250, 30}), Color::FromBytes(120, 40, 60));
    endBg.SetRaycastTarget(false);
    endBg.SetEnabled(false);
    box.EndDateBG = RefOf(endBg);
    // Same height as the strip above and added after it, so the time is drawn on top of it.
    CountdownParts(root, box, 140);
    BoxParts(root, box, {250, kBoxHeight});
}

void BuildItemSeasonPackage(GameObject& root) {
    root.MakeRect().SetSizeDelta({220, kBoxHeight});
    Sized(root, 220, kBoxHeight);
    auto& bg = Fill(root, Color::FromBytes(90, 60, 30));
    auto& box = root.AddComponent<ItemSeasonPackage>();
    // This box doesn't use BoxParts: the root itself is the button, and there is no price widget,
    // bonus tag or sale tag.
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&bg);
    box.ShopPurchaseButton = RefOf(button);
    box.ItemGoodsImage = RefOf(Picture(root, "ItemGoodsImage", {0, 50}, {190, 150}));
    box.TitleText = RefOf(Label(root, "TitleText", {0, -50}, 20, {210, 28}));
    box.DescriptionText = RefOf(Label(root, "DescriptionText", {0, -85}, 14, {210, 40}));
    box.ContentsText = RefOf(Label(root, "ContentsText", {0, -125}, 13, {210, 36}));
    // Both tags have the same position and start hidden, so they are meant to be shown one at a
    // time.
    box.Tag1 = RefOf(Tag(root, "Tag1", {-60, 148}, Color::FromBytes(230, 70, 60), Strings::Get("UI_Shop_PassTag1")));
    box.Tag2 = RefOf(Tag(root, "Tag2", {-60, 148}, Color::FromBytes(230, 70, 60), Strings::Get("UI_Shop_PassTag2")));
}

// The ad variant adds a limit label and the free button. SetShopData tests LimitText before it
// writes, so the plain variant can leave that reference empty.
ItemBoxToday& TodayBox(GameObject& parent, const std::string& name, bool ad) {
    GameObject& root = Box(parent, name, {0, 0}, {170, kBoxHeight});
    Sized(root, 170, kBoxHeight);
    Fill(root, ad ? Color::FromBytes(34, 70, 64) : Color::FromBytes(34, 64, 90));
    auto& box = root.AddComponent<ItemBoxToday>();
    box.TodayBoxImage = RefOf(Picture(root, "TodayBoxImage", {0, 40}, {130, 130}));
    box.NameText = RefOf(Label(root, "NameText", {0, -55}, 18, {160, 26}));
    box.CountText = RefOf(Label(root, "CountText", {0, -80}, 16, {160, 22}));
    if (ad) {
        box.LimitText = RefOf(Label(root, "LimitText", {0, 140}, 16, {160, 24}));
        // Same place and size as the price widget (146 by 44 at y -135), which it replaces. It is
        // just a picture without a button of its own; the tap goes to the purchase area over the
        // box.
        GameObject& free = Box(root, "FreeButtonObj", {0, -135}, {146, 44});
        Fill(free, Color::FromBytes(60, 170, 110)).SetRaycastTarget(false);
        Label(free, "Text", {0, 0}, 18, {146, 44}).SetText(Strings::Get("UI_Shop_WatchAd"));
        box.FreeButtonObj = RefOf(Hidden(free));
    }
    BoxParts(root, box, {170, kBoxHeight});
    // Must follow BoxParts to lie on top of the whole box. As in the product box, it lets taps
    // through to the purchase button.
    GameObject& blocked = Box(root, "NoPurchaseButton", {0, 0}, {170, kBoxHeight});
    Fill(blocked, Color{0, 0, 0, 0.55f}).SetRaycastTarget(false);
    Label(blocked, "Text", {0, 0}, 18, {160, 30}).SetText(Strings::Get("UI_Shop_SoldOut"));
    box.NoPurchaseButton = RefOf(Hidden(blocked));
    return box;
}

// A bundle: a row of boxes under a header with its title (and the countdown of the daily ones).
GameObject& Bundle(GameObject& parent, const std::string& name, const std::string& titleKey) {
    // The width is a starting value that the row's fitter replaces. The height of 390 is the box
    // height plus the padding of 50 above and 10 below.
    GameObject& root = Box(parent, name, {0, 0}, {200, kBoxHeight + 60});
    Fill(root, kPanel);
    Row(root, 10, {10, 10, 50, 10});
    GameObject& header = Box(root, "Title", {0, 0}, {300, 30});
    // Without this the title would be laid out as if it were the first box of the row.
    header.AddComponent<engine::LayoutElement>().ignoreLayout = true;
    auto& headerRect = *header.GetRectTransform();
    // Anchored to the top left corner, so the title stays there however wide the bundle grows. It
    // takes 10 to 40 of the 50 units kept free above the boxes.
    headerRect.SetAnchorMin({0, 1});
    headerRect.SetAnchorMax({0, 1});
    headerRect.SetPivot({0, 1});
    headerRect.SetAnchoredPosition({12, -10});
    Label(header, "Text", {0, 0}, 20, {300, 30}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get(titleKey));
    return root;
}

// Serves the daily and the ad bundle through their common countdown base. The timer hangs from the
// top right corner and is outside the layout, so it follows the bundle's right edge.
void DailyTimer(GameObject& bundle, ShopDailyCountdown& c, engine::GameObject*& timerOut) {
    GameObject& timer = Box(bundle, "TimerObj", {0, 0}, {170, 28});
    timer.AddComponent<engine::LayoutElement>().ignoreLayout = true;
    auto& rect = *timer.GetRectTransform();
    rect.SetAnchorMin({1, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({1, 1});
    rect.SetAnchoredPosition({-12, -12});
    Fill(timer, Color{0, 0, 0, 0.4f}).SetRaycastTarget(false);
    c.TimerText = RefOf(Label(timer, "TimerText", {0, 0}, 16, {170, 28}));
    c.TimerObj = RefOf(timer);
    timerOut = &timer;
}

// One set of currency boxes (pay type 1 in diamonds, 2 in gold) under an optional subtitle.
GameObject& CurrencySet(GameObject& parent, const std::string& name, std::vector<engine::Ref<ItemBoxCurrency>>& boxes, int count,
                        bool diamonds, GameObject** subtitle) {
    // The title comes from the diamond flag, and the subtitle is built just when the caller passes
    // a place for it. It starts hidden and lies outside the layout, so showing it doesn't move the
    // boxes.
    GameObject& set = Bundle(parent, name, diamonds ? "UI_Shop_Diamond" : "UI_Shop_Gold");
    if (subtitle != nullptr) {
        GameObject& sub = Box(set, "ItemDiaSubTitle", {0, 0}, {220, 24});
        sub.AddComponent<engine::LayoutElement>().ignoreLayout = true;
        auto& rect = *sub.GetRectTransform();
        rect.SetAnchorMin({1, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetPivot({1, 1});
        rect.SetAnchoredPosition({-12, -14});
        Label(sub, "Text", {0, 0}, 15, {220, 24}).SetText(Strings::Get("UI_Shop_DoubleBonus"));
        *subtitle = &Hidden(sub);
    }
    for (int i = 0; i < count; ++i) {
        GameObject& root = Box(set, "ItemBoxCurrency" + std::to_string(i + 1), {0, 0}, {170, kBoxHeight});
        Sized(root, 170, kBoxHeight);
        Fill(root, kBox);
        auto& box = root.AddComponent<ItemBoxCurrency>();
        box.ItemGoodsImage = RefOf(Picture(root, "ItemGoodsImage", {0, 40}, {130, 130}));
        box.NameText = RefOf(Label(root, "NameText", {0, -55}, 22, {160, 30}));
        box.NameSubText = RefOf(Label(root, "NameSubText", {0, -82}, 16, {160, 22}));
        // Sits practically where BoxParts puts the bonus tag. That is fine because ItemBoxCurrency
        // shows one or the other.
        GameObject& doubled = Box(root, "DoubleBonusTagObj", {45, 148}, {76, 26});
        Fill(doubled, Color::FromBytes(240, 160, 40)).SetRaycastTarget(false);
        Label(doubled, "Text", {0, 0}, 14, {76, 26}).SetText("x2");
        box.DoubleBonusTagObj = RefOf(Hidden(doubled));
        BoxParts(root, box, {170, kBoxHeight});
        // The boxes go into the list in the order they stand on the page, so filling by index goes
        // from left to right.
        boxes.push_back(RefOf(box));
    }
    return set;
}

// A tab body: a horizontal scroll view over a content row.
GameObject& TabBody(GameObject& root, const std::string& name, engine::Ref<engine::ScrollRect>& scrollOut, GameObject*& content) {
    GameObject& view = Box(root, name, {0, -70}, {1260, 470});
    // Clips the row to the view, since the content may be much wider than the 1260 units shown.
    view.AddComponent<engine::RectMask>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    GameObject& row = Box(view, "Content", {0, 0}, {1260, 450});
    auto& rect = *row.GetRectTransform();
    // Anchor and pivot are at the left middle, so the row grows to the right as children are added
    // and its start stays at the view's left edge.
    rect.SetAnchorMin({0, 0.5f});
    rect.SetAnchorMax({0, 0.5f});
    rect.SetPivot({0, 0.5f});
    Row(row, 16, {10, 10, 0, 0});
    scroll.content = RefOf(rect);
    scrollOut = RefOf(scroll);
    // Callers add their sections to this row and not to the returned view. What is added to the
    // view itself doesn't scroll.
    content = &row;
    return view;
}

engine::Toggle& TabToggle(GameObject& parent, const std::string& name, const std::string& key, float x) {
    GameObject& go = Box(parent, name, {x, 0}, {180, 50});
    auto& bg = Fill(go, Color::FromBytes(44, 60, 96));
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&bg);
    auto& on = Fill(Box(go, "On", {0, -22}, {180, 6}), Color::FromBytes(250, 200, 60));
    on.SetRaycastTarget(false);
    // The underline is the graphic that goes with the toggle's on state, so the selected tab needs
    // no extra code to be marked.
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    Label(go, "Text", {0, 2}, 22, {180, 46}).SetText(Strings::Get(key));
    return toggle;
}

// The label is added last. BuildShopScreen finds the filter button's text as its last child, so
// another child added after the label here would break that lookup.
engine::Button& TextButton(GameObject& parent, const std::string& name, const std::string& key, Vector2 at, Vector2 size, Color color) {
    GameObject& go = Box(parent, name, at, size);
    auto& bg = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&bg);
    Label(go, "Text", {0, 0}, 18, size).SetText(Strings::Get(key));
    return button;
}

// Starts 10 wide and grows with the boxes put into it. It is hidden from the start, so an empty
// section takes no room in the row.
GameObject& Section(GameObject& parent, const std::string& name) {
    GameObject& section = Box(parent, name, {0, 0}, {10, kBoxHeight});
    Row(section, 10);
    return Hidden(section);
}

void BuildShopScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(18, 24, 40), Strings::Get("Shop_Title"));
    auto& screen = root.AddComponent<ShopScreen>();

    GameObject& bar = Box(root, "TabBar", {0, 190}, {600, 50});
    auto& group = bar.AddComponent<engine::ToggleGroup>();
    // The toggles stand in the same order as the bodies given to the TabLayout below; keep the two
    // in step when a tab is added or moved.
    TabToggle(bar, "HomeTab", "Shop_Tab_Home", -200);
    TabToggle(bar, "SkinTab", "Shop_Tab_Skin", 0);
    TabToggle(bar, "GoodsTab", "Shop_Tab_Goods", 200);
    engine::Button& free = TextButton(root, "HomeTabFreeButton", "UI_Shop_Free", {-410, 190}, {110, 44}, Color::FromBytes(60, 170, 110));
    free.GetGameObject().SetActive(false);
    screen.HomeTabFreeButton = RefOf(free);
    screen.RefundPolicyButton = RefOf(TextButton(root, "RefundPolicyButton", "UI_Shop_RefundPolicy", {540, 250}, {170, 44},
                                                 Color::FromBytes(60, 70, 100)));
    engine::Text& rule = Label(root, "ShopRule", {0, -330}, 14, {1000, 24});
    rule.SetText(Strings::Get("UI_Shop_Rule"));
    screen.ShopRule = RefOf(Hidden(rule.GetGameObject()));

    // Home.
    GameObject* home = nullptr;
    GameObject& homeBody = TabBody(root, "HomeBody", screen.HomeScrollView, home);
    auto& ensure = homeBody.AddComponent<ScrollRectEnsureVisible>();
    // The view itself is the mask, because it is the area in which a box has to be scrolled into
    // sight.
    ensure.MaskTransform = engine::Ref<engine::RectTransform>(homeBody.GetRectTransform());
    screen.HomeEnsureVisible = RefOf(ensure);
    // From here on the order of creation is the order from left to right on the Home tab.
    screen.PassSection = RefOf(Section(*home, "PassSection"));
    screen.FeaturedPackageSection = RefOf(Section(*home, "FeaturedPackageSection"));
    GameObject& daily = Bundle(*home, "ItemBundleDaily", "UI_Shop_Daily");
    auto& dailyBundle = daily.AddComponent<ItemBundleDaily>();
    engine::GameObject* timer = nullptr;
    DailyTimer(daily, dailyBundle, timer);
    dailyBundle.TodayFreeProductObj = RefOf(TodayBox(daily, "TodayFreeProductObj", false));
    for (int i = 0; i < 2; ++i) {
        GameObject& product = daily.CreateChild("DailyProduct" + std::to_string(i + 1));
        // Calls the builder of the registered prefab directly, so a change to BuildItemBoxProduct
        // shows up in these fixed boxes and in those made from the prefab.
        BuildItemBoxProduct(product);
        if (auto* p = product.GetComponent<ItemBoxProduct>()) dailyBundle.DailyProductObjList.push_back(RefOf(*p));
    }
    engine::Button& refresh = TextButton(daily, "RefreshButton", "UI_Shop_Refresh", {0, 0}, {110, 36}, Color::FromBytes(70, 110, 170));
    refresh.GetGameObject().AddComponent<engine::LayoutElement>().ignoreLayout = true;
    auto& refreshRect = *refresh.GetGameObject().GetRectTransform();
    refreshRect.SetAnchorMin({1, 1});
    refreshRect.SetAnchorMax({1, 1});
    refreshRect.SetPivot({1, 1});
    // The timer takes 12 to 182 units from the right edge, so an offset of 190 puts the button
    // just left of it with a gap of 8.
    refreshRect.SetAnchoredPosition({-190, -8});
    // A dimming cover over the button and its label. It takes no raycasts, so by itself it doesn't
    // block the button.
    GameObject& disabled = Box(refresh.GetGameObject(), "RefreshDisableObj", {0, 0}, {110, 36});
    Fill(disabled, Color{0, 0, 0, 0.6f}).SetRaycastTarget(false);
    dailyBundle.RefreshDisableObj = RefOf(Hidden(disabled));
    dailyBundle.RefreshButton = RefOf(refresh);
    GameObject& dailySale = Box(daily, "SaleTagObj", {0, 0}, {60, 24});
    dailySale.AddComponent<engine::LayoutElement>().ignoreLayout = true;
    dailyBundle.SaleTagObj = RefOf(dailySale);
    screen.ItemBundleDailyObj = RefOf(dailyBundle);

    GameObject& ad = Bundle(*home, "ItemBundleAd", "UI_Shop_Ad");
    auto& adBundle = ad.AddComponent<ItemBundleAd>();
    DailyTimer(ad, adBundle, timer);
    // Three fixed ad boxes; the list order gives each one its place.
    for (int i = 0; i < 3; ++i) adBundle.AdProductObjList.push_back(RefOf(TodayBox(ad, "AdProduct" + std::to_string(i + 1), true)));
    screen.ItemBundleAdObj = RefOf(adBundle);
    // The weekly and monthly bundles are built without boxes, just with their title and row
    // layout.
    screen.ItemBundleWeeklyObj = RefOf(Bundle(*home, "ItemBundleWeekly", "UI_Shop_Weekly").AddComponent<ItemBundleWeekly>());
    screen.ItemBundleMonthlyObj = RefOf(Bundle(*home, "ItemBundleMonthly", "UI_Shop_Monthly").AddComponent<ItemBundleMonthly>());
    screen.FeaturedProductSection = RefOf(Section(*home, "FeaturedProductSection"));
    GameObject* homeSub = nullptr;
    GameObject& homeDia = CurrencySet(*home, "HomeDiaParent", screen.HomeItemBoxCurrencyDiaObjList, 3, true, &homeSub);
    // The diamond sets start hidden here and on the Goods tab, while the gold sets start visible.
    screen.HomeDiaParent = RefOf(Hidden(homeDia));
    // CurrencySet sets the pointer because it was given a place for the subtitle; with a null
    // argument there would be nothing to refer to.
    screen.HomeItemDiaSubTitle = RefOf(*homeSub);
    CurrencySet(*home, "HomeGoldParent", screen.HomeItemBoxCurrencyGoldObjList, 3, false, nullptr);

    // Skin.
    GameObject* skin = nullptr;
    GameObject& skinBody = TabBody(root, "SkinBody", screen.SkinScrollView, skin);
    GameObject& filter = Box(root, "SkinFilterGroup", {440, 190}, {220, 44});
    engine::Button& filterButton = TextButton(filter, "SkinFilterButton", "Shop_Btn_Recommend", {0, 0}, {220, 44}, Color::FromBytes(70, 110, 170));
    screen.SkinFilterButton = RefOf(filterButton);
    // The text button puts its label in as the last child, so the last child's text is the caption
    // to change with the filter.
    screen.SkinFilterButtonText = engine::Ref<engine::Text>(filterButton.GetGameObject().Children().back()->GetComponent<engine::Text>());
    screen.SkinFilterGroup = RefOf(Hidden(filter));
    // The scrolling row itself is the parent, so skin boxes put there are laid out without a
    // section between.
    screen.SkinProductParent = RefOf(*skin);
    // Added to the view and not to the row, so the message stays in the middle, doesn't scroll and
    // takes no place among the skins.
    engine::Text& empty = Label(skinBody, "SkinEmptyText", {0, 0}, 26, {800, 50});
    empty.SetText(Strings::Get("UI_Shop_Skin_Empty"));
    screen.SkinEmptyText = RefOf(Hidden(empty.GetGameObject()));

    // Goods.
    GameObject* goods = nullptr;
    GameObject& goodsBody = TabBody(root, "GoodsBody", screen.GoodsScrollView, goods);
    GameObject& goodsProducts = Section(*goods, "GoodsProductParent");
    screen.GoodsProductParent = RefOf(goodsProducts);
    GameObject* goodsSub = nullptr;
    // Four boxes per currency here against three on the Home tab. The two tabs have separate
    // lists, so both have to be filled.
    GameObject& goodsDia = CurrencySet(*goods, "GoodsDiaParent", screen.ItemBoxCurrencyDiaObjList, 4, true, &goodsSub);
    screen.GoodsDiaParent = RefOf(Hidden(goodsDia));
    screen.GoodsItemDiaSubTitle = RefOf(*goodsSub);
    CurrencySet(*goods, "GoodsGoldParent", screen.ItemBoxCurrencyGoldObjList, 4, false, nullptr);

    auto& tabs = bar.AddComponent<TabLayout>();
    tabs.toggleGroup = RefOf(group);
    // The same order as the toggles: Home, Skin, Goods. This comes at the end because the three
    // bodies must exist first.
    tabs.bodyObjects = {RefOf(homeBody), RefOf(skinBody), RefOf(goodsBody)};
    screen.TabBar = RefOf(tabs);
    // Leaves Home as the one body that is active when the page is first built.
    skinBody.SetActive(false);
    goodsBody.SetActive(false);
}

}  // namespace

void RegisterShopScreen() {
    // Ties each resource path to its builder. The paths are the constants of the classes, so code
    // that loads a box by ResourcePath gets the one built here.
    engine::RegisterPrefab(ItemBoxProduct::ResourcePath, BuildItemBoxProduct);
    engine::RegisterPrefab(ItemBoxPackage::ResourcePath, BuildItemBoxPackage);
    engine::RegisterPrefab(ItemSeasonPackage::ResourcePath, BuildItemSeasonPackage);
    engine::RegisterPrefab(ShopScreen::ResourcePath, BuildShopScreen);
    LobbyPages::RegisterScreen<ShopScreen>();
    // Looks the screen up when it is called, not when it is registered. Without a UI controller or
    // a shop screen the request does nothing.
    LobbyAccountPopups::SetShopRebuild([] {
        UIController* ui = UIController::Instance();
        if (ShopScreen* shop = ui != nullptr ? ui->GetScreen<ShopScreen>() : nullptr) shop->UpdateShopScreen();
    });
    // Fills a function slot, so other code can open the shop on the Goods tab without knowing the
    // screen class. The tab travels in the screen data as a plain integer.
    ShopScreenGoods::OpenOnGoods() = [] {
        auto data = std::make_shared<ShopScreenData>();
        data->EnterCategoryType = static_cast<std::int32_t>(ShopScreen::Category::Goods);
        LobbyPages::OpenScreen(ShopScreen::ResourcePath, data);
    };
}
