/*
 * Builds the shared parts of lobby pages in code: the full-screen frame with title and back
 * button, the reward widget and the recycled scroll grid. The last two create their child objects
 * first, wire them into a component on the widget's root object and return that component, so the
 * caller only has to feed it. Parts that must not show at first, such as the claimed check and the
 * cell template, are switched off here.
 */
#include "client/Lobby/LobbyPageFrame.h"

#include "client/Lobby/LobbyWidgets.h"
#include "client/OutgameCore/ScreenButtons.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Strings.h"
#include "client/UI/QelvoScroll/QelvoScroll.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/UIBuild.h"

void BuildLobbyPageFrame(engine::GameObject& root, engine::Color background, const std::string& title) {
    using namespace engine::uibuild;
    auto& rect = root.MakeRect();
    // With the anchors on opposite corners of the parent, the size delta is added to the parent's
    // size; zero makes the page match it exactly at any resolution.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    Fill(root, background);
    Label(root, "Title", {0, 250}, 43, {800, 67}).SetText(title);
    engine::GameObject& back = Box(root, "ScreenBackButton", {-560, 250}, {110, 56});
    auto& backFill = Fill(back, engine::Color::FromBytes(44, 92, 160));
    auto& backButton = back.AddComponent<engine::Button>();
    // The button shows its state by tinting its target graphic, here the blue fill behind the
    // label.
    backButton.targetGraphic = engine::Ref<engine::Graphic>(&backFill);
    Label(back, "Label", {0, 0}, 22, {110, 56}).SetText(Strings::Get("Common_Prev"));
    auto& backComponent = back.AddComponent<::ScreenBackButton>();
    backComponent.TransitionType = ScreenTransitionType::TypeA;
    back.AddComponent<BackButtonOverrideHandler>();
}

ItemReward& BuildItemReward(engine::GameObject& parent, const std::string& name, engine::Vector2 at, float size) {
    using namespace engine::uibuild;
    using engine::Color;
    // Every measure is a fraction of `size`, computed in float, so the widget scales as a whole.
    // The default 96 gives inner 80 and picture 64; the thumbnails sit 6 up and reach 46, inside
    // the edge at 48.
    const float inner = size * 5 / 6, picture = size * 2 / 3;
    engine::GameObject& root = Box(parent, name, at, {size, size});
    auto& background = Fill(root, Color::FromBytes(50, 60, 90));
    engine::GameObject& thumbs = Box(root, "Thumbnails", {0, size / 16}, {inner, inner});
    // Each group holds only its picture: the widget tints every image of the shown group, so a
    // transparent placeholder there would turn into a white square.
    for (const char* type : {"Currency", "Pilot", "Robot", "Default"}) {
        engine::GameObject& group = Box(thumbs, type, {0, 0}, {inner, inner});
        auto& thumb = Box(group, "Thumbnail", {0, 0}, {picture, picture}).AddComponent<engine::Image>();
        thumb.SetPreserveAspect(true);
        thumb.SetRaycastTarget(false);
    }
    auto& reward = root.AddComponent<ItemReward>();
    reward.RewardBackground = RefOf(background);
    reward.ItemThumbnailTransform = RefOf(thumbs);
    // The count on a dark strip along the bottom edge, readable over any picture.
    engine::GameObject& strip = Box(root, "CountStrip", {0, -size * 3 / 8}, {size, size / 4});
    // At size 96 the strip is 24 high and centred at -36, so it spans -48 to -24 and ends flush
    // with the bottom edge. The text box is 90 wide, leaving 3 free on either side.
    Fill(strip, Color{0, 0, 0, 0.55f}).SetRaycastTarget(false);
    reward.RewardCountText = RefOf(Label(strip, "Count", {0, 0}, size * 3 / 16, {size * 15 / 16, size / 4}));
    // At size 96 this is a 26 square centred at 30, 30, spanning 17 to 43 and so staying inside
    // the top right corner.
    engine::GameObject& check = Box(root, "Check", {size * 5 / 16, size * 5 / 16}, {size * 13 / 48, size * 13 / 48});
    Fill(check, Color::FromBytes(80, 220, 120)).SetRaycastTarget(false);
    check.SetActive(false);
    reward.Check = RefOf(check);
    // Added last, so it draws over the picture, count and check. At size 96 it is 100 wide and
    // shows 2 beyond each edge; without raycasts it leaves clicks to the background.
    engine::GameObject& layer = Box(root, "ClaimableEffectLayer", {0, 0}, {size * 25 / 24, size * 25 / 24});
    Fill(layer, Color{1, 0.85f, 0.2f, 0.35f}).SetRaycastTarget(false);
    layer.SetActive(false);
    reward.ClaimableEffectLayer = RefOf(layer);
    return reward;
}

QelvoScrollGridViewExt& BuildScrollGridView(engine::GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                                            engine::Color back, engine::Vector2 cellSize, engine::Vector2 spacing, int cellsPerLine,
                                            const std::function<void(engine::GameObject& cell)>& buildCell) {
    engine::GameObject& view = engine::uibuild::Box(parent, name, at, size);
    engine::uibuild::Fill(view, back);
    view.AddComponent<engine::RectMask>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    engine::GameObject& content = view.CreateChild("Content");
    auto& contentRect = content.MakeRect();
    // The content takes the view's width and hangs from its top edge. With the pivot also at the
    // top, a growing height extends downwards and the first line stays in place.
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    scroll.content = engine::uibuild::RefOf(contentRect);
    auto& recycled = view.AddComponent<engine::RecycledScrollView>();
    recycled.cellSize = cellSize;
    recycled.spacing = spacing;
    recycled.cellsPerLine = cellsPerLine;
    recycled.paddingStart = 8;
    recycled.paddingEnd = 8;
    engine::GameObject& templ = engine::uibuild::Box(view, "CellTemplate", {0, 0}, cellSize);
    // Called exactly once, before this function returns, so it may capture the caller's locals by
    // reference. It must not be empty: calling an empty std::function throws. The template sits
    // beside the content, not in it, and is hidden once filled.
    buildCell(templ);
    templ.SetActive(false);
    // The grid goes on last, when the scroll rectangle and the recycled view it shares the object
    // with are already set up.
    auto& grid = view.AddComponent<QelvoScrollGridViewExt>();
    grid.CellTemplate = engine::uibuild::RefOf(templ);
    return grid;
}
