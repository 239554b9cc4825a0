#pragma once
// The guard before deleting the account: the player types the customer-service code (the
// publisher kit's player id, 11 digits) on a ten-digit keypad dealt at random on every opening
// and once more after the sixth digit. Only a matching code runs the opener's action; the popup
// closes in every case. There is no delete key: a wrong entry is corrected by reopening.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/FriendlyMatchPopups.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class AccountDeletePopup : public PopupBase, public IAccountDeletePopup {
public:
    static constexpr std::string_view ResourcePath = FriendlyMatchPaths::AccountDeletePopup;
    static constexpr std::size_t CSCODE_LENGTH = 11;

    struct Numpad {
        engine::Ref<engine::Button> Button;
        engine::Ref<engine::Text> ButtonText;
    };

    engine::Ref<engine::Text> InputFieldText;
    engine::Ref<engine::GameObject> Contents;
    engine::Ref<engine::Button> ConfirmButton;

    const std::string& InputText() const { return inputText; }
    // Stores and shows a value of at most 11 characters (padded with "_"); a longer one is ignored.
    void SetInputText(const std::string& value);
    void SetOnMatchCSCodeListener(std::function<void()> listener) override { OnMatchCSCode = std::move(listener); }
    void Shuffle();
    void OnClickConfirmButton();
    void OnOpen() override;

    const std::vector<Numpad>& Numpads() const { return numpads; }
    const std::vector<int>& Numbers() const { return numbers; }
    // How often the keypad was dealt (tests).
    int Deals() const { return deals_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::vector<Numpad> numpads;
    std::vector<int> numbers;
    std::string inputText;
    std::function<void()> OnMatchCSCode;
    int deals_ = 0;
};

void RegisterAccountDeletePopup();
