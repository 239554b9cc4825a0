// The reveal popup's scene, read top-down: backdrop, the box group (two box pictures and the
// white flash), the result group with its grid; and the grid cell.
#include "client/Lobby/Popup/BoxOpenPopup/BoxOpenPopup.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;



// The root stays inactive while the parts are made and bound, and the last line activates it. A
// new Ref field on the popup needs its assignment before that line, or the creation hook finds it
// empty.
void BuildBoxOpenPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);  // the popup's creation hook runs once its parts are bound
    Fill(root, Color{0.04f, 0.05f, 0.09f, 0.94f});
    GameObject& box = Box(root, "BoxOpenGroup", {0, 0}, {1280, 720});
    auto& sub = Picture(box, "BoxImageSub", {0, -10}, {300, 300});
    sub.SetColor(Color{1, 1, 1, 0.5f});
    auto& main = Picture(box, "BoxImage", {0, 0}, {300, 300});
    GameObject& white = Box(box, "WhiteOut", {0, 0}, {1280, 720});
    // The flash covers the whole 1280x720 area, so it is taken out of pointer hits to keep it from
    // catching taps.
    Fill(white, Color::White()).SetRaycastTarget(false);
    white.SetActive(false);
    // Both groups start hidden. The popup's code turns on the one that the current step needs, so
    // a reveal without a box never shows the box pictures.
    box.SetActive(false);
    GameObject& result = Box(root, "ResultGroup", {0, 0}, {1280, 720});
    Label(result, "Title", {0, 250}, 34, {800, 50}).SetText("REWARDS");
    GameObject& grid = Box(result, "TotalRewardGroup", {0, 20}, {1000, 400});
    auto& layout = grid.AddComponent<engine::GridLayoutGroup>();
    // Matches the root size set in BuildBoxOpenReward. Five cells fill a row: 5 x 180 + 4 x 20 =
    // 980 of the 1000 available.
    layout.cellSize = {180, 220};
    layout.spacing = {20, 20};
    result.SetActive(false);
    auto& popup = root.AddComponent<BoxOpenPopup>();
    // The root already paints its own nearly opaque backdrop.
    popup.UseBackgroundDim = false;
    popup.BoxOpenGroup = RefOf(box);
    popup.BoxImage = RefOf(main);
    popup.BoxImageSub = RefOf(sub);
    popup.WhiteOut = RefOf(white);
    popup.ResultGroup = RefOf(result);
    popup.TotalRewardGroup = RefOf(grid);
    root.SetActive(true);
}

void BuildBoxOpenReward(GameObject& root) {
    root.MakeRect().SetSizeDelta({180, 220});
    // Sits on the root so that one alpha value fades the whole cell, with its pictures, labels and
    // badge.
    auto& group = root.AddComponent<engine::CanvasGroup>();
    Fill(root, Color{0.16f, 0.19f, 0.28f, 1});
    auto& frame = Picture(root, "Frame", {0, 20}, {150, 150});
    auto& thumb = Picture(root, "ItemThumbnailImage", {0, 20}, {130, 130});
    auto& amount = Label(root, "AmountText", {0, -80}, 26, {170, 36});
    // Takes the same rectangle as AmountText, so showing both would print one over the other. The
    // two small icons below share a spot in the same way.
    auto& name = Label(root, "ItemNameText", {0, -80}, 18, {170, 36});
    auto& fresh = Picture(root, "NewItemNotificationImage", {70, 95}, {24, 24});
    fresh.SetColor(Color{1, 0.3f, 0.3f, 1});
    GameObject& shot = Box(root, "PowershotIcon", {-65, -80}, {28, 28});
    Fill(shot, Color{1, 0.8f, 0.2f, 1});
    GameObject& part = Box(root, "RobotPartIcon", {-65, -80}, {28, 28});
    Fill(part, Color{0.5f, 0.8f, 1, 1});
    // Parent of the badge's icon and amount: switching this one object shows or hides the badge as
    // a whole.
    GameObject& exchanged = Box(root, "Exchanged", {0, 85}, {170, 40});
    Fill(exchanged, Color{0.1f, 0.1f, 0.1f, 0.85f});
    auto& exchangedIcon = Picture(exchanged, "ExchangedItemIconImage", {-55, 0}, {34, 34});
    auto& exchangedAmount = Label(exchanged, "ExchangedItemAmountText", {20, 0}, 22, {110, 36});
    exchangedAmount.SetColor(Color{1, 0.85f, 0.3f, 1});
    auto& cell = root.AddComponent<BoxOpenReward>();
    cell.Group = RefOf(group);
    cell.Frame = RefOf(frame);
    cell.ItemThumbnailImage = RefOf(thumb);
    cell.AmountText = RefOf(amount);
    cell.ItemNameText = RefOf(name);
    cell.NewItemNotificationImage = RefOf(fresh);
    cell.PowershotIcon = RefOf(shot);
    cell.RobotPartIcon = RefOf(part);
    cell.Exchanged = RefOf(exchanged);
    cell.ExchangedItemIconImage = RefOf(exchangedIcon);
    cell.ExchangedItemAmountText = RefOf(exchangedAmount);
}

}  // namespace

void RegisterBoxOpenPopup() {
    engine::RegisterPrefab(BoxOpenPopup::ResourcePath, BuildBoxOpenPopup);
    engine::RegisterPrefab(BoxOpenReward::ResourcePath, BuildBoxOpenReward);
}
