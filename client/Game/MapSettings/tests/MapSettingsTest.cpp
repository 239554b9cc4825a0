/*
 * Checks what DangerZoneSettings::Instance() does with a missing asset and with a found one,
 * through a resource provider that the test switches from one state to the other. The test resets
 * the shared instance before and after its run, so a cached asset does not carry over to other
 * tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/Game/MapSettings/MapSettings.h"
#include "platform/engine/Engine.h"

namespace {

// Hands out a fresh settings asset per load and counts the loads.
class CountingProvider : public engine::ResourceProvider {
public:
    int loads = 0;
    bool has = true;
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        // A miss returns before the counter moves, so the single load expected below counts
        // successful loads only.
        if (path.find("DangerZoneSettings") == std::string_view::npos || !has) return nullptr;
        ++loads;
        auto s = std::make_shared<DangerZoneSettings>();
        s->ShowOnlySelected = true;
        return s;
    }
};

TEST(DangerZoneSettingsTest, LoadsOnceAndKeepsTheAsset) {
    DangerZoneSettings::Reset();
    engine::Engine eng;
    auto provider = std::make_shared<CountingProvider>();
    provider->has = false;
    eng.GetResources().SetProvider(provider);
    EXPECT_EQ(DangerZoneSettings::Instance(), nullptr);  // missing: null, tried again later
    provider->has = true;
    const auto first = DangerZoneSettings::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ShowOnlySelected);
    EXPECT_EQ(DangerZoneSettings::Instance(), first);
    EXPECT_EQ(provider->loads, 1);
    SpawnPointSettings settings;
    settings.DangerZoneSettings = DangerZoneSettings::Instance();
    EXPECT_EQ(settings.DangerZoneSettings, first);
    DangerZoneSettings::Reset();
}

}  // namespace
