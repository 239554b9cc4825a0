/*
 * Turns the mission lists of login, reconnect and change messages into one group per mission type,
 * and answers reward and new-mission queries from those groups. The three messages share
 * ReplaceSnapshot, which reads the server clock once, drops null missions and hands each list to
 * its group's SetMissions. A completion reply changes no mission here; it starts the reward
 * popups.
 */
#include "client/User/MissionStructure.h"

#include <algorithm>

#include "client/System/Utilities/ClientUtilities.h"
#include "client/User/ItemStructure.h"
#include "client/User/TimeStructure.h"
#include "protocol/records/RecordAccess.h"
#include "tables/DateTime.h"

using rk::proto::OrDefault;

void SessionData::MissionStructure::MissionGroup::SetMissions(std::vector<MissionInfo> missions, std::int64_t nowTicks) {
    missions_ = std::move(missions);
    FromDaysAgo.clear();
    for (const MissionInfo& m : missions_) {
        // Whole days from the given date's midnight, truncated towards zero.
        const std::int64_t date = std::clamp<std::int64_t>(m.RegDate.ticks, 0, rk::tables::DateTime::MaxTicks);
        // A mission given on the 10th at 23:00 and set on the 11th at 01:00 gets age 1, since 25
        // hours lie between the 10th's midnight and now.
        const std::int64_t given = date - date % rk::tables::DateTime::TicksPerDay;
        const std::int64_t days = (nowTicks - given) / rk::tables::DateTime::TicksPerDay;
        const auto age = static_cast<std::int32_t>(std::clamp<std::int64_t>(days, INT32_MIN, INT32_MAX));
        FromDaysAgo[age].push_back(m);
    }
    OnUpdateMissionGroup.Invoke();
}

std::int32_t SessionData::MissionStructure::MissionGroup::GetMissionRewardCount() const {
    std::int32_t count = 0;
    for (const auto& [age, list] : FromDaysAgo) count += Utilities::Mission::GetRewardCount(list);
    return count;
}

bool SessionData::MissionStructure::MissionGroup::HasAnyNewMission() const { return Utilities::Mission::HasAnyNewOne(missions_); }
bool SessionData::MissionStructure::MissionGroup::HasAnyMissionReward() const { return Utilities::Mission::HasAnyReward(missions_); }

SessionData::MissionStructure::MissionGroup* SessionData::MissionStructure::GetGroup(MissionType type) const {
    // Looks up with find, so asking for an unknown type does not add an empty group.
    auto it = Missions.find(type);
    return it == Missions.end() ? nullptr : it->second.get();
}

void SessionData::MissionStructure::OnInitialize() {
    Follow(&MissionStructure::OnLoginRes);
    Follow(&MissionStructure::OnReconnectRes);
    Follow(&MissionStructure::OnChangeMissionSig);
    Follow(&MissionStructure::OnCompleteMissionRes);
}

void SessionData::MissionStructure::ReplaceSnapshot(const MissionMap& missions) {
    const std::int64_t now = Session().Time->UtcNowTicks();
    // Types absent from the message keep their old missions, while a type sent with a null list
    // has its group emptied.
    for (const auto& [type, list] : OrDefault(missions)) {
        // An existing group is refilled rather than replaced, so pointers from GetGroup and
        // subscriptions to its event stay valid.
        std::shared_ptr<MissionGroup>& group = Missions[type];
        if (!group) group = std::make_shared<MissionGroup>();
        std::vector<MissionInfo> held;
        for (const auto& m : OrDefault(list))
            if (m) held.push_back(*m);
        group->SetMissions(std::move(held), now);
    }
}

void SessionData::MissionStructure::OnLoginRes(const C2G::LoginRes& res) {
    if (res.errorCode == MsgErrorCode::Success && res.playerInfo) ReplaceSnapshot(res.playerInfo->missionInfos);
}
void SessionData::MissionStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    if (res.errorCode == MsgErrorCode::Success && res.playerInfo) ReplaceSnapshot(res.playerInfo->missionInfos);
}
void SessionData::MissionStructure::OnChangeMissionSig(const C2G::ChangeMissionSig& sig) { ReplaceSnapshot(sig.missionInfos); }

void SessionData::MissionStructure::OnCompleteMissionRes(const C2G::CompleteMissionRes& res) {
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
}
