/*
 * Fills two event pages from a schedule row: one for inviting others through a share button, and
 * one for claiming a reward tied to NFT ownership. The first shows invitation counts from
 * PelkManager and reward items named by config keys. The second sends a claim to the server, and
 * the reply handler plays the reward or shows a toast without touching the page. The claim button
 * instead follows the session's set of rewarded event ids, whose updates the page hears only while
 * enabled. SetEventNftPage has to run before enabling, since OnEnable does nothing without the
 * row.
 */
#include "client/Lobby/Screen/Event/EventPromotionPages.h"

#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/User/AccountPopups.h"
#include "client/User/BasicStructure.h"
#include "client/User/ItemStructure.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "sim/enums/EnumTraits.h"
#include "tables/ConfigTable.h"
#include "tables/RewardTables.h"
#include "tables/Tables.h"

// ---- EventUAPage -------------------------------------------------------------------------------

void EventUAPage::OnCloned(const engine::CloneMap& map) {
    TitleText = map.Remap(TitleText);
    DescriptionText = map.Remap(DescriptionText);
    ShareButton = map.Remap(ShareButton);
    // The groups are held by value in the page, so their Refs are remapped here one by one.
    for (ShareRewardGroup& g : ShareRewards) {
        g.Title = map.Remap(g.Title);
        g.Reward = map.Remap(g.Reward);
        g.Count = map.Remap(g.Count);
        g.ItemRewardButton = map.Remap(g.ItemRewardButton);
    }
}

void EventUAPage::OnStart() {
    if (engine::Button* b = ShareButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self = engine::Ref<EventUAPage>(this)] {
            if (EventUAPage* p = self.Get()) p->OnClick_ShareButton();
        });
}

void EventUAPage::SetData(const EventScheduleTableRow& row) {
    if (engine::Text* t = TitleText.Get()) t->SetText(Strings::Get(row.Name));
    if (engine::Text* t = DescriptionText.Get()) t->SetText(Strings::Get(row.Desc));
    // Stays empty when PelkManager is absent. A group without a count then shows a dash, which
    // keeps an unknown count apart from a real 0; a list shorter than the groups does the same for
    // the rest.
    std::optional<std::vector<int>> counts;
    if (PelkManager* pelk = PelkManager::Exists() ? PelkManager::Instance() : nullptr) counts = pelk->GetAppInvitationCountData();
    const auto& config = Tables::Config();
    for (std::size_t i = 0; i < ShareRewards.size(); ++i) {
        ShareRewardGroup& group = ShareRewards[i];
        // Text and config keys count from 1 while the arrays count from 0. The first group reads
        // Event_UI_InviteEvent_Condition1 and InviteEvent_Reward_1, but takes its count from
        // position 0.
        const std::size_t n = i + 1;
        if (engine::Text* t = group.Title.Get()) t->SetText(Strings::Get("Event_UI_InviteEvent_Condition" + std::to_string(n)));
        const std::string key = "InviteEvent_Reward_" + std::to_string(n);
        // Item id 0 stands in when the config table is not there, and it is also the default
        // passed for the key.
        const std::int32_t item = config ? ConfigTableExtension::GetIntValue(*config, key, 0) : 0;
        if (ItemReward* reward = group.Reward.Get()) reward->SetData(item, 1);
        if (engine::Text* t = group.Count.Get()) t->SetText(counts && i < counts->size() ? std::to_string((*counts)[i]) : "-");
        if (engine::Button* b = group.ItemRewardButton.Get())
            DravoUIExtensions::SetListener(b->onClick, [self = engine::Ref<EventUAPage>(this), i] {
                if (EventUAPage* p = self.Get()) p->OnClick_ItemRewardButton(i);
            });
    }
}

void EventUAPage::OnClick_ShareButton() {
    if (PelkManager* pelk = PelkManager::Exists() ? PelkManager::Instance() : nullptr) pelk->ShowUAShare();
}

void EventUAPage::OnClick_ItemRewardButton(std::size_t index) {
    if (index < ShareRewards.size()) EventPage::ShowRewardPopup(ShareRewards[index].Reward.Get());
}

// ---- EventNFTPage ------------------------------------------------------------------------------

void EventNFTPage::OnCloned(const engine::CloneMap& map) {
    EventBackground = map.Remap(EventBackground);
    RewardThumbnail = map.Remap(RewardThumbnail);
    RewardIcon = map.Remap(RewardIcon);
    EventTitleText = map.Remap(EventTitleText);
    EventDescText = map.Remap(EventDescText);
    RewardAmount = map.Remap(RewardAmount);
    ReceiveRewardBtn = map.Remap(ReceiveRewardBtn);
    DunmothConnectBtn = map.Remap(DunmothConnectBtn);
    AlreadyReceived = map.Remap(AlreadyReceived);
}

void EventNFTPage::OnCreate() {
    if (engine::Button* b = ReceiveRewardBtn.Get())
        DravoUIExtensions::SetListener(b->onClick, [self = engine::Ref<EventNFTPage>(this)] {
            if (EventNFTPage* p = self.Get()) p->OnClickReceiveRewardButton();
        });
}

void EventNFTPage::OnEnable() {
    if (!eventScheduleData) return;
    // Dropping the earlier link first keeps a single subscription however often the page is
    // enabled.
    rewardedLink_.Unsubscribe();
    if (SessionData::EventStructure* events = EventPage::Events())
        rewardedLink_ = events->OnNFTOwnershipEventIdUpdated.SubscribeLinked([self = engine::Ref<EventNFTPage>(this)] {
            if (EventNFTPage* p = self.Get()) p->RefreshReceiveButtonState();
        });
    EventPage::MarkSeen(eventScheduleData->Id);
}

void EventNFTPage::OnDisable() { rewardedLink_.Unsubscribe(); }

void EventNFTPage::SetEventNftPage(const EventScheduleTableRow& row) {
    eventScheduleData = row;
    EventPage::SetPicture(EventBackground.Get(), std::string(row.Background));
    if (engine::Text* t = EventTitleText.Get()) t->SetText(Strings::Get(row.Name));
    if (engine::Text* t = EventDescText.Get()) t->SetText(Strings::Get(row.Desc));
    const auto& groups = Tables::RewardGroup();
    const auto* rows = groups ? groups->GetByID(row.EventMissionMetaFinalReward) : nullptr;
    // The background, title and description are already set at this point. Without reward rows the
    // reward widgets and the button state are left as they were.
    if (rows == nullptr || rows->empty()) {
        rk::Log::Warning("[EventNFTPage.SetEventNftPage] no reward group {} for event {}", row.EventMissionMetaFinalReward, row.Id);
        return;
    }
    // The first row's CountMax is both the amount shown and the amount the display data is built
    // for.
    const std::int32_t amount = rows->front()->CountMax;
    std::shared_ptr<const Utilities::Item::ItemUIDisplayData> shown;
    // A reward that cannot be built is logged and leaves shown null. The sprites are then skipped,
    // while the amount and the button state are still updated.
    try {
        shown = Utilities::Item::ItemUIDisplayData::Get(row.EventMissionMetaFinalReward, amount);
    } catch (const std::exception& e) {
        rk::Log::Error("[EventNFTPage.SetEventNftPage] reward {} cannot be shown: {}", row.EventMissionMetaFinalReward, e.what());
    }
    AtlasManager* atlases = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
    if (shown && atlases != nullptr) {
        if (engine::Image* image = RewardThumbnail.Get())
            image->SetSprite(atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, shown->ThumbnailPath, false));
        if (engine::Image* image = RewardIcon.Get()) image->SetSprite(atlases->GetSpriteFromRewardType(shown->RewardType, shown->IconPath, false));
    }
    if (engine::Text* t = RewardAmount.Get()) t->SetText(std::to_string(amount));
    RefreshReceiveButtonState();
}

// Shows either the claim button or the received mark, not both. Without an event structure the
// event counts as not yet rewarded, so the button is shown.
void EventNFTPage::RefreshReceiveButtonState() {
    if (!eventScheduleData) return;
    SessionData::EventStructure* events = EventPage::Events();
    const bool rewarded = events != nullptr && events->AlreadyRewardedNFTOwnershipEventIds.count(eventScheduleData->Id) > 0;
    if (rewarded) rk::Log::Info("[EventType.NftOwnership] Already Rewarded:: {0}", eventScheduleData->Id);
    if (engine::Button* b = ReceiveRewardBtn.Get()) b->GetGameObject().SetActive(!rewarded);
    if (engine::GameObject* go = AlreadyReceived.Get()) go->SetActive(rewarded);
}

void EventNFTPage::OnClickReceiveRewardButton() {
    if (!eventScheduleData) return;
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // A claim needs a linked DunmothId. Without a session, its basic data or that id, the player
    // gets a toast and nothing is sent.
    if (session == nullptr || !session->Basic || session->Basic->DunmothId.empty()) {
        AccountPopups().ShowToast(Strings::Get("Dunmoth_Toast_ConnectFirst"), 2, false);
        return;
    }
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::NftOwnershipRewardReq req;
    req.eventScheduleMasterId = eventScheduleData->Id;
    NetworkManagerExtensions::SendWithBlocking<C2G::NftOwnershipRewardRes>(*net, req, &EventNFTPage::OnReply);
}

// Runs without a page object, so it must not rely on page members. Success does not switch the
// button here; that happens in RefreshReceiveButtonState when OnNFTOwnershipEventIdUpdated fires.
void EventNFTPage::OnReply(const C2G::NftOwnershipRewardRes& res) {
    switch (res.errorCode) {
        case MsgErrorCode::Success: SessionData::ItemStructure::PlayRewardReceivingSequence(rk::proto::OrDefault(res.finalDeltas)); break;
        // Ends quietly, with neither a toast nor a log entry.
        case MsgErrorCode::ContentErrorAlreadyReceivedReward: break;
        // A failed fetch of the collection gets the same toast as a failed ownership match, so the
        // player cannot tell the two apart.
        case MsgErrorCode::NFT_INVENTORY_FAILED_GET_COLLECTION_FROM_API:
        case MsgErrorCode::NFT_OWNERSHIP_NOT_MATCHED:
            AccountPopups().ShowToast(Strings::Get("Event_ToastMsg_NFT_NotOwned"), 2, false);
            break;
        case MsgErrorCode::NFT_OWNERSHIP_ALREADY_RECEIVED_DUNMOTH_ACCOUNT:
            AccountPopups().ShowToast(Strings::Get("Event_ToastMsg_NFT_Already"), 2, false);
            break;
        // Other codes only reach the log; this handler shows the player nothing for them.
        default: rk::Log::Info("{0}", rk::EnumToString(res.errorCode)); break;
    }
}
