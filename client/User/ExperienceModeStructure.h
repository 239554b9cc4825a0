#pragma once
// The pilot and robot chosen for the practice mode; written and read by screens, follows no
// message.
#include <optional>

#include "client/User/SessionData.h"
#include "client/User/UnitData.h"

class SessionData::ExperienceModeStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "ExperienceMode"; }

    bool IsEnabled = false;
    std::optional<::PilotData> PilotData;
    std::optional<::RobotData> RobotData;
};
