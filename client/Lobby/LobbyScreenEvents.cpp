// The lobby page's subscriptions: the session events it follows for the whole scene and the
// pushes it follows only while it is the current page.
#include "client/Lobby/LobbyScreen.h"

#include "client/Lobby/LobbyTrophyGauge.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/MailStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/Chat.h"
#include "protocol/C2G/Friend.h"
#include "protocol/C2G/Shop.h"

namespace {
using session_access::Session;
}  // namespace

// Follows the friend, mail, currency and exploration parts of the session, skipping a part that is
// absent. Each token field holds one subscription, so a second call without
// UnsubscribeSessionEvents in between would overwrite the tokens and leave the first handlers with
// no way to be removed. The handlers capture an engine reference rather than the raw pointer and
// test it on each call, so an event that fires after the screen is gone does nothing.
void LobbyScreen::SubscribeSessionEvents() {
    SessionData* session = Session();
    if (session == nullptr) return;
    const engine::Ref<LobbyScreen> self(this);
    if (session->Friend)
        friendRequestToken_ = session->Friend->OnReceivedFriendRequestFromOtherCompleted.Subscribe([self](const FriendPlayerInfo&) {
            if (LobbyScreen* s = self.Get()) s->NotifyUpdatedMenus();
        });
    if (session->Mail)
        mailToken_ = session->Mail->OnUpdate.Subscribe([self] {
            if (LobbyScreen* s = self.Get()) s->NotifyUpdatedMenus();
        });
    // A currency event redraws only the grimoire amount, while friend and mail events rerun the
    // whole set of notice marks.
    if (session->Currency)
        dunmothCurrencyToken_ = session->Currency->OnDunmothCurrencyUpdated.Subscribe([self] {
            if (LobbyScreen* s = self.Get()) s->UpdateGrimoireAmount();
        });
    if (session->Exploration)
        explorationToken_ = session->Exploration->OnChangeExplorationSlotSync.Subscribe([self] {
            if (LobbyScreen* s = self.Get()) s->UpdateExplorationSlot();
        });
}

// Mirrors SubscribeSessionEvents part by part. A part added there needs its line here too, with
// the same token field, or its handler outlives the call.
void LobbyScreen::UnsubscribeSessionEvents() {
    SessionData* session = Session();
    if (session == nullptr) return;
    if (session->Friend) session->Friend->OnReceivedFriendRequestFromOtherCompleted.Unsubscribe(friendRequestToken_);
    if (session->Mail) session->Mail->OnUpdate.Unsubscribe(mailToken_);
    if (session->Currency) session->Currency->OnDunmothCurrencyUpdated.Unsubscribe(dunmothCurrencyToken_);
    if (session->Exploration) session->Exploration->OnChangeExplorationSlotSync.Unsubscribe(explorationToken_);
}

// Starts the pushes that belong to the current page. It may be called while already attached,
// because it first drops the earlier subscriptions and so keeps one handler per message instead of
// letting them pile up.
void LobbyScreen::AttachDispatcherResponses() {
    enterLog_.emplace_back("AttachDispatcherResponses");
    if (attached_) DetachDispatcherResponses();
    // Set after the detach above, because DetachDispatcherResponses clears the flag.
    attached_ = true;
    if (NetworkManager::Exists()) {
        NetworkManager& net = *NetworkManager::Instance();
        // These handlers are registered as object plus member function, with no token.
        // DetachDispatcherResponses must name the same message type and the same member to remove
        // each one.
        net.Subscribe<C2G::ChangePilotInfoSig>(this, &LobbyScreen::OnChangePilotInfoSig);
        net.Subscribe<C2G::ChangeRobotSig>(this, &LobbyScreen::OnChangeRobotSig);
        net.Subscribe<C2G::ChangeSkinSig>(this, &LobbyScreen::OnChangeSkinSig);
        net.Subscribe<C2G::ChangeFrameSig>(this, &LobbyScreen::OnChangeFrameSig);
        net.Subscribe<C2G::ChangeKillMarkerSig>(this, &LobbyScreen::OnChangeKillMarkerSig);
        net.Subscribe<C2G::ChangeEmoticonSig>(this, &LobbyScreen::OnChangeEmoticonSig);
        net.Subscribe<C2G::ChatFriendSig>(this, &LobbyScreen::OnChatFriendSig);
        net.Subscribe<C2G::ChatTeamSig>(this, &LobbyScreen::OnChatTeamSig);
        net.Subscribe<C2G::GetFriendRequestListRes>(this, &LobbyScreen::OnGetFriendRequestListRes);
        net.Subscribe<C2G::RefreshDailyShopSig>(this, &LobbyScreen::OnRefreshDailyShopSig);
    }
    // The session part is separate from the network part, so a missing NetworkManager still leaves
    // the NFT and rank events connected, and the other way round.
    if (SessionData* session = Session()) {
        const engine::Ref<LobbyScreen> self(this);
        if (session->Pilot)
            nftToken_ = session->Pilot->OnSyncNftInfoComplete.Subscribe([self] {
                if (LobbyScreen* s = self.Get()) s->UpdateModelRenderers();
            });
        if (session->RankGame)
            rankToken_ = session->RankGame->OnMyRankUpdated.Subscribe([self] {
                if (LobbyScreen* s = self.Get()) s->UpdateRankReward();
            });
    }
}

// Undoes AttachDispatcherResponses and checks each manager again, since either may have gone since
// the attach. The message list must stay in step with the one there.
void LobbyScreen::DetachDispatcherResponses() {
    attached_ = false;
    if (NetworkManager::Exists()) {
        NetworkManager& net = *NetworkManager::Instance();
        net.Unsubscribe<C2G::ChangePilotInfoSig>(this, &LobbyScreen::OnChangePilotInfoSig);
        net.Unsubscribe<C2G::ChangeRobotSig>(this, &LobbyScreen::OnChangeRobotSig);
        net.Unsubscribe<C2G::ChangeSkinSig>(this, &LobbyScreen::OnChangeSkinSig);
        net.Unsubscribe<C2G::ChangeFrameSig>(this, &LobbyScreen::OnChangeFrameSig);
        net.Unsubscribe<C2G::ChangeKillMarkerSig>(this, &LobbyScreen::OnChangeKillMarkerSig);
        net.Unsubscribe<C2G::ChangeEmoticonSig>(this, &LobbyScreen::OnChangeEmoticonSig);
        net.Unsubscribe<C2G::ChatFriendSig>(this, &LobbyScreen::OnChatFriendSig);
        net.Unsubscribe<C2G::ChatTeamSig>(this, &LobbyScreen::OnChatTeamSig);
        net.Unsubscribe<C2G::GetFriendRequestListRes>(this, &LobbyScreen::OnGetFriendRequestListRes);
        net.Unsubscribe<C2G::RefreshDailyShopSig>(this, &LobbyScreen::OnRefreshDailyShopSig);
    }
    if (SessionData* session = Session()) {
        if (session->Pilot) session->Pilot->OnSyncNftInfoComplete.Unsubscribe(nftToken_);
        if (session->RankGame) session->RankGame->OnMyRankUpdated.Unsubscribe(rankToken_);
    }
}

// Pilot changes touch two displays: the trophy gauge is redrawn first, then the pilot's new and
// new-skin marks.
void LobbyScreen::OnChangePilotInfoSig(const C2G::ChangePilotInfoSig&) {
    UpdateTrophyButtonGauge();
    NotifyPilotDataUpdate();
}
void LobbyScreen::OnChangeRobotSig(const C2G::ChangeRobotSig&) { NotifyRobotDataUpdate(); }
// Both units are refreshed because the handler does not look at whose skin changed, and each of
// the two calls updates its own new-skin mark.
void LobbyScreen::OnChangeSkinSig(const C2G::ChangeSkinSig&) {
    NotifyPilotDataUpdate();
    NotifyRobotDataUpdate();
}
// Frames, kill markers and emoticons share the one collection mark, so their three handlers end in
// the same call.
void LobbyScreen::OnChangeFrameSig(const C2G::ChangeFrameSig&) { NotifyCollectionDataUpdate(); }
void LobbyScreen::OnChangeKillMarkerSig(const C2G::ChangeKillMarkerSig&) { NotifyCollectionDataUpdate(); }
void LobbyScreen::OnChangeEmoticonSig(const C2G::ChangeEmoticonSig&) { NotifyCollectionDataUpdate(); }
void LobbyScreen::OnChatFriendSig(const C2G::ChatFriendSig&) { NotifyChatDataUpdate(); }
void LobbyScreen::OnChatTeamSig(const C2G::ChatTeamSig&) { NotifyChatDataUpdate(); }
// The answer is not read here. The refresh looks at the session's received requests through
// NotifySlideMenuUpdate, which skips the friend mark while the slide menu is open.
void LobbyScreen::OnGetFriendRequestListRes(const C2G::GetFriendRequestListRes&) { NotifyUpdatedMenus(); }
void LobbyScreen::OnRefreshDailyShopSig(const C2G::RefreshDailyShopSig&) { NotifyShopDataUpdate(); }
