/*
 * Asks whether to leave a friendly match room and sends the leave request on yes. OnStart binds
 * the two buttons: no closes at once, while yes goes through OnClickButtonYes and closes when the
 * server's answer arrives. A refusal also closes the popup and is reported by a toast.
 */
#include "client/Lobby/Popup/Exit/ExitPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "protocol/C2G/FriendlyRoom.h"
#include "sim/enums/EnumTraits.h"

// Gives the clone its own buttons; OnStart binds through these refs, so without the remap the taps
// would be bound on the prefab's buttons.
void ExitPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    YesButton = map.Remap(YesButton);
    NoButton = map.Remap(NoButton);
}

void ExitPopup::OnStart() {
    // Both listeners share this ref and test it on each tap, so a tap that outlives the popup does
    // nothing.
    const engine::Ref<ExitPopup> self(this);
    if (engine::Button* b = YesButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClickButtonYes();
        });
    if (engine::Button* b = NoButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Close();
        });
}

void ExitPopup::OnClickButtonYes() {
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    // Without a network manager nothing is sent and the popup stays open.
    if (net == nullptr) return;
    const engine::Ref<ExitPopup> self(this);
    // The answer arrives later, when the popup may already have been closed, so the callback
    // captures a ref and not the bare this pointer.
    NetworkManagerExtensions::SendWithBlocking<C2G::LeaveRoomRes>(*net, C2G::LeaveRoomReq{}, [self](const C2G::LeaveRoomRes& res) {
        // Closing comes before the error check, so it happens for every answer. The toast
        // therefore goes through the popup manager and does not depend on this popup still being
        // there.
        if (self) self->Close();
        if (res.errorCode == MsgErrorCode::Success) return;
        if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("System_FriendlyMatch_Fail_Exit"), 2);
        rk::Log::Debug("[LeaveRoomRes] Unable to Leave: ErrorCode == {}", rk::EnumToString(res.errorCode));
    });
}

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

// The fill is both the button's background and its target graphic, so the visible box is what
// reacts to the button's state.
engine::Button& ButtonOn(GameObject& go, Color color) {
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, color));
    return button;
}

// Panel, question, yes and no.
void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // Kept inactive until both button refs are set, so the popup cannot start with empty refs, in
    // which case OnStart would bind nothing.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {520, 260});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
    Label(panel, "Title", {0, 80}, 26, {480, 44}).SetText(Strings::Get("FriendlyMatch_Exit_Title"));
    Label(panel, "Desc", {0, 20}, 20, {480, 60}).SetText(Strings::Get("FriendlyMatch_Exit_Desc"));
    GameObject& yes = Box(panel, "YesButton", {110, -70}, {180, 60});
    auto& yesButton = ButtonOn(yes, Color::FromBytes(200, 70, 70));
    Label(yes, "Label", {0, 0}, 22, {180, 60}).SetText(Strings::Get("FriendlyMatch_Exit_Yes"));
    GameObject& no = Box(panel, "NoButton", {-110, -70}, {180, 60});
    auto& noButton = ButtonOn(no, Color::FromBytes(90, 96, 108));
    Label(no, "Label", {0, 0}, 22, {180, 60}).SetText(Strings::Get("FriendlyMatch_Exit_No"));
    auto& popup = root.AddComponent<ExitPopup>();
    popup.YesButton = RefOf(yesButton);
    popup.NoButton = RefOf(noButton);
    root.SetActive(true);
}

}  // namespace

// Has to run before the popup is first opened by its resource path, since this ties the path to
// its builder.
void RegisterExitPopup() { engine::RegisterPrefab(ExitPopup::ResourcePath, BuildPopup); }
