#pragma once
// The confirmation before a friend is deleted: the friend's icon and name, and the delete button,
// which asks the server behind the blocker; a success runs the opener's action and takes the
// friend off the account model's list. Every reply closes the popup.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/Lobby/SocialPages.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"

class FriendDeletePopup final : public PopupBase, public IFriendDeletePopup {
public:
    static constexpr std::string_view ResourcePath = SocialPopupPaths::FriendDelete;

    engine::Ref<engine::Image> Profile;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Button> DeleteButton;

    void Setup(const FriendPlayerInfo& info, std::function<void()> onResponse) override;
    void OnClick_Delete();
    std::int64_t Uid() const { return uid; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::string userTag;
    std::int64_t uid = 0;
    std::function<void()> onResponse;
};

void RegisterFriendDeletePopup();
