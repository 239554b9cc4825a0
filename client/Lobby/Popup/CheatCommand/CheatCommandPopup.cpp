/*
 * Queues typed command lines and sends them to the game server one at a time, showing the outcome
 * as toasts. A press of the confirm button stores the raw line; a routine then parses the front
 * line, sends it and waits frame by frame until the reply callback lowers a shared flag. The queue
 * and the flag are members, which is how the button handler, the routine and the callback work
 * together.
 */
#include "client/Lobby/Popup/CheatCommand/CheatCommandPopup.h"

#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/Popup/Cheat/CheatPopup.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "protocol/C2G/Tools.h"

namespace {

void Toast(const std::string& text) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(text, 2);
}

}  // namespace

void CheatCommandPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    // The copied Ref still points at the prefab's own control. Without the remap, the clone would
    // read and clear the prefab's field.
    InputField = map.Remap(InputField);
    ConfirmButton = map.Remap(ConfirmButton);
}

void CheatCommandPopup::OnCreate() {
    PopupBase::OnCreate();
    // The listener holds a Ref and tests it on each press, so a press after the popup is gone does
    // nothing.
    const engine::Ref<CheatCommandPopup> self(this);
    if (engine::Button* b = ConfirmButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Confirm();
        });
}

void CheatCommandPopup::Confirm() {
    engine::InputField* field = InputField.Get();
    if (field == nullptr) return;
    const std::string line = field->GetText();
    // Emptied before the line is checked, so a rejected line is cleared too.
    field->SetText("");
    if (CheatPopup::Parse(line).first.empty()) return;  // a blank line or one without a name
    QueueCheatList.push_back(line);
    // A running routine tests the queue again after each reply and so finds the new line itself. A
    // second routine would share the wait flag and break the order.
    if (!queueRoutine_.IsRunning()) queueRoutine_ = StartRoutine(QueueCheatCommandProcess(), "QueueCheatCommandProcess");
}

void CheatCommandPopup::Send(const std::string& name, const std::string& args) {
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    if (net == nullptr) return;
    // Raised before the request goes out. If it were raised afterwards, a reply handled at once
    // would lower it too early and the queue would wait for ever.
    IsCheatWait = true;
    C2G::CheatCommandReq req;
    req.cmdName = name;
    req.args = args;
    const engine::Ref<CheatCommandPopup> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::CheatCommandRes>(*net, req, [self, name, args](const C2G::CheatCommandRes& res) {
        // Lowered before the error code is read, so a refused command also lets the next line go.
        if (CheatCommandPopup* p = self.Get()) p->IsCheatWait = false;
        if (res.errorCode != MsgErrorCode::Success)
            Toast(fmt::format("Cheat Error : {} - Command : {} / {}", static_cast<std::int32_t>(res.errorCode), name, args));
    });
}

engine::Routine CheatCommandPopup::QueueCheatCommandProcess() {
    while (!QueueCheatList.empty()) {
        const auto [name, args] = CheatPopup::Parse(QueueCheatList.front());
        Send(name, args);
        while (IsCheatWait) co_await engine::NextFrame{};
        QueueCheatList.pop_front();
    }
    Toast("Success : Cheat Command");
}

// ---- prefab -------------------------------------------------------------------------------------

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // Switched off before the component is added, so the popup is not active while its Refs are
    // unset.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {720, 300});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<CheatCommandPopup>();
    Label(panel, "Title", {0, 110}, 28, {600, 40}).SetText("Cheat command");
    Label(panel, "Hint", {0, 70}, 18, {660, 28}).SetText("name,key=value^key=value");
    GameObject& fieldBox = Box(panel, "InputField", {0, 10}, {640, 56});
    Fill(fieldBox, Color::FromBytes(22, 32, 50));
    auto& field = fieldBox.AddComponent<engine::InputField>();
    popup.InputField = RefOf(field);
    GameObject& confirm = Box(panel, "ConfirmButton", {120, -95}, {200, 60});
    auto& confirmFill = Fill(confirm, Color::FromBytes(242, 178, 40));
    auto& confirmButton = confirm.AddComponent<engine::Button>();
    confirmButton.targetGraphic = engine::Ref<engine::Graphic>(&confirmFill);
    Label(confirm, "Label", {0, 0}, 22, {200, 60}).SetText("Send");
    popup.ConfirmButton = RefOf(confirmButton);
}

}  // namespace

void RegisterCheatCommandPopup() { engine::RegisterPrefab(CheatCommandPopup::ResourcePath, BuildPopup); }
