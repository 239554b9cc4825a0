// The package buy popup's scene: a dim panel holding the shared package widgets (title and
// timer, the reward lines on the left, the package picture, count, detail view, alternate
// points and price button on the right, the currency tooltip and the close button) and the
// always hidden details button.
#include "client/Lobby/Popup/PackageBuyPopup/PackageBuyPopup.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using namespace engine::uibuild;

void BuildPackageBuyPopup(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);  // the creation hook runs once the parts are bound
    engine::GameObject& panel = Box(root, "Panel", {0, 0}, {920, 560});
    Fill(panel, engine::Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<PackageBuyPopup>();
    BuildPackageContent(panel, popup);
    engine::GameObject& details = Box(panel, "DetailsViewButton", {380, -200}, {100, 40});
    popup.DetailsViewButton = RefOf(details.AddComponent<engine::Button>());
    details.SetActive(false);
    root.SetActive(true);
}

}  // namespace

void RegisterPackageBuyPopup() {
    RegisterShopPackageItemList();
    engine::RegisterPrefab(PackageBuyPopup::ResourcePath, BuildPackageBuyPopup);
}
