#pragma once
// A fresh engine with a fixed device clock, a few table rows, publisher player id 42 and the
// account model; messages are injected into the network manager's persistent handlers.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Device.h"
#include "client/System/Prefs.h"
#include "client/User/AccountPopups.h"
#include "client/User/SessionData.h"
#include "client/User/TimeStructure.h"
#include "protocol/C2G/Login.h"
#include "protocol/records/RecordAccess.h"
#include "tables/AllTables.h"
#include "tables/Columns.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"

namespace usertest {

using rk::proto::Timestamp;

template <typename Table>
void Load(const std::vector<typename Table::Row>& rows) {
    const auto file = rk::tables::WriteTableFile<typename Table::Row>(rows);
    Tables::Load_Seperate(file, Table::FileName);
}

// The rows the cases use. Pilots 107 (the first pilot), 101 (the starter), 108, 150
// (unreleased); robots 203 (the starter), 204, 250 (unreleased); skins 1071/1081 (default),
// 1082, 1083 (unreleased), 2031/2041 (default), 2042; 9999 of a unit without a row.
inline void LoadUnitTables() {
    auto pilot = [](int id, int release, int skin, int pieces) {
        PilotTableRow r;
        r.UnitId = id;
        r.ReleaseState = release;
        r.DefaultSkinId = skin;
        r.AcquirePiecesPilot = pieces;
        return r;
    };
    Load<PilotTable>({pilot(107, 2, 1071, 10), pilot(101, 2, 1011, 10), pilot(108, 2, 1081, 30), pilot(150, 0, 1501, 10)});
    auto robot = [](int id, int release, int skin, int parts) {
        RobotTableRow r;
        r.UnitId = id;
        r.ReleaseState = release;
        r.DefaultSkinId = skin;
        r.AcquirePiecesRobotPart = parts;
        return r;
    };
    Load<RobotTable>({robot(203, 2, 2031, 10), robot(204, 2, 2041, 20), robot(250, 0, 2501, 10)});
    auto skin = [](int id, int unit, int release) {
        SkinTableRow r;
        r.Id = id;
        r.UnitId = unit;
        r.ReleaseState = release;
        return r;
    };
    Load<SkinTable>({skin(1071, 107, 2), skin(1011, 101, 2), skin(1081, 108, 2), skin(1082, 108, 2), skin(1083, 108, 0),
                     skin(2031, 203, 2), skin(2041, 204, 2), skin(2042, 204, 2), skin(9999, 999, 2)});
    auto init = [](int id, RewardType type, int sub) {
        UserInitTableRow r;
        r.ID = id;
        r.RewardType = type;
        r.SubType = sub;
        return r;
    };
    Load<UserInitTable>({init(1, RewardType::Pilot, 101), init(2, RewardType::Robot, 203)});
}

class UserFixture : public clienttest::CoreFixture {
protected:
    UserFixture() {
        eng.GetDevice().SetUtcSource([this] { return deviceNow; });
        Prefs::SetPlayerIdProvider([] { return std::int64_t{42}; });
        popups = std::make_shared<RecordingPopups>();
        SetAccountPopups(popups);
        LoadUnitTables();
        session = SessionData::Instance();
    }
    ~UserFixture() override {
        SetAccountPopups(nullptr);
        Prefs::SetPlayerIdProvider(nullptr);
        // Scene objects may read table rows while they are disabled and destroyed: they go
        // before the tables do.
        for (engine::GameObject* root : eng.AllRoots()) eng.DestroyImmediate(root);
        Tables::Clear();
    }

    template <typename T>
    void Dispatch(const T& message) {
        NetworkManager::Instance()->ManualDispatch<T>(message);
    }
    // The device clock's reading in protocol ticks plus `seconds`.
    Timestamp DeviceTime(std::int64_t seconds = 0) const {
        return Timestamp{SessionData::TimeStructure::DeviceUtcTicks() + seconds * Timestamp::TicksPerSecond,
                         rk::proto::TimeKind::Utc};
    }
    static PilotFullInfo PilotRecord(int id, int level, int exp, int trophy = 0) {
        PilotFullInfo info;
        PilotBaseInfo& base = rk::proto::EnsurePresent(info.pilotBaseInfo);
        base.PilotMasterID = id;
        base.Level = level;
        base.EXP = exp;
        base.Trophy = trophy;
        return info;
    }
    static RobotInfo RobotRecord(int id, int level, int part) {
        RobotInfo info;
        info.robotMasterID = id;
        info.robotLevel = level;
        info.robotPart = part;
        return info;
    }
    // A successful login reply with an empty snapshot.
    C2G::LoginRes Login() const {
        C2G::LoginRes res;
        res.ServerDate = DeviceTime();
        rk::proto::EnsurePresent(res.playerInfo);
        return res;
    }

    std::chrono::system_clock::time_point deviceNow =
        std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 55);
    std::shared_ptr<RecordingPopups> popups;
    SessionData* session = nullptr;
};

}  // namespace usertest
