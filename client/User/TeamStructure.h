#pragma once
// The party structure: a holder that follows no message yet. UpdateOwnSelectedUnitChange is the
// hook the pilot and robot structures call after a selection; it publishes nothing yet.
#include "client/User/SessionData.h"

class SessionData::TeamStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Team"; }
    void UpdateOwnSelectedUnitChange() { ++selectionChanges_; }
    // How often the hook ran (tests).
    int SelectionChanges() const { return selectionChanges_; }

private:
    int selectionChanges_ = 0;
};
