/*
 * Builds the debug panel's prefab in code and drives the copies opened from it. BuildPopup stores
 * references to the template's controls in the component, and OnCloned swaps them for the copy's
 * own, which OnCreate relies on when it attaches click handlers. OnStart fills in what is read
 * once, while OnUpdate polls the match state and the account id. RegisterDebugHelperPopup ties
 * this together and has to run before the panel can be opened by its path.
 */
#include "client/Lobby/Popup/DebugHelper/DebugHelperPopup.h"

#include <unistd.h>

#include <fmt/format.h>

#include <cstdint>
#include <thread>

#include "client/Game/IngameController.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/System/Managers/AudioOutputHandler.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

// Physical memory is page count times page size, e.g. 2097152 pages of 4096 bytes give 8192. A
// sysconf failure (-1) yields 0.
std::int64_t SystemMemoryMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Widened before multiplying, because the byte count overflows where long has 32 bits.
    return static_cast<std::int64_t>(pages) * size / (1024 * 1024);
}

// HasInstance is tested first, so the playing state is queried only when a controller exists.
bool InMatch() { return IngameController::HasInstance() && IngameController::IsIngamePlaying(); }

void SetInteractable(engine::Button* b, bool on) {
    if (b != nullptr) b->SetInteractable(on);
}

}  // namespace

void DebugHelperPopup::SetToggle(bool isOn, engine::Image* /*image*/, engine::GameObject* checkMark) {
    if (checkMark != nullptr) checkMark->SetActive(isOn);
}

// A reference left out here would still point into the template, so a new field needs a line here
// as well as in BuildPopup.
void DebugHelperPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    DeviceInfoText = map.Remap(DeviceInfoText);
    DunmothText = map.Remap(DunmothText);
    // The loop runs over pointers to the fields, so the remapped reference is written back into
    // each field.
    for (auto* b : {&ShowGameForceExitButton, &ShowOskamirProfilerButton, &ShowCheatPopupButton, &TextStringKeySwitchButton,
                    &ShowDebugConsoleButton, &DunmothButton1, &DunmothButton2, &DunmothButton3, &DunmothButton4, &CloseButton})
        *b = map.Remap(*b);
    for (auto* g : {&ShowOskamirProfilerCheckMark, &ShowDebugConsoleCheckMark, &Case1, &Case2, &Case3, &Case4}) *g = map.Remap(*g);
}

void DebugHelperPopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<DebugHelperPopup> self(this);
    // This class declares its own CloseButton, which hides the one inherited from PopupBase, so
    // its click is wired here.
    if (engine::Button* b = CloseButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Close();
        });
    if (engine::Button* b = ShowCheatPopupButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [] { LobbyPages::OpenPopup(CheatPopupPath); });
    if (engine::Button* b = ShowGameForceExitButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [] { LobbyPages::OpenPopup(GameForceExitPopupPath); });
    // Case1 holds the GameObject rather than the button, so the Button component is looked up
    // first.
    if (engine::GameObject* c = Case1.Get())
        if (engine::Button* b = c->GetComponent<engine::Button>())
            DravoUIExtensions::SetListener(b->onClick, [] { LobbyPages::OpenPopup(CheatCommandPopupPath); });
}

// Runs once, so the check marks show the helper's state at start. hardware_concurrency may report
// 0 when the count is unknown.
void DebugHelperPopup::OnStart() {
    if (engine::Text* t = DeviceInfoText.Get())
        t->SetText(fmt::format("ProcessorCount : {} / MemorySize : {}", std::thread::hardware_concurrency(), SystemMemoryMegabytes()));
    const DebugHelper* helper = DebugHelper::Exists() ? DebugHelper::Instance() : nullptr;
    SetToggle(helper != nullptr && helper->IsOskamirProfilerOn(), nullptr, ShowOskamirProfilerCheckMark.Get());
    SetToggle(helper != nullptr && helper->IsDebugConsoleOn(), nullptr, ShowDebugConsoleCheckMark.Get());
}

// Polled rather than set once, so the buttons follow a match that starts or ends while the panel
// is open. Force exit is enabled exactly when the other two are disabled.
void DebugHelperPopup::OnUpdate() {
    const bool inMatch = InMatch();
    SetInteractable(ShowGameForceExitButton.Get(), inMatch);
    SetInteractable(ShowCheatPopupButton.Get(), !inMatch);
    SetInteractable(TextStringKeySwitchButton.Get(), !inMatch);
    if (engine::Text* t = DunmothText.Get()) {
        SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
        // Without a session or its Basic part the id is empty and only the label text is shown.
        const std::string id = session != nullptr && session->Basic ? session->Basic->DunmothId : std::string();
        t->SetText("Dunmoth Id : " + id);
    }
}

// ---- prefab -------------------------------------------------------------------------------------

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

engine::Button& TextButton(GameObject& parent, const std::string& name, engine::Vector2 at, const std::string& text) {
    GameObject& go = Box(parent, name, at, {240, 50});
    auto& fill = Fill(go, Color::FromBytes(44, 92, 160));
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    Label(go, "Label", {0, 0}, 18, {236, 50}).SetText(text);
    return button;
}

// Centred at x 100 and 24 wide, the mark covers 88 to 112, inside the button's right edge at 120.
// It ignores raycasts so that clicks on it still reach the button.
GameObject& CheckMark(engine::Button& button) {
    GameObject& mark = Box(button.GetGameObject(), "CheckMark", {100, 0}, {24, 24});
    Fill(mark, Color::FromBytes(80, 220, 120)).SetRaycastTarget(false);
    mark.SetActive(false);
    return mark;
}

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {900, 600});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<DebugHelperPopup>();
    Label(panel, "Title", {0, 260}, 30, {600, 44}).SetText("Debug helper");
    popup.DeviceInfoText = RefOf(Label(panel, "DeviceInfoText", {0, 210}, 20, {840, 30}));
    popup.DunmothText = RefOf(Label(panel, "DunmothText", {0, 175}, 20, {840, 30}));
    popup.ShowCheatPopupButton = RefOf(TextButton(panel, "ShowCheatPopupButton", {-280, 110}, "Cheat panel"));
    popup.ShowGameForceExitButton = RefOf(TextButton(panel, "ShowGameForceExitButton", {0, 110}, "Force exit match"));
    popup.TextStringKeySwitchButton = RefOf(TextButton(panel, "TextStringKeySwitchButton", {280, 110}, "Text keys"));
    popup.ShowOskamirProfilerButton = RefOf(TextButton(panel, "ShowOskamirProfilerButton", {-280, 40}, "Profiler"));
    popup.ShowOskamirProfilerCheckMark = RefOf(CheckMark(*popup.ShowOskamirProfilerButton));
    popup.ShowDebugConsoleButton = RefOf(TextButton(panel, "ShowDebugConsoleButton", {0, 40}, "Debug console"));
    popup.ShowDebugConsoleCheckMark = RefOf(CheckMark(*popup.ShowDebugConsoleButton));
    int n = 0;
    for (auto* b : {&popup.DunmothButton1, &popup.DunmothButton2, &popup.DunmothButton3, &popup.DunmothButton4}) {
        // Centres lie 220 apart: n = 1 to 4 gives x = -330, -110, 110 and 330. The default width
        // of 240 would overlap, so each button is narrowed to 200, leaving gaps of 20.
        ++n;
        *b = RefOf(TextButton(panel, fmt::format("DunmothButton{}", n), {-330.0f + 220.0f * (n - 1), -40}, fmt::format("Dunmoth {}", n)));
        (*b)->GetGameObject().GetComponent<engine::RectTransform>()->SetSizeDelta({200, 50});
    }
    n = 0;
    for (auto* c : {&popup.Case1, &popup.Case2, &popup.Case3, &popup.Case4}) {
        ++n;
        // Only the first case has a caption of its own, matching the one handler OnCreate attaches
        // to this row.
        const std::string label = n == 1 ? "Cheat command" : fmt::format("Case {}", n);
        engine::Button& b = TextButton(panel, fmt::format("Case{}", n), {-330.0f + 220.0f * (n - 1), -120}, label);
        b.GetGameObject().GetComponent<engine::RectTransform>()->SetSizeDelta({200, 50});
        *c = RefOf(b.GetGameObject());
    }
    engine::Button& close = TextButton(panel, "CloseButton", {420, 270}, "X");
    // Shrunk from 240 by 50 so that it fits the corner: x runs from 395 to 445, and the panel ends
    // at 450.
    close.GetGameObject().GetComponent<engine::RectTransform>()->SetSizeDelta({50, 50});
    popup.CloseButton = RefOf(close);
}

}  // namespace

void RegisterDebugHelperPopup() {
    engine::RegisterPrefab(DebugHelperPopup::ResourcePath, BuildPopup);
    // DebugHelper gets a plain GameObject and needs no knowledge of this class; null tells it that
    // nothing was opened.
    DebugHelper::DebugPopupOpener() = []() -> engine::GameObject* {
        PopupBase* popup = LobbyPages::OpenPopup(DebugHelperPopup::ResourcePath);
        return popup != nullptr ? &popup->GetGameObject() : nullptr;
    };
}
