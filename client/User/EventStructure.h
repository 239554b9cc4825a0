#pragma once
// The lobby events: the server's per-event progress records, the reward steps of the
// first-payment and attendance events, the progress events, the once-only reward bits, the
// collectible-ownership events already rewarded, a stored new-notice mark per event, and the
// event missions (events of type 5), which the client completes with the missions it counts
// itself (trophies and pilot levels).
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/CollectibleImage.h"
#include "protocol/C2G/Event.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/TrophyPass.h"
#include "protocol/C2G/UnitUpgrade.h"
#include "protocol/records/EventRecords.h"
#include "tables/EventTables.h"

class SessionData::EventStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Event"; }

    // State of one attendance reward step.
    enum class EventRewardGetType : std::int32_t { Lock = 0, UnLock = 1, Take = 2, Complete = 3 };
    static EventRewardGetType GetRewardGetType(const RakmEvent& record, std::int32_t step);

    // Stored marks: 0 never marked, 1 new, 2 seen (or nothing left to claim when it arrived).
    static constexpr std::int32_t MarkNew = 1;
    static constexpr std::int32_t MarkSeen = 2;

    // Copies of the table rows, filled once by LoadEventInfoData.
    std::map<::EventType, std::vector<EventDataTableRow>> EventInfoData;
    std::map<std::int32_t, std::vector<ProgressEventTableRow>> ProgressEventTableData;
    std::map<std::int32_t, std::vector<EventMissionTableRow>> EventMissionTableData;
    std::map<std::int32_t, std::int32_t> currentDayTotalMissionCount;
    rk::Event<> OnEventRewardReceived;
    std::vector<PProgressEventInfo> cachedProgressEventInfos;
    std::int64_t OnceRewardBit = 0;
    std::set<std::int32_t> AlreadyRewardedNFTOwnershipEventIds;
    rk::Event<> OnNFTOwnershipEventIdUpdated;

    // --- events ---------------------------------------------------------------------------
    const std::vector<RakmEvent>& EventHistory() const { return eventHistory_; }
    // Holds the list and marks the events it brings (see docs/client-user.md).
    void SetEventHistory(std::vector<RakmEvent> events);
    const RakmEvent* GetEventHistory(std::int32_t eventId) const;
    bool IsFurtherRewardsLeft(std::int32_t eventId) const;
    // The same for a record at hand.
    bool FurtherRewardsLeft(const RakmEvent& record) const;
    bool IsRewardsAvailable(std::int32_t eventId) const;
    bool HasNewUserReward() const { return IsRewardsAvailable(2); }
    bool HasReturnUserReward() const { return IsRewardsAvailable(3); }
    bool IsAnyRewardsAvailable() const;
    bool IsVeryFirstAttendanceRewardAvailable() const;
    bool IsAnyFurtherRewardsLeft();
    static std::int32_t GetMark(std::int32_t eventId);
    static void SetMark(std::int32_t eventId, std::int32_t value);
    static bool IsNewEvent(std::int32_t eventId);
    static bool IsAnyNewEvent();
    static bool NotUseRedDot(std::int32_t eventId);
    bool IsCompletedOnceReward(std::int32_t bitIndex) const;
    const PProgressEventInfo* GetProgressEventInfo(std::int32_t eventId) const;
    static bool IsEventSchedule_TypeProgressEvent(std::int32_t eventId);
    bool AvailableProgressEventRewards(std::int32_t eventId) const;
    bool AvailableProgressEventRewards_All() const;
    bool IsAllClear_ProgressEvent(std::int32_t eventId) const;
    // Fills the three table maps when EventInfoData is empty.
    void LoadEventInfoData();

    // --- event missions -------------------------------------------------------------------
    // Completes the act lists, then returns the held meta records.
    const std::vector<PEventMissionMetaInfo>& EventMissionMetaInfos();
    // Holds the list and recounts the missions open so far per event.
    void SetEventMissionMetaInfos(std::vector<PEventMissionMetaInfo> metas);
    PEventMissionMetaInfo* GetMissionMetaInfo(std::int32_t eventId);
    const PEventMissionActInfo* GetMissionActInfo(std::int32_t eventId, std::int32_t missionId);
    bool IsReciveEventMissionFinalReward(std::int32_t eventId) const;
    static bool IsEventSchedule_TypeEventMission(std::int32_t eventId);
    bool IsEventMissionRewardsAvailable(std::int32_t eventId);
    bool IsEventMissionRewardsAvailableAll();
    // Appends the locally counted act infos that a meta record of the day still lacks.
    void InitializeEventMissionHistory();

    // --- claims (blocking) ----------------------------------------------------------------
    void GetEventRewardItem(std::int32_t step, std::int32_t eventId);
    void GetProgressEventRewardItem(std::int32_t eventId);
    void GetEventMissionRewardItem(std::int32_t missionId);
    void GetEventMissionFinalReward(std::int32_t eventId);
    // The claim replies (public for the fuzz harness).
    void OnEventRewardReply(const C2G::EventRewardRes& res);
    void OnProgressEventRewardReply(const C2G::ProgressEventRewardRes& res);
    void OnEventMissionRewardReply(const C2G::EventMissionActRewardRes& res);
    void OnEventMissionFinalRewardReply(const C2G::EventMissionMetaFinalRewardRes& res);

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void ApplySnapshot(const PlayerInfo& info);
    void OnChangeEventSig(const C2G::ChangeEventSig& sig);
    void OnChangeEventMissionMetaSig(const C2G::ChangeEventMissionMetaSig& sig);
    void OnChangeEventMissionActSig(const C2G::ChangeEventMissionActSig& sig);
    void OnChangePilotInfoSig(const C2G::ChangePilotInfoSig& sig);
    void OnPilotLevelUpRes(const C2G::PilotLevelUpRes& res);
    void OnChangeProgressEventSig(const C2G::ChangeProgressEventSig& sig);
    void OnNftOwnershipRewardRes(const C2G::NftOwnershipRewardRes& res);
    const EventMissionTableRow* MissionRow(std::int32_t eventId, std::int32_t missionId) const;
    std::int32_t LocalCount(const EventMissionTableRow& row) const;

    std::vector<RakmEvent> eventHistory_;
    std::vector<PEventMissionMetaInfo> cachedEventMissionMetaInfos_;
};
