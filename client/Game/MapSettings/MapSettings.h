#pragma once
// Map-authoring settings objects. DangerZoneSettings is an asset loaded once from the resource
// "DangerZoneSettings"; SpawnPointSettings points to it.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

class DangerZoneSettings : public engine::Asset {
public:
    static constexpr const char* ResourcePath = "DangerZoneSettings";
    bool ShowOnlySelected = false;
    std::string_view KindName() const override { return "DangerZoneSettings"; }

    // Loads the resource on first access and keeps it; later accesses return the kept asset
    // (null when the resource is missing; the next access tries again).
    static std::shared_ptr<DangerZoneSettings> Instance();
    // Tests: forget the kept asset.
    static void Reset();
};

class SpawnPointSettings : public engine::Component {
public:
    std::shared_ptr<::DangerZoneSettings> DangerZoneSettings;
};
