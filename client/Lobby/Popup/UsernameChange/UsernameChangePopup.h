#pragma once
// The rename of the account, in two instances of one popup: the input step checks the typed name
// and, when it is acceptable and new, opens a second instance in confirm mode and closes; the
// confirm step checks again and sends the change. A rename costs a name-change ticket or the
// configured number of free diamonds (the server decides which).
#include <string>
#include <string_view>

#include "client/Lobby/SocialPages.h"
#include "client/RakmoorsContentUI/Tooltips.h"
#include "client/System/Filter/Jeml_InputFieldFilter.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"

namespace C2G {
struct ChangeNameRes;
}

class UsernameChangePopup final : public PopupBase, public IUsernameChangePopup {
public:
    static constexpr std::string_view ResourcePath = SocialPopupPaths::UsernameChange;

    engine::Ref<engine::Text> Title, Description;
    engine::Ref<Jeml_InputFieldFilter> InputFieldFilter;
    engine::Ref<engine::GameObject> ConfirmNameFrame;
    engine::Ref<engine::Text> ConfirmUserNameText;
    engine::Ref<engine::GameObject> HasDiamondBox;
    engine::Ref<engine::Text> HasDiamondText, FreeChangeCount;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<engine::Text> ConfirmButtonText;
    engine::Ref<engine::GameObject> ConfirmButtonCostGroup;
    engine::Ref<engine::Text> ConfirmButtonCostText;
    engine::Ref<TooltipCurrency> CurrencyTooltip;

    void OnOpen() override;
    void OnClickConfirmButton();
    void SetUserNameChangeConfirm(const std::string& name) override;
    bool IsConfirm() const { return isConfirm; }
    int Cost() const { return userNameChangeCost; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnChangeNameRes(const C2G::ChangeNameRes& res);
    int userNameChangeCost = 0;
    bool isConfirm = false;
};

void RegisterUsernameChangePopup();
