#include <gtest/gtest.h>

#include "platform/lockstep/tests/KitFixture.h"

namespace kittest {

TEST(FrameSystems, EnableSafelyByNameFindsTheFirstSystemOfThatName) {
    LogScope log;
    std::vector<std::unique_ptr<SystemBase>> kids;
    kids.push_back(std::make_unique<Recorder>("Soul", false));
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<Recorder>("A"));
    systems.push_back(std::make_unique<SystemGroup>("G", std::move(kids)));
    systems.push_back(std::make_unique<Recorder>("Soul", false));  // a later one of the same name
    auto ctx = MakeContext(std::move(systems));
    EXPECT_EQ(ctx->Systems().IndexOfName("Soul"), 2);  // depth first: A=0, G=1, Soul=2, Soul=3
    EXPECT_EQ(ctx->Systems().IndexOfName("soul"), -1);  // exact names only
    EXPECT_EQ(ctx->Systems().IndexOfName(""), -1);
    Frame f(*ctx);
    f.InitializeSystems();
    log.lines.clear();

    {
        rk::LogCapture cap;
        const auto before = f.Systems();
        f.SystemEnableSafely(std::string_view("Missing"));
        EXPECT_EQ(f.Systems(), before);  // no such system: nothing changes, nothing is logged
        EXPECT_TRUE(cap.Lines().empty());
    }
    f.SystemEnableSafely(std::string_view("Soul"));
    EXPECT_TRUE(f.SystemIsEnabledSelf(2));
    EXPECT_FALSE(f.SystemIsEnabledSelf(3));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Soul:enabled"}));
    log.lines.clear();
    f.SystemEnableSafely(std::string_view("Soul"));  // already enabled: no second hook
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace kittest
