/*
 * Checks how the unit scales are read from a text asset, and which of two simulation frames an
 * entity view reads for its binding. The scale test gives each case its own engine and provider
 * and resets the shared UnitConfigs around it, so no case sees another's values. The frame test
 * takes a view from the fixture's match and compares frame pointers, not their contents.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Game/EntityViewExtensions.h"
#include "client/Game/tests/GameViewFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace {

// Serves one text asset, or nothing.
class OneText : public engine::ResourceProvider {
public:
    explicit OneText(std::string text) : text_(std::move(text)) {}
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        // An empty text plays the part of a missing asset, so a case needs no separate provider
        // for it.
        if (text_.empty() || path != "UnitConfigs.json") return nullptr;
        return std::make_shared<engine::TextAsset>(text_);
    }

private:
    std::string text_;
};

TEST(UnitConfigsTest, TheAssetsScalesOrItsDefaultsAndAWarningWhenItIsMissing) {
    struct Case {
        std::string name, document;
        bool found;
        float pilot, robot;
    };
    // A key that the document lacks keeps its default, 1.2 for the pilot and 0.7 for the robot:
    // the "one scale" row gives 1.2 and 0.9. A document that cannot be parsed still yields an
    // instance, with both defaults. Only the missing asset yields none, so the zeros in that row
    // are not compared.
    for (const Case& c : {Case{"missing", "", false, 0, 0}, Case{"both scales", R"({"IngamePilotScale": 1.5, "IngameRobotScale": 0.5})", true, 1.5f, 0.5f},
                          Case{"one scale", R"({"IngameRobotScale": 0.9})", true, 1.2f, 0.9f},
                          Case{"not a document", "{", true, 1.2f, 0.7f}}) {
        engine::Engine eng;
        eng.GetResources().SetProvider(std::make_shared<OneText>(c.document));
        // Must come before Instance(), so that the case loads its own document instead of getting
        // the previous case's scales.
        UnitConfigs::Reset();
        std::vector<std::string> warnings;
        const rk::Log::Sink previous = rk::Log::SetSink([&](rk::LogLevel level, std::string_view line) {
            if (level == rk::LogLevel::Warning) warnings.emplace_back(line);
        });
        const UnitConfigs* configs = UnitConfigs::Instance();
        // The sink refers to this pass's warnings vector, so it is taken out before an ASSERT can
        // leave the test.
        rk::Log::SetSink(previous);
        ASSERT_EQ(configs != nullptr, c.found) << c.name;
        if (!c.found) {
            // An ASSERT, because back() on an empty vector is undefined.
            ASSERT_FALSE(warnings.empty()) << c.name;
            EXPECT_NE(warnings.back().find("Couldn't Load UnitConfigs"), std::string::npos) << c.name;
            continue;
        }
        EXPECT_FLOAT_EQ(configs->IngamePilotScale, c.pilot) << c.name;
        EXPECT_FLOAT_EQ(configs->IngameRobotScale, c.robot) << c.name;
    }
    UnitConfigs::Reset();
}

class EntityViewFrameTest : public gametest::GameViewTest {};

TEST_F(EntityViewFrameTest, AViewReadsTheFrameOfItsBinding) {
    const lockstep::EntityRef e = Player(1);
    // The view exists only after the updater has run, hence one frame before the lookup.
    Frames(1);
    lockstepview::EntityView* view = updater->TryGetView(e);
    ASSERT_NE(view, nullptr);
    viewtest::SimFrame other;
    struct Case {
        lockstepview::EntityViewBindBehaviour bind;
        const Sim::Frame* expected;
    };
    // A Verified view takes the first frame passed to GetFrame, a NonVerified one the second.
    for (const Case c : {Case{lockstepview::EntityViewBindBehaviour::Verified, frame.get()},
                         Case{lockstepview::EntityViewBindBehaviour::NonVerified, other.get()}}) {
        view->BindBehaviour = c.bind;
        EXPECT_EQ(EntityViewExtensions::GetFrame(*view, frame.get(), other.get()), c.expected);
    }
    // Without a frame in the hub TryGetFrame has to fail, even though the pointer handed to it
    // starts out non-null.
    hub.frame = nullptr;
    const Sim::Frame* none = frame.get();
    EXPECT_FALSE(EntityViewExtensions::TryGetFrame(*view, none));
    hub.frame = frame.get();
}

}  // namespace
