/*
 * Confirms and carries out the deletion of one friend. Setup stores the friend's uid, tag and the
 * opener's action; the delete button sends the uid to the server, and the reply handler uses the
 * tag to drop the friend from the account model. The prefab builder at the end creates the widgets
 * and hands their references to the popup, and OnCloned points those references at the widgets of
 * the copy.
 */
#include "client/Lobby/Popup/FriendDelete/FriendDeletePopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "protocol/C2G/Friend.h"

void FriendDeletePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    Profile = map.Remap(Profile);
    Name = map.Remap(Name);
    DeleteButton = map.Remap(DeleteButton);
}

void FriendDeletePopup::OnCreate() {
    PopupBase::OnCreate();
    // The listener holds a Ref and resolves it at click time, so a click that finds the popup gone
    // does nothing.
    const engine::Ref<FriendDeletePopup> self(this);
    if (engine::Button* b = DeleteButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (FriendDeletePopup* p = self.Get()) p->OnClick_Delete();
        });
}

// Must run before the delete button is of use, since uid goes into the request. An absent tag or
// name becomes an empty string, and the object is activated last, once icon and name are filled
// in.
void FriendDeletePopup::Setup(const FriendPlayerInfo& info, std::function<void()> response) {
    userTag = info.PlayerTag ? std::string(*info.PlayerTag) : std::string();
    uid = info.PlayerUID;
    onResponse = std::move(response);
    if (engine::Image* image = Profile.Get()) Extensions::SetProfile(*image, info.ProfileIconMasterID);
    if (engine::Text* t = Name.Get()) t->SetText(info.PlayerName ? std::string(*info.PlayerName) : std::string());
    GetGameObject().SetActive(true);
}

void FriendDeletePopup::OnClick_Delete() {
    NetworkManager* net = NetworkManager::Instance();
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (net == nullptr || session == nullptr) return;
    C2G::DeleteFriendReq req;
    // Without the account's basic data the request still goes out, with 0 as the player's UID.
    req.playerUID = session->Basic ? session->Basic->UID : 0;
    req.friendPlayerUID = uid;
    const engine::Ref<FriendDeletePopup> self(this);
    // Copied out of the popup so that the model can still be updated if the popup no longer exists
    // when the reply comes.
    const std::string tag = userTag;
    NetworkManagerExtensions::SendWithBlocking<C2G::DeleteFriendRes>(*net, req, [self, tag](const C2G::DeleteFriendRes& res) {
        FriendDeletePopup* popup = self.Get();
        if (res.errorCode == MsgErrorCode::Success) {
            // The opener's action runs before the friend leaves the account model, so a list read
            // inside that action still contains the entry.
            if (popup != nullptr && popup->onResponse) popup->onResponse();
            if (SessionData::Exists() && SessionData::Instance()->Friend) SessionData::Instance()->Friend->DeleteFriend(tag);
        }
        if (popup != nullptr) popup->Close();
    });
}

void RegisterFriendDeletePopup() {
    using namespace engine::uibuild;
    engine::RegisterPrefab(FriendDeletePopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({1280, 720});
        // The root stays inactive until the component has all its references, so the popup is not
        // switched on half wired.
        root.SetActive(false);
        engine::GameObject& panel = Box(root, "Panel", {0, 0}, {560, 360});
        Fill(panel, engine::Color{0.12f, 0.14f, 0.2f, 0.97f});
        Label(panel, "Title", {0, 140}, 30, {500, 50}).SetText(Strings::Get("Friend_Delete_Title"));
        auto& profile = Picture(panel, "Profile", {0, 50}, {100, 100});
        profile.SetSprite(FillPicture());
        auto& name = Label(panel, "Name", {0, -30}, 26, {500, 40});
        Label(panel, "Desc", {0, -75}, 20, {500, 36}).SetText(Strings::Get("Friend_Delete_Desc"));
        engine::GameObject& del = Box(panel, "DeleteButton", {0, -135}, {220, 56});
        auto& delButton = del.AddComponent<engine::Button>();
        delButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(del, engine::Color::FromBytes(180, 60, 60)));
        Label(del, "Text", {0, 0}, 22, {220, 56}).SetText(Strings::Get("Friend_Btn_Delete"));
        engine::GameObject& close = Box(panel, "CloseButton", {250, 150}, {50, 50});
        auto& closeButton = close.AddComponent<engine::Button>();
        closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, engine::Color::FromBytes(90, 96, 110)));
        Label(close, "X", {0, 0}, 24, {50, 50}).SetText("X");
        auto& popup = root.AddComponent<FriendDeletePopup>();
        popup.CloseButton = RefOf(closeButton);
        popup.Profile = RefOf(profile);
        popup.Name = RefOf(name);
        popup.DeleteButton = RefOf(delButton);
        root.SetActive(true);
    });
}
