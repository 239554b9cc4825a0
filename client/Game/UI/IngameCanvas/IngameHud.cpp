#include "client/Game/UI/IngameCanvas/IngameHud.h"

#include "client/Game/UI/AimingGuides/CircularFillingRange.h"
#include "client/Game/UI/IngameCanvas/IngameResultPanel.h"
#ifdef RK_DEVELOPER_TOOLS
#include "client/Game/UI/IngameCanvas/GameForceExitPopup.h"
#endif
#include "client/Game/UI/IngameCanvas/IngameUIController.h"
#include "client/Game/UI/IngameCanvas/VoiceControllerService.h"
#include "client/Game/UI/IngameCanvas.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"

namespace {

engine::Ref<engine::CanvasGroup> GroupOf(engine::GameObject& root, const char* name) {
    engine::GameObject* object = root.Find(name);
    return engine::Ref<engine::CanvasGroup>(object ? object->GetComponent<engine::CanvasGroup>() : nullptr);
}

void AddController(engine::GameObject& root) {
    IngameUIController& controller = root.AddComponent<IngameUIController>();
    controller.GameProgressPanel = GroupOf(root, ingamecanvas::ProgressGroupName);
    controller.InputGroup = GroupOf(root, ingamecanvas::InputGroupName);
    controller.InfoAndAlertGroup = GroupOf(root, ingamecanvas::InfoAndAlertGroupName);
    controller.MiniMap = GroupOf(root, ingamecanvas::MiniMapGroupName);
    controller.ExperiencePanel = GroupOf(root, ingamecanvas::ExperienceGroupName);
    controller.HalfLeft = engine::Ref<engine::GameObject>(root.Find(ingamecanvas::HalfLeftBannerName));
    controller.ShowDown = engine::Ref<engine::GameObject>(root.Find(ingamecanvas::ShowDownBannerName));
    controller.RoundFinish = engine::Ref<engine::GameObject>(root.Find(ingamecanvas::RoundFinishBannerName));
}

}  // namespace

void RegisterIngameHud() {
    RegisterAimingGuides();
    ingamecanvas::AddCanvasPart("VoiceController", [](engine::GameObject& root) { root.AddComponent<VoiceControllerService>(); });
    ingamecanvas::AddCanvasPart("IngameUIController", AddController);
    ingamecanvas::AddCanvasPart("IngameResultPanel", [](engine::GameObject& root) { root.AddComponent<IngameResultPanel>(); });
#ifdef RK_DEVELOPER_TOOLS
    RegisterGameForceExitPopup();
#endif
}
