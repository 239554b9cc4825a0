#pragma once
// Asks to join a party by its code: every leading "#" removed, upper-cased; the party data sends
// the request and toasts the outcome.
#include <string>
#include <string_view>

#include "client/Lobby/TeamPopups.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"

class UITeamCodeJoinPopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = TeamPopupPaths::CodeJoin;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Button> ConfirmButton;

    void OnClickedConfirm();
    // The code as it is sent: leading "#" removed, upper case.
    static std::string Normalise(const std::string& typed);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

void RegisterTeamCodeJoinPopup();
