#pragma once
// The own profile's icon choice: every released icon as a toggle cell of one group (unowned ones
// at half brightness with a lock), the tapped icon's name and unlock text, and one of three
// buttons: applied (the icon in use), not owned, or select, which sends the choice behind the
// blocker and closes on success. The account model takes the new icon from the reply. Closing
// returns the cells to the pool. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/Lobby/PopupMenu.h"
#include "client/Lobby/SocialPages.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class ProfileIconSelectPopup final : public PopupBase, public IProfileIconSelectPopup {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ProfileIconSelectPopup";

    engine::Ref<engine::ToggleGroup> IconListGroup;
    engine::Ref<engine::Button> SelectButton, ApplyButton, NotOwnedButton, CloseButton;
    engine::Ref<engine::Text> IconNameText, IconDescText;

    // Lists the icons afresh; the icon in use is on and described.
    void SetProfileIconSelectPopup() override;
    void OnClose() override;

    ProfileIconButton* selectedIcon() const { return selectedIcon_.Get(); }
    const std::vector<engine::Ref<ProfileIconButton>>& Cells() const { return cells_; }
    static engine::Toggle* ToggleOf(ProfileIconButton& cell);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnIconToggled(ProfileIconButton& cell, bool on);
    void ShowButton(engine::Button* shown);
    void Send();

    engine::Ref<ProfileIconButton> selectedIcon_;
    std::vector<engine::Ref<ProfileIconButton>> cells_;
};

// The popup's prefab at its path, and the cell's.
void RegisterProfileIconSelectPopup();
