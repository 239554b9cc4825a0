/*
 * Turns confirmed button presses into command lines on a queue and sends them to the server one by
 * one. Press appends the lines, and a single coroutine parses the front one, sends it and waits on
 * IsCheatWait, which the reply handler clears, before removing it. The account reset is a second
 * coroutine that puts its command on the same queue, waits for the queue to drain, then wipes the
 * stored settings and restarts the application. Button focus is separate state, with a timer that
 * runs down each frame.
 */
#include "client/Lobby/Popup/Cheat/CheatPopup.h"

#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Utilities/UtilitiesSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/UIBuild.h"
#include "protocol/C2G/Tools.h"

namespace {

// Cuts blanks, tabs and line ends from both sides; text made only of those gives an empty string.
// For "  addskin " the first kept index is 2 and the last is 8, so 8 - 2 + 1 = 7 characters
// remain.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

void Toast(const std::string& text) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(text, 2);
}

}  // namespace

// The position is the button's place in the panel, so these cases must stay in step with the
// captions in RegisterCheatPopup. Position 4 falls to the default and yields nothing, as Press
// handles it before asking for lines.
std::vector<std::string> CheatPopup::LinesOf(int position) {
    switch (position) {
        case 0: return {"resetpilotexplevel"};
        case 1: return {"addpilot,pilotid=-1", "addrobot,robotid=-1"};
        case 2: return {"addskin,skinid=-1", "addframe,frameid=-1", "addkillmarker,markerid=-1", "addemoticon,emoticonid=-1",
                        "addprofileicon,profileiconid=-1"};
        case 3: return {"addcurrency,type=1^amount=99999", "addcurrency,type=2^amount=99999", "addcurrency,type=4^amount=99999"};
        case 5: {
            std::vector<std::string> lines{"addpilotexp,pilotid=-1^amount=99999"};
            // Both ends are included, so types 31 to 35 add five lines to the pilot EXP line, six
            // in all.
            for (int type = 31; type <= 35; ++type) lines.push_back(fmt::format("adddunmothcurrency,type={}^amount=99999", type));
            return lines;
        }
        default: return {};
    }
}

// The name is the text before the first comma and the arguments are the text up to the second;
// anything after that is dropped. Several arguments therefore have to be joined by ^, not by a
// comma: "addcurrency,type=1^amount=99999" gives "addcurrency" and "type=1^amount=99999".
std::pair<std::string, std::string> CheatPopup::Parse(const std::string& line) {
    const auto first = line.find(',');
    if (first == std::string::npos) return {Trim(line), ""};
    const auto second = line.find(',', first + 1);
    const std::string args = second == std::string::npos ? line.substr(first + 1) : line.substr(first + 1, second - first - 1);
    return {Trim(line.substr(0, first)), Trim(args)};
}

void CheatPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    // The references held inside the button structs need remapping one by one, otherwise a cloned
    // panel would go on pointing at the objects of its source.
    for (CheatButton& b : CheatButtons) {
        b.GameObject = map.Remap(b.GameObject);
        b.Button = map.Remap(b.Button);
    }
    for (auto* r : {&DescriptionGroup, &LoadingGroup, &LoadingBlock}) *r = map.Remap(*r);
    LoadingGroupText = map.Remap(LoadingGroupText);
    LoadingCancelButton = map.Remap(LoadingCancelButton);
}

// Puts the panel back to its idle look, with no button focused and the countdown hidden, whatever
// state it was in before.
void CheatPopup::OnEnable() {
    ResetButtons();
    if (engine::GameObject* g = LoadingBlock.Get()) g->SetActive(false);
    if (engine::GameObject* g = DescriptionGroup.Get()) g->SetActive(true);
    if (engine::GameObject* g = LoadingGroup.Get()) g->SetActive(false);
}

void CheatPopup::OnStart() {
    const engine::Ref<CheatPopup> self(this);
    for (std::size_t i = 0; i < CheatButtons.size() && i < 6; ++i)
        if (engine::Button* b = CheatButtons[i].Button.Get())
            DravoUIExtensions::SetListener(b->onClick, [self, i] {
                if (CheatPopup* p = self.Get()) p->Press(static_cast<int>(i));
            });
    if (engine::Button* b = LoadingCancelButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (CheatPopup* p = self.Get()) p->CancelReset();
        });
}

void CheatPopup::OnUpdate() {
    // Zero means that no button is focused. At 60 frames a second the 0.75 s window lasts about 45
    // frames, after which the highlight and the pending confirmation go together.
    if (clickButtonTime <= 0) return;
    clickButtonTime -= static_cast<float>(GetEngine().DeltaTime());
    if (clickButtonTime <= 0) ResetButtons();
}

void CheatPopup::Tint(std::size_t position, engine::Color color) {
    engine::GameObject* go = CheatButtons[position].GameObject.Get();
    if (go == nullptr) return;
    // The graphic named "Background" keeps its colour, so the highlight shows on the caption.
    // Renaming that object in the prefab would tint it as well.
    for (engine::Graphic* g : go->GetComponentsInChildren<engine::Graphic>(true))
        if (g->GetGameObject().Name() != "Background") g->SetColor(color);
}

void CheatPopup::FocusButton(std::int32_t index) {
    clickButtonIndex = index;
    clickButtonTime = SecondPressSeconds;
    for (std::size_t i = 0; i < CheatButtons.size(); ++i)
        Tint(i, CheatButtons[i].Index == index ? engine::Color{0.47058824f, 0.8235294f, 1, 1} : engine::Color::White());
}

void CheatPopup::ResetButtons() {
    clickButtonIndex = -1;
    clickButtonTime = 0;
    for (std::size_t i = 0; i < CheatButtons.size(); ++i) Tint(i, engine::Color::White());
}

void CheatPopup::Press(int position) {
    if (position < 0 || position >= static_cast<int>(CheatButtons.size())) return;
    const std::int32_t index = CheatButtons[static_cast<std::size_t>(position)].Index;
    // Pressing another button moves the focus and restarts the window instead of confirming. As
    // confirming queued lines clears the focus, a third quick press on the same button only
    // highlights it again.
    if (index != clickButtonIndex) {
        FocusButton(index);
        return;
    }
    if (position == 4) {
        // Stopping the old countdown first keeps two of them from running side by side, each
        // heading for its own wipe and restart.
        if (resetRoutine_.IsRunning()) StopRoutine(resetRoutine_);
        resetRoutine_ = StartRoutine(ResetLoadingProcess(), "ResetLoadingProcess");
        return;
    }
    for (const std::string& line : LinesOf(position)) QueueCheatList.push_back(line);
    StartQueue();
    ResetButtons();
}

// A button confirmed while the queue runs adds its lines to the running routine's queue.
void CheatPopup::StartQueue() {
    // Only one sender may run, because IsCheatWait and the front of the queue serve a single
    // command at a time.
    if (queueRoutine_.IsRunning() || QueueCheatList.empty()) return;
    queueRoutine_ = StartRoutine(QueueCheatCommandProcess(), "QueueCheatCommandProcess");
}

void CheatPopup::StartChatCommand(const std::string& name, const std::string& detail) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    // Raised before the request goes out, so that a reply handled right away is not overwritten by
    // a late true.
    IsCheatWait = true;
    C2G::CheatCommandReq req;
    req.cmdName = name;
    req.args = detail;
    const engine::Ref<CheatPopup> self(this);
    // The name and arguments are captured by value, since the reply comes after this call has
    // returned. An error reply also clears the flag, so the queue moves on to the next line.
    NetworkManagerExtensions::SendWithBlocking<C2G::CheatCommandRes>(*net, req, [self, name, detail](const C2G::CheatCommandRes& res) {
        if (CheatPopup* p = self.Get()) p->IsCheatWait = false;
        if (res.errorCode != MsgErrorCode::Success)
            Toast(fmt::format("Cheat Error : {} - Command : {} / {}", static_cast<std::int32_t>(res.errorCode), name, detail));
    });
}

engine::Routine CheatPopup::QueueCheatCommandProcess() {
    while (!QueueCheatList.empty()) {
        const auto [name, args] = Parse(QueueCheatList.front());
        StartChatCommand(name, args);
        while (IsCheatWait) co_await engine::NextFrame{};
        // The line leaves the queue only after its reply, so the queue is not empty during the
        // wait. Lines pushed meanwhile go to the back and are found by the next loop test.
        QueueCheatList.pop_front();
    }
    // Shown once each time the queue drains, not once per command.
    Toast("Success : Cheat Command");
}

engine::Routine CheatPopup::ResetLoadingProcess() {
    if (engine::GameObject* g = LoadingBlock.Get()) g->SetActive(true);
    if (engine::GameObject* g = DescriptionGroup.Get()) g->SetActive(false);
    if (engine::GameObject* g = LoadingGroup.Get()) g->SetActive(true);
    // Shows 5 down to 1, each for one second, so about 2.2 s in the text reads "3 seconds left".
    // Nothing is queued until the loop ends, so a cancel during the countdown sends no command.
    for (int left = 5; left >= 1; --left) {
        if (engine::Text* t = LoadingGroupText.Get())
            t->SetText(fmt::format("Reset current account\n{} {} left", left, left == 1 ? "second" : "seconds"));
        co_await engine::WaitForSeconds(1);
    }
    QueueCheatList.push_back("resetemail");
    // If the queue is already running this does nothing, and the reset line waits behind the
    // earlier ones. The loop below then waits for all of them, so the wipe cannot overtake a
    // command still in flight.
    StartQueue();
    while (IsCheatWait || queueRoutine_.IsRunning()) co_await engine::NextFrame{};
    engine::StoredSettings& store = GetEngine().Settings();
    store.DeleteAll();
    // The emptied store is saved before the restart, so that the next launch does not read the old
    // values.
    store.Save();
    co_await engine::NextFrame{};
    Utilities::System::RestartApplication();
}

// Stops the countdown routine only; lines already on the queue are still sent. The three groups
// return to the state that OnEnable sets.
void CheatPopup::CancelReset() {
    if (resetRoutine_.IsRunning()) StopRoutine(resetRoutine_);
    if (engine::GameObject* g = LoadingBlock.Get()) g->SetActive(false);
    if (engine::GameObject* g = LoadingGroup.Get()) g->SetActive(false);
    if (engine::GameObject* g = DescriptionGroup.Get()) g->SetActive(true);
}

void RegisterCheatPopup() {
    using namespace engine::uibuild;
    using engine::Color;
    engine::RegisterPrefab(CheatPopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({1280, 720});
        // The root stays inactive until every reference is filled in and is switched on as the
        // last step, so OnEnable does not meet a half-built panel.
        root.SetActive(false);
        engine::GameObject& panel = Box(root, "Panel", {0, 0}, {720, 460});
        Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
        Label(panel, "Title", {0, 190}, 28, {600, 44}).SetText("Cheat");
        auto& popup = root.AddComponent<CheatPopup>();
        static constexpr const char* kCaptions[] = {"Reset pilot levels", "All pilots and robots", "All cosmetics",
                                                    "Currencies", "Reset account", "Pilot EXP and Dunmoth"};
        for (int i = 0; i < 6; ++i) {
            // Two columns and three rows; i / 2 is meant as integer division. Button 3 lands at x
            // 170 and y 110 - 80 * 1 = 30.
            engine::GameObject& go = Box(panel, "CheatButton" + std::to_string(i), {i % 2 == 0 ? -170.0f : 170.0f, 110.0f - 80.0f * (i / 2)},
                                         {320, 64});
            auto& back = Fill(Box(go, "Background", {0, 0}, {320, 64}), Color::FromBytes(44, 92, 160));
            auto& button = go.AddComponent<engine::Button>();
            button.targetGraphic = engine::Ref<engine::Graphic>(&back);
            Label(go, "Text", {0, 0}, 20, {300, 60}).SetText(kCaptions[i]);
            // Index equals the position here, so the focus set by Index and the lines chosen by
            // position refer to the same button.
            popup.CheatButtons.push_back({i, RefOf(go), RefOf(button)});
        }
        engine::GameObject& description = Box(panel, "DescriptionGroup", {0, -170}, {680, 60});
        Label(description, "Text", {0, 0}, 16, {680, 60}).SetText("Press a button twice to run it");
        popup.DescriptionGroup = RefOf(description);
        engine::GameObject& block = Box(panel, "LoadingBlock", {0, 0}, {720, 460});
        Fill(block, Color{0, 0, 0, 0.6f});
        block.SetActive(false);
        popup.LoadingBlock = RefOf(block);
        engine::GameObject& loading = Box(panel, "LoadingGroup", {0, 0}, {500, 200});
        popup.LoadingGroupText = RefOf(Label(loading, "LoadingGroupText", {0, 30}, 26, {480, 90}));
        engine::GameObject& cancel = Box(loading, "LoadingCancelButton", {0, -60}, {200, 56});
        auto& cancelButton = cancel.AddComponent<engine::Button>();
        cancelButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(cancel, Color::FromBytes(170, 60, 60)));
        Label(cancel, "Text", {0, 0}, 22, {200, 56}).SetText("Cancel");
        popup.LoadingCancelButton = RefOf(cancelButton);
        loading.SetActive(false);
        popup.LoadingGroup = RefOf(loading);
        engine::GameObject& close = Box(panel, "CloseButton", {330, 200}, {50, 50});
        auto& closeButton = close.AddComponent<engine::Button>();
        closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color::FromBytes(90, 96, 110)));
        Label(close, "X", {0, 0}, 24, {50, 50}).SetText("X");
        popup.CloseButton = RefOf(closeButton);
        root.SetActive(true);
    });
}
