#pragma once
// The account's missions by mission type, each group's missions also bucketed by how many whole
// days ago they were given (measured on the server clock when the list is set; the buckets are
// not recomputed when the day changes).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/Mission.h"

class SessionData::MissionStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Mission"; }

    class MissionGroup {
    public:
        const std::vector<MissionInfo>& Missions() const { return missions_; }
        // Holds the list, rebuilds FromDaysAgo against `nowTicks` (server UTC) and raises
        // OnUpdateMissionGroup.
        void SetMissions(std::vector<MissionInfo> missions, std::int64_t nowTicks);
        std::map<std::int32_t, std::vector<MissionInfo>> FromDaysAgo;
        rk::Event<> OnUpdateMissionGroup;
        std::int32_t GetMissionRewardCount() const;
        bool HasAnyNewMission() const;
        bool HasAnyMissionReward() const;

    private:
        std::vector<MissionInfo> missions_;
    };

    // One group per type the server has sent; groups are never removed.
    std::map<MissionType, std::shared_ptr<MissionGroup>> Missions;
    // The group of a type; null before the server sent it.
    MissionGroup* GetGroup(MissionType type) const;

protected:
    void OnInitialize() override;

private:
    using MissionMap = std::optional<rk::proto::WireMap<MissionType, std::optional<std::vector<std::optional<MissionInfo>>>>>;
    void ReplaceSnapshot(const MissionMap& missions);
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnChangeMissionSig(const C2G::ChangeMissionSig& sig);
    void OnCompleteMissionRes(const C2G::CompleteMissionRes& res);
};
