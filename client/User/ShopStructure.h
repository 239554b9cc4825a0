#pragma once
// The Shop structure: a holder that follows no message yet (its messages come with its own
// screens' work).
#include "client/User/SessionData.h"

class SessionData::ShopStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Shop"; }
};
