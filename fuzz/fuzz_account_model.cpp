// The account model's handlers: the input's first byte picks one of the messages the model
// follows (or one of the replies its requests wait for), the rest is that message's body. Every
// body that decodes is handed to the model's structures over a few table rows; no handler may
// crash, whatever the body holds (nil records, nil strings, odd ids, dates and slots).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/System/Prefs.h"
#include "client/User/AccountPopups.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/AccountStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/BattleLogStructure.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/ChattingStructure.h"
#include "client/User/EventStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/MailStructure.h"
#include "client/User/MissionStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/ShopStructure.h"
#include "client/User/TeamStructure.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Scheduler.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/C2G/Exploration.h"
#include "protocol/C2G/Login.h"
#include "protocol/core/Registry.h"
#include "tables/AllTables.h"
#include "tables/Columns.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"

namespace {

// Drives the account model one message at a time inside a single long-lived process. Get builds
// the engine, the tables and the session once; each input is then decoded by the real codec,
// applied through its row in Entries, followed by Read's queries and one engine frame. Popup
// records are emptied after an applied message, but the session keeps what the handlers stored, so
// the outcome of an input can depend on the inputs before it.
struct Harness {
    engine::Engine eng;
    // The harness keeps its own reference next to the one given to SetAccountPopups, so the target
    // can close and clear what the handlers recorded.
    std::shared_ptr<RecordingPopups> popups = std::make_shared<RecordingPopups>();
    // A plain pointer to the singleton, not owned here; Get fills it last, once the tables and
    // popups are in place.
    SessionData* session = nullptr;
};

// Rows are written out as a table file and read back by the normal loader, so they take the same
// path as real table data. Callers must name the table type, because it cannot be deduced from a
// nested Row type.
template <typename Table>
void Load(const std::vector<typename Table::Row>& rows) {
    Tables::Load_Seperate(rk::tables::WriteTableFile<typename Table::Row>(rows), Table::FileName);
}

// Loads a small set of rows that refer to each other. Ids such as pilot 107, shop product 1 and
// event group 4 return as fixed arguments in Entries and Read, so changing one here can turn those
// calls into plain lookups that find nothing.
void LoadRows() {
    PilotTableRow pilot;
    pilot.UnitId = 107;
    pilot.ReleaseState = 2;
    pilot.DefaultSkinId = 1071;
    pilot.AcquirePiecesPilot = 10;
    Load<PilotTable>({pilot});
    RobotTableRow robot;
    robot.UnitId = 203;
    robot.ReleaseState = 2;
    robot.DefaultSkinId = 2031;
    Load<RobotTable>({robot});
    SkinTableRow skin;
    skin.Id = 1071;
    skin.UnitId = 107;
    skin.ReleaseState = 2;
    // A copy that differs in its id and its unit. No pilot or robot row has the id 999, so code
    // that goes from a skin to its unit meets a failed lookup.
    SkinTableRow orphan = skin;
    orphan.Id = 9999;
    orphan.UnitId = 999;
    Load<SkinTable>({skin, orphan});
    DefCurrencyTableRow token;
    token.ID = CurrencyType::BattleToken;
    token.MaxValue = 10;
    // The smallest period that still recharges. A decoded date far in the past then spans a huge
    // number of periods, which strains the recharge arithmetic.
    token.ChargePeriod = 1;
    token.ChargeAmount = 1;
    Load<DefCurrencyTable>({token});
    PowerStoneTableRow stone;
    stone.ID = 301;
    // A negative index beyond one 64-bit word. Reduced to a bit position it is -70 & 63 = 58; used
    // as a shift count unreduced it would be undefined.
    stone.BitIndex = -70;
    stone.ReleaseState = 2;
    Load<PowerStoneTable>({stone});
    EmoticonTableRow emoticon;
    emoticon.EmoticonID = 11;
    emoticon.ReleaseState = 2;
    Load<EmoticonTable>({emoticon});
    TrophyLeagueTableRow road;
    road.UnitId = -1;
    road.Step = 3;
    Load<TrophyLeagueTable>({road});
    // Events of each kind, missions of the three locally counted kinds, a pass, shop rows, a
    // ranked season and a tier.
    std::vector<EventScheduleTableRow> schedules;
    // The loop variable serves as both the row id and the event type, so each of the seven types
    // has one schedule that can be found by the same number.
    for (int type = 1; type <= 7; ++type) {
        EventScheduleTableRow row;
        row.Id = type;
        row.EventType = static_cast<EventType>(type);
        schedules.push_back(row);
    }
    Load<EventScheduleTable>(schedules);
    EventDataTableRow step;
    step.Id = 1;
    step.Group = 2;
    step.Step = 1;
    Load<EventDataTable>({step});
    ProgressEventTableRow progress;
    progress.Id = 1;
    // The same group number that Read passes to IsAllClear_ProgressEvent, so that query has a step
    // to examine.
    progress.Group = 4;
    progress.Step = 1;
    progress.StepPoint = 10;
    Load<ProgressEventTable>({progress});
    std::vector<EventMissionTableRow> missions;
    int id = 1;
    // The last kind is not one of the locally counted ones, so the path that leaves counting to
    // the server has a row too.
    for (const char* kind : {"Rakmoor_Notoriety", "Total_Notoriety", "LevelUp_All", "Play"}) {
        EventMissionTableRow row;
        row.Id = id;
        row.Group = 5;
        row.Day = id;
        // Gives -33, -66, -99 and -132: negative indices that also pass the size of a 32-bit or
        // 64-bit word, so code that turns them into a bit must reduce them first.
        row.BitIndex = -id * 33;
        row.ConditionEnum = kind;
        // Pilot 107 has a row above, so a condition that refers to a pilot can be resolved.
        row.ConditionValue1 = 107;
        missions.push_back(row);
        ++id;
    }
    Load<EventMissionTable>(missions);
    PassRewardTableRow pass;
    pass.Season = 1;
    pass.Step = 1;
    pass.StepPoint = 100;
    Load<PassRewardTable>({pass});
    ShopTableRow free;
    free.ShopID = 1;
    free.ItemID = 1;
    free.Type = 10;
    free.FeaturedType = 1;
    free.BitIndex = -1;
    // Copying the first product keeps ItemID 1 and BitIndex -1, so two products share one item and
    // one bit.
    ShopTableRow skinProduct = free;
    skinProduct.ShopID = 2;
    skinProduct.Type = 6;
    Load<ShopTable>({free, skinProduct});
    ItemTableRow item;
    item.ID = 1;
    // Text and id together point back to the pilot row, which completes a chain from shop product
    // to item to pilot 107.
    item.DisplayRef = "Pilot";
    item.DisplayRefID = 107;
    Load<ItemTable>({item});
    DailyShopTableRow daily;
    daily.DailyShopID = 1;
    Load<DailyShopTable>({daily});
    RankSeasonTableRow season;
    season.RankSeasonNumber = 1;
    // The largest date the type can hold: no clock reading lies past the season's end, and adding
    // time to it would leave the valid range.
    season.End_Time = rk::tables::DateTime(rk::tables::DateTime::MaxTicks, rk::tables::DateTimeKind::Utc);
    Load<RankSeasonTable>({season});
    RankLeagueTableRow tier;
    tier.Id = 1;
    tier.RankTierReward = 1;
    Load<RankLeagueTable>({tier});
}

// Set up on the first call and reused for every later input. The harness is created with new and
// never deleted, so its engine is not torn down among other static objects at exit.
Harness& Get() {
    static Harness* harness = [] {
        // Message types are linked and the main thread is bound before the engine, the core or the
        // session exist, and so before the first decode.
        C2G::LinkCatalogue();
        tasks::Scheduler::Main().BindMainThread();
        auto* h = new Harness;
        RegisterRakmoorsCore();
        SetAccountPopups(h->popups);
        Prefs::SetPlayerIdProvider([] { return std::int64_t{42}; });
        // Rows go in before the session is first requested, so the model never starts on empty
        // tables.
        LoadRows();
        h->session = SessionData::Instance();
        return h;
    }();
    return *harness;
}

using Apply = std::function<void(SessionData&, const IMsg&)>;
// One selectable action: the message id to put in front of the body and the call that consumes the
// decoded message. The two must name the same type, since apply treats the message as that type
// without checking.
struct Entry {
    MsgType id;
    Apply apply;
};

// For messages with a persistent handler: dispatching runs whatever the model registered for T. A
// default-constructed T is made only to read its id.
template <typename T>
Entry Followed() {
    return {T().msgType, [](SessionData&, const IMsg& m) { NetworkManager::Instance()->ManualDispatch<T>(m); }};
}
// For replies handled by a method that needs extra arguments, such as a slot or a product id. The
// parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
template <typename T>
Entry Reply(void (*apply)(SessionData&, const T&)) {
    // The unchecked cast holds because the bytes were decoded under this entry's own id, which
    // makes the object a T.
    return {T().msgType, [apply](SessionData& s, const IMsg& m) { apply(s, static_cast<const T&>(m)); }};
}

// The position in this list is what the first input byte selects, so inserting or removing a line
// changes the meaning of saved inputs; appending shifts fewer of them. A type may appear twice, as
// GetPlayerTeamInfoRes does, once through its handler and once through its reply method. One byte
// reaches at most 256 entries.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries{
        Followed<C2G::LoginRes>(), Followed<C2G::HeartBeatRes>(), Followed<C2G::ReconnectRes>(),
        Followed<C2G::EndGamePlayerSig>(), Followed<C2G::WithdrawReservePlayerRes>(),
        Followed<C2G::WithdrawCancelPlayerRes>(), Followed<C2G::AnalyticsEventSig>(), Followed<C2G::ChangeCurrencySig>(),
        Followed<C2G::ChangeDunmothCurrencySig>(), Followed<C2G::ChangeExplorationSlotSync>(),
        Followed<C2G::ChangeSkinSig>(), Followed<C2G::ChangeProfileIconSig>(), Followed<C2G::ChangeFrameSig>(),
        Followed<C2G::ChangeBadgeSig>(), Followed<C2G::ChangeKillMarkerSig>(), Followed<C2G::ChangeEmoticonSig>(),
        Followed<C2G::GetNftImageRawCollectionsRes>(), Followed<C2G::SyncNftImageToProfile>(),
        Followed<C2G::SetNftImageToProfileRes>(), Followed<C2G::SelectProfileIconRes>(),
        Followed<C2G::ChangePilotInfoSig>(), Followed<C2G::ChangeEmptySelectPilotSig>(), Followed<C2G::SyncNftPilotsSig>(),
        Followed<C2G::PilotLevelUpRes>(), Followed<C2G::ChangeRobotSig>(), Followed<C2G::RobotLevelUpRes>(),
        Followed<C2G::ChangeTotalTrohpyRewardStepSig>(),
        // Friends, party, chat, mail and battle log.
        Followed<C2G::GetFriendInfoListRes>(), Followed<C2G::RefreshFriendOnOfflineRes>(),
        Followed<C2G::GetFriendRequestListRes>(), Followed<C2G::SearchFriendRes>(),
        Followed<C2G::GetFriendRecommendListRes>(), Followed<C2G::GetFriendInfoRes>(),
        Followed<C2G::GetFriendInfoDetailRes>(), Followed<C2G::AlertFriendDeleteSig>(),
        Followed<C2G::AlertFriendAcceptSig>(), Followed<C2G::AlertFriendRequestSig>(),
        Followed<C2G::GetPlayerTeamInfoRes>(), Followed<C2G::TeamCreateRes>(), Followed<C2G::TeamLeaveSelfSig>(),
        Followed<C2G::TeamInviteAcceptRes>(), Followed<C2G::TeamInviteSig>(), Followed<C2G::TeamInviteAcceptSig>(),
        Followed<C2G::TeamInviteRejectSig>(), Followed<C2G::TeamInviteToMembersSig>(),
        Followed<C2G::TeamInviteRejectTeamMateSig>(), Followed<C2G::TeamInviteRequestCancelSig>(),
        Followed<C2G::TeamJoinRequestCancelRes>(), Followed<C2G::TeamJoinRequestSig>(),
        Followed<C2G::TeamJoinRequestAcceptSig>(), Followed<C2G::TeamJoinRequestRejectSig>(),
        Followed<C2G::TeamJoinRequestAcceptToMembersSig>(), Followed<C2G::TeamKickSig>(), Followed<C2G::TeamLeaveSig>(),
        Followed<C2G::TeamMemberOnOfflineSig>(), Followed<C2G::TeamReadyStateChangeSig>(),
        Followed<C2G::TeamMemberChangeUnitSig>(), Followed<C2G::TeamMemberMoveToLobbySig>(),
        Followed<C2G::CompleteMatchmakingSig>(), Followed<C2G::EndGameRoomSig>(), Followed<C2G::ChatFriendSig>(),
        Followed<C2G::ChatTeamSig>(), Followed<C2G::MailSelectListRes>(), Followed<C2G::MailReceiveRes>(),
        Followed<C2G::QueryBattleHistoryRes>(),
        // Events, missions, pass, shop and ranked game.
        Followed<C2G::ChangeEventSig>(), Followed<C2G::ChangeEventMissionMetaSig>(),
        Followed<C2G::ChangeEventMissionActSig>(), Followed<C2G::ChangeProgressEventSig>(),
        Followed<C2G::NftOwnershipRewardRes>(), Followed<C2G::ChangeMissionSig>(), Followed<C2G::CompleteMissionRes>(),
        Followed<C2G::ChangePersonalSeasonInfoSig>(), Followed<C2G::RefreshAdsShopSig>(),
        Followed<C2G::RefreshDailyShopSig>(), Followed<C2G::RefreshWeeklyShopSig>(),
        Followed<C2G::RefreshMonthlyShopSig>(), Followed<C2G::RefreshChangeSig>(),
        Followed<C2G::TriggerConditionalShopSig>(), Followed<C2G::UpdateConditionalInAppPackageSig>(),
        Followed<C2G::ChangeRankGamePenaltySig>(), Followed<C2G::ChangeRankGameWeekMissionSig>(),
        Followed<C2G::ChangeRankGameSeasonSig>(), Followed<C2G::CompleteRankSeasonMissionRes>(),
        Followed<C2G::CompleteRankWeekMissionRes>(), Followed<C2G::RewardSeasonRankGameRes>(),
        Reply<C2G::GetPlayerTeamInfoRes>([](SessionData& s, const C2G::GetPlayerTeamInfoRes& r) { s.Team->OnRequestTeamFullInfoReply(r); }),
        Reply<C2G::TeamInviteRes>([](SessionData& s, const C2G::TeamInviteRes& r) { s.Team->OnInvitationReply(r); }),
        Reply<C2G::TeamJoinRequestRes>([](SessionData& s, const C2G::TeamJoinRequestRes& r) { s.Team->OnJoinRequestReply("T", r); }),
        Reply<C2G::TeamInviteAcceptRes>(
            [](SessionData& s, const C2G::TeamInviteAcceptRes& r) { s.Team->OnAcceptInvitationReply("T", r); }),
        Reply<C2G::TeamInviteRejectRes>(
            [](SessionData& s, const C2G::TeamInviteRejectRes& r) { s.Team->OnRejectInvitationReply("T", r); }),
        Reply<C2G::TeamJoinRequestAcceptRes>(
            [](SessionData& s, const C2G::TeamJoinRequestAcceptRes& r) { s.Team->OnAcceptJoinRequestReply(7, r); }),
        Reply<C2G::TeamJoinRequestRejectRes>(
            [](SessionData& s, const C2G::TeamJoinRequestRejectRes& r) { s.Team->OnRejectJoinRequestReply(7, r); }),
        Reply<C2G::TeamKickRes>([](SessionData& s, const C2G::TeamKickRes& r) { s.Team->OnKickReply(7, r); }),
        Reply<C2G::EventRewardRes>([](SessionData& s, const C2G::EventRewardRes& r) { s.Event->OnEventRewardReply(r); }),
        Reply<C2G::ProgressEventRewardRes>(
            [](SessionData& s, const C2G::ProgressEventRewardRes& r) { s.Event->OnProgressEventRewardReply(r); }),
        Reply<C2G::EventMissionActRewardRes>(
            [](SessionData& s, const C2G::EventMissionActRewardRes& r) { s.Event->OnEventMissionRewardReply(r); }),
        Reply<C2G::EventMissionMetaFinalRewardRes>(
            [](SessionData& s, const C2G::EventMissionMetaFinalRewardRes& r) { s.Event->OnEventMissionFinalRewardReply(r); }),
        Reply<C2G::GetPeriodRankingOnlyRankRes>(
            [](SessionData& s, const C2G::GetPeriodRankingOnlyRankRes& r) { s.RankGame->OnRefreshMyRankReply(r); }),
        Reply<C2G::RefreshDailyShopItemRes>([](SessionData& s, const C2G::RefreshDailyShopItemRes& r) { s.Shop->RefreshDailyShopItem(r); }),
        Reply<C2G::PurchaseShopItemRes>(
            [](SessionData& s, const C2G::PurchaseShopItemRes& r) { s.Shop->OnPurchaseShopItemReply(1, [] {}, r); }),
        Reply<C2G::PurchaseAdsShopItemRes>(
            [](SessionData& s, const C2G::PurchaseAdsShopItemRes& r) { s.Shop->OnPurchaseAdsShopItemReply(1, [] {}, r); }),
        Reply<C2G::PurchaseDailyShopItemRes>(
            [](SessionData& s, const C2G::PurchaseDailyShopItemRes& r) { s.Shop->OnPurchaseDailyShopItemReply(1, [] {}, r); }),
        Reply<C2G::PurchaseWeeklyShopItemRes>(
            [](SessionData& s, const C2G::PurchaseWeeklyShopItemRes& r) { s.Shop->OnPurchaseWeeklyShopItemReply(1, [] {}, r); }),
        Reply<C2G::PurchaseConditionalShopItemRes>(
            [](SessionData& s, const C2G::PurchaseConditionalShopItemRes& r) { s.Shop->OnPurchaseConditionalReply({}, r); }),
        Reply<C2G::StartExplorationRes>([](SessionData& s, const C2G::StartExplorationRes& r) {
            // The callback must be callable because the model may invoke it; its result is of no
            // interest here.
            s.Exploration->OnStartExplorationRes(r, [](bool) {});
        }),
        Reply<C2G::CompleteExplorationRes>(
            [](SessionData& s, const C2G::CompleteExplorationRes& r) { s.Exploration->OnCompleteExplorationRes(r); }),
        Reply<C2G::PilotExchangePowetshotRes>(
            [](SessionData& s, const C2G::PilotExchangePowetshotRes& r) { s.Pilot->OnExchangePowershotRes(107, r); }),
        Reply<C2G::PreMintRes>([](SessionData& s, const C2G::PreMintRes& r) { s.Pilot->OnPreMintRes(107, r); }),
        Reply<C2G::PowerStoneGachaRes>([](SessionData& s, const C2G::PowerStoneGachaRes& r) {
            // The true flag takes the gacha path, and the reply is passed both as separate fields
            // and by address. That address is good only during this call, as the message is
            // destroyed at the end of the input.
            s.Pilot->OnPowerStoneRes(107, r.errorCode, r.pilotBaseInfo, true, &r);
        }),
    };
    return entries;
}

// Reads what the screens read, so that the queries run over whatever the handlers stored.
void Read(SessionData& s) {
    (void)s.Currency->Get(CurrencyType::BattleToken);
    (void)s.Trophy->CheckIfAnyRemainingRewardExists();
    (void)s.Exploration->GetExplorationSlotOnDue();
    (void)s.Exploration->IsAnyExplorationCompleted();
    (void)s.Pilot->PowerStone_AllCollected(107);
    (void)s.Pilot->Selected();
    // Mixes small slots with 64, 128, 255 and -1 so that index or shift arithmetic on a slot is
    // tried below, inside and far beyond a usable range.
    for (std::int32_t slot : {0, 1, 64, 128, 255, -1}) (void)s.Emoticon->GetEmoticonIdBySlot(slot);
    (void)s.Friend->IsMaxFriend();
    (void)s.Team->GetCandidates(true);
    (void)s.Team->IsEveryoneReady();
    (void)s.Team->HasDuplicateRakmoor();
    s.Team->UpdateOwnEquippedSkin();
    for (auto& [tag, room] : s.Chatting->ChatRooms) (void)room.HasNewChat(s);
    (void)s.Event->IsAnyFurtherRewardsLeft();
    (void)s.Event->IsEventMissionRewardsAvailableAll();
    (void)s.Event->AvailableProgressEventRewards_All();
    (void)s.Event->IsAllClear_ProgressEvent(4);
    // Each group is dereferenced without a test, so handlers must not leave a null group in the
    // map.
    for (const auto& [type, group] : s.Mission->Missions) (void)group->GetMissionRewardCount();
    (void)s.BattlePass->CurrentSeason();
    (void)SessionData::BattlePassStructure::GetRequiredPointByStep(1, 1);
    (void)s.Shop->HasHomeTabFreeProduct();
    (void)s.Shop->HasFreeDailyShopProduct();
    (void)s.Shop->GetFilterdConditionalShopInfos();
    // The lookup can return null when the category has no products, so the bonus query runs only
    // on a real list.
    if (const auto* home = s.Shop->GetShopDatasByCategory(SessionData::ShopStructure::ShopCategoryType::Home))
        (void)s.Shop->HasDoubleBonusItem(*home);
    (void)s.RankGame->HasAnyReward();
    (void)s.RankGame->GetNextSeasonStartTime();
    (void)s.RankGame->GetWednesdayTime();
}

}  // namespace

// The libFuzzer entry point, called again and again in one process; C linkage lets the driver find
// it by name. It returns 0 on every path, and a failure shows only as a crash or a sanitizer
// report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to select a message with. A single byte is enough: it
    // gives a message with an empty body.
    if (size < 1) return 0;
    Harness& h = Get();
    // The modulo makes each byte value valid, so no input is wasted on a bad index. With 100
    // entries, for example, byte 205 would select entry 5.
    const Entry& entry = Entries()[data[0] % Entries().size()];
    std::vector<std::uint8_t> bytes(4);
    const auto id = static_cast<std::uint32_t>(entry.id);
    // Writes the id low byte first, as the codec expects it: 0x01020304 becomes 04 03 02 01.
    // Building the id here spares the fuzzer from having to guess four matching bytes.
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
    bytes.insert(bytes.end(), data + 1, data + size);
    std::unique_ptr<IMsg> message;
    rk::proto::CodecError error;
    // A body that does not decode is an ordinary outcome and leaves the session untouched, since
    // nothing has been applied yet.
    if (!rk::proto::TryDeserialize(bytes, 0, bytes.size(), message, error) || message == nullptr) return 0;
    entry.apply(*h.session, *message);
    // Querying straight after the handler ties a crash on badly stored data to the message that
    // stored it, instead of to a later input.
    Read(*h.session);
    // Closes the reward popups the message opened and lets their sequences run on.
    for (auto& popup : h.popups->popups) popup->Close();
    // Advances the engine by one frame of a sixtieth of a second, in which work resumed by the
    // closed popups can run. It comes before the clearing so that popups opened in this frame are
    // dropped too.
    h.eng.Step(1.0 / 60);
    // Keeps the records from growing over a long run and stops the next input from closing the
    // same popups again.
    h.popups->popups.clear();
    h.popups->toasts.clear();
    h.popups->commons.clear();
    h.popups->purchases.clear();
    return 0;
}
