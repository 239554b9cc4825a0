/*
 * Runs a keypad prompt that compares eleven typed digits with the player id. OnCreate collects the
 * keys and wires confirm; OnOpen then empties the code and calls Shuffle, which labels the keys
 * and gives them their listeners. Each key press goes through SetInputText, so the stored code and
 * the displayed text change together. Confirming compares the stored code, runs the opener's
 * listener or shows a toast, and closes. The builder at the end makes the prefab whose child
 * buttons OnCreate looks for.
 */
#include "client/Lobby/Popup/AccountDelete/AccountDeletePopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

void AccountDeletePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    InputFieldText = map.Remap(InputFieldText);
    Contents = map.Remap(Contents);
    ConfirmButton = map.Remap(ConfirmButton);
}

void AccountDeletePopup::OnCreate() {
    PopupBase::OnCreate();
    numpads.clear();
    // Every button below Contents counts as a key, inactive ones included, so a button with
    // another purpose must be placed outside it.
    if (engine::GameObject* contents = Contents.Get())
        for (engine::Button* button : contents->GetComponentsInChildren<engine::Button>(true))
            numpads.push_back({engine::Ref<engine::Button>(button),
                               engine::Ref<engine::Text>(button->GetGameObject().GetComponentInChildren<engine::Text>(true))});
    if (numpads.size() != 10) rk::Log::Error("[AccountDeletePopup.OnCreate] the keypad has {} keys, not 10", numpads.size());
    // The digits start as 0 to 9 and are only reordered afterwards, so every deal remains a
    // permutation.
    numbers.clear();
    for (int i = 0; i < 10; ++i) numbers.push_back(i);
    // The listener holds a Ref and tests it before use, so a click after the popup is gone does
    // nothing.
    const engine::Ref<AccountDeletePopup> self(this);
    if (engine::Button* b = ConfirmButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClickConfirmButton();
        });
}

void AccountDeletePopup::OnOpen() {
    PopupBase::OnOpen();
    SetInputText("");
    Shuffle();
}

void AccountDeletePopup::SetInputText(const std::string& value) {
    // This check also keeps the subtraction below from wrapping around, since both sizes are
    // unsigned. For "305" the padding is 11 - 3 = 8 underscores.
    if (value.size() > CSCODE_LENGTH) return;
    inputText = value;
    if (engine::Text* t = InputFieldText.Get()) t->SetText(value + std::string(CSCODE_LENGTH - value.size(), '_'));
}

void AccountDeletePopup::Shuffle() {
    ++deals_;
    GenericExtensions::Shuffle(numbers);
    const engine::Ref<AccountDeletePopup> self(this);
    // The loop stops at the shorter list, so a keypad with a wrong number of keys is still dealt
    // without reading past either end.
    for (std::size_t i = 0; i < numpads.size() && i < numbers.size(); ++i) {
        // The digit is captured by value, so label and listener agree until the next deal replaces
        // both.
        const int digit = numbers[i];
        if (engine::Text* t = numpads[i].ButtonText.Get()) t->SetText(std::to_string(digit));
        if (engine::Button* b = numpads[i].Button.Get())
            DravoUIExtensions::SetListener(b->onClick, [self, digit] {
                AccountDeletePopup* p = self.Get();
                if (p == nullptr) return;
                p->SetInputText(p->inputText + std::to_string(digit));
                // Shuffle replaces the listener that is running here, so nothing captured is read
                // after it. A twelfth digit is refused and leaves the size at 11, so it does not
                // cause another deal.
                if (p->inputText.size() == 6) p->Shuffle();
            });
    }
}

void AccountDeletePopup::OnClickConfirmButton() {
    // The customer-service code is the publisher kit's player id (-1 without one never matches).
    const bool matches = inputText.size() == CSCODE_LENGTH && inputText == std::to_string(Prefs::PlayerID());
    if (matches) {
        // With no listener set, a match does nothing but close the popup; no toast appears.
        if (OnMatchCSCode) OnMatchCSCode();
    } else if (PopupManager* popups = PopupManager::Instance()) {
        popups->ShowToast(Strings::Get("DeleteAccount_Popup_Fail_NoCode"), 2);
    }
    Close();
}

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

engine::Button& ButtonOn(GameObject& go, Color color) {
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, color));
    return button;
}

// Panel, title and guide, the typed code, the ten keys (3 x 3 and a last row of one), confirm and
// the close button.
void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // The root stays inactive until its references are assigned, because OnCreate reads Contents
    // and ConfirmButton.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {560, 620});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
    Label(panel, "Title", {0, 270}, 28, {520, 44}).SetText(Strings::Get("DeleteAccount_Popup_Title"));
    Label(panel, "Desc", {0, 225}, 18, {520, 44}).SetText(Strings::Get("DeleteAccount_Popup_Desc"));
    GameObject& field = Box(panel, "InputField", {0, 170}, {420, 56});
    Fill(field, Color::FromBytes(235, 238, 245));
    auto& fieldText = Label(field, "InputFieldText", {0, 0}, 30, {420, 56});
    fieldText.SetColor(Color::FromBytes(30, 36, 50));
    GameObject& contents = Box(panel, "Contents", {0, -30}, {330, 320});
    for (int i = 0; i < 10; ++i) {
        const int row = i / 3, col = i % 3;
        // Columns 0, 1 and 2 lie at -110, 0 and 110. Key 9 has column 0 in row 3 and would land on
        // the left, so it is centred explicitly; its height is 120 - 3 * 80 = -120.
        const float x = i == 9 ? 0.0f : static_cast<float>((col - 1) * 110);
        GameObject& key = Box(contents, "Numpad" + std::to_string(i), {x, 120.0f - static_cast<float>(row) * 80}, {100, 70});
        ButtonOn(key, Color::FromBytes(60, 80, 120));
        // The label stays empty here, since the digit is written by Shuffle. OnCreate finds this
        // text as the button's child.
        Label(key, "Text", {0, 0}, 30, {100, 70});
    }
    GameObject& confirm = Box(panel, "ConfirmButton", {0, -250}, {240, 64});
    auto& confirmButton = ButtonOn(confirm, Color::FromBytes(200, 70, 70));
    Label(confirm, "Label", {0, 0}, 24, {240, 64}).SetText(Strings::Get("Common_Confirm"));
    GameObject& close = Box(panel, "CloseButton", {250, 280}, {50, 50});
    auto& closeButton = ButtonOn(close, Color{0.8f, 0.25f, 0.25f, 1});
    Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
    auto& popup = root.AddComponent<AccountDeletePopup>();
    popup.CloseButton = RefOf(closeButton);
    popup.InputFieldText = RefOf(fieldText);
    popup.Contents = RefOf(contents);
    popup.ConfirmButton = RefOf(confirmButton);
    root.SetActive(true);
}

}  // namespace

void RegisterAccountDeletePopup() { engine::RegisterPrefab(AccountDeletePopup::ResourcePath, BuildPopup); }
