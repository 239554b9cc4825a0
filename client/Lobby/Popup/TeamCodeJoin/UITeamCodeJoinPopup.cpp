/*
 * Turns typed text into a party code, hands it to the session's team data and closes. OnCreate
 * wires the confirm button, and one press then reads, normalises, sends, clears and closes in that
 * order. The popup does not wait for an answer, so it closes whatever the outcome of the request.
 * The prefab is built in code at the end.
 */
#include "client/Lobby/Popup/TeamCodeJoin/UITeamCodeJoinPopup.h"

#include <algorithm>
#include <cctype>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Strings.h"
#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

std::string UITeamCodeJoinPopup::Normalise(const std::string& typed) {
    // For "###" or empty text the search finds nothing and returns npos; capping it at the length
    // makes substr give an empty string instead of throwing. A "#" further in is kept: "##x#y"
    // becomes "X#Y".
    std::string code = typed.substr(std::min(typed.find_first_not_of('#'), typed.size()));
    // The character is taken as unsigned because toupper is undefined for negative values, which a
    // signed char holds for bytes above 127.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
}

void UITeamCodeJoinPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    inputField = map.Remap(inputField);
    ConfirmButton = map.Remap(ConfirmButton);
}

void UITeamCodeJoinPopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<UITeamCodeJoinPopup> self(this);
    if (engine::Button* b = ConfirmButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClickedConfirm();
        });
}

void UITeamCodeJoinPopup::OnClickedConfirm() {
    engine::InputField* field = inputField.Get();
    // A missing field reads as empty text. The code is a copy, so clearing the field below does
    // not affect it.
    const std::string code = Normalise(field != nullptr ? field->GetText() : std::string());
    SessionData* s = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (s != nullptr && s->Team) s->Team->SendJoinRequest(code);
    // Cleared so that the old code is not waiting in the field if this popup is shown again.
    if (field != nullptr) field->SetText("");
    Close();
}

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

// Panel, title, the code field, confirm and the close button.
void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // Inactive until the field, the buttons and the popup's references are all in place.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {520, 280});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
    Label(panel, "Title", {0, 95}, 26, {480, 44}).SetText(Strings::Get("Team_JoinByCode"));
    GameObject& fieldGo = Box(panel, "InputField", {0, 20}, {360, 56});
    Fill(fieldGo, Color::FromBytes(235, 238, 245));
    auto& field = fieldGo.AddComponent<engine::InputField>();
    auto& text = Label(fieldGo, "Text", {0, 0}, 24, {340, 56});
    text.SetColor(Color::FromBytes(30, 36, 50));
    field.textComponent = RefOf(text);
    GameObject& confirm = Box(panel, "ConfirmButton", {0, -80}, {200, 56});
    auto& confirmButton = confirm.AddComponent<engine::Button>();
    confirmButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(confirm, Color::FromBytes(242, 178, 40)));
    Label(confirm, "Label", {0, 0}, 22, {200, 56}).SetText(Strings::Get("Team_Join"));
    GameObject& close = Box(panel, "CloseButton", {235, 115}, {44, 44});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 22, {44, 44}).SetText("X");
    auto& popup = root.AddComponent<UITeamCodeJoinPopup>();
    popup.CloseButton = RefOf(closeButton);
    popup.inputField = RefOf(field);
    popup.ConfirmButton = RefOf(confirmButton);
    root.SetActive(true);
}

}  // namespace

void RegisterTeamCodeJoinPopup() { engine::RegisterPrefab(UITeamCodeJoinPopup::ResourcePath, BuildPopup); }
