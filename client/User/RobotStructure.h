#pragma once
// The account's robots: one entry per robot met (level 0: parts still being collected) and the
// selected robot.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/User/SessionData.h"
#include "client/User/UnitData.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/UnitSkin.h"

class SessionData::RobotStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Robot"; }

    std::vector<RobotData> Entries;
    std::int32_t SelectedID = 0;

    const RobotData* Selected() const { return Get(SelectedID); }
    const RobotData* Get(std::int32_t robotId) const;
    RobotData* TryGet(std::int32_t robotId);
    bool Exists(std::int32_t robotId) const;
    static bool HasNewOne();
    // An unknown or non-robot id selects the first entry; 0 when there is no entry.
    void Select(std::int32_t id);
    bool TryAdd(const RobotData& robot);

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnChangeRobotSig(const C2G::ChangeRobotSig& sig);
    void OnRobotLevelUpRes(const C2G::RobotLevelUpRes& res);
    void ApplySnapshot(MsgErrorCode code, const std::optional<PlayerInfo>& info, bool markNew);
    void SetFromInformation(const rk::proto::WireMap<std::int32_t, std::optional<RobotInfo>>& robots, bool markNew);
};
