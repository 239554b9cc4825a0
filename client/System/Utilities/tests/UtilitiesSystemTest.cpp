/*
 * Checks the version text built from the app version and a build file, and the restart routine
 * that swaps scenes over several frames. Both tests run on the fixture's engine, while the
 * streaming path is static and has to be put back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Utilities/UtilitiesSystem.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneManager.h"

namespace {

class SystemTest : public clienttest::CoreFixture {
protected:
    // Runs even after a failed assertion, so later tests do not inherit the temporary directory.
    ~SystemTest() override { Utilities::System::SetStreamingAssetsPath("StreamingAssets"); }
};

TEST_F(SystemTest, VersionStringReadsTheBuildInfoOrSaysUnknown) {
    eng.GetDevice().SetAppVersion("1.2.3");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rk_s41c_streaming";
    std::filesystem::create_directories(dir);
    // A directory that does not exist must give "unknown" in the brackets, not an error.
    Utilities::System::SetStreamingAssetsPath((dir / "missing").string());
    EXPECT_EQ(Utilities::System::GetVersionString(), "1.2.3 [unknown]");
    std::ofstream(dir / "BuildInfo.txt", std::ios::binary) << "build 42 한글";
    Utilities::System::SetStreamingAssetsPath(dir.string());
    EXPECT_EQ(Utilities::System::GetVersionString(), "1.2.3 [build 42 한글]");
    std::filesystem::remove_all(dir);
}

TEST_F(SystemTest, RestartLoadsTheRestartSceneInPlaceOfTheCurrentOnes) {
    // The static initializer registers the scene once per process, even if the test is repeated.
    static const bool registered = (engine::RegisterScene("Restart", [](engine::Scene) {}), true);
    (void)registered;
    const engine::RoutineHandle run = Utilities::System::RestartApplication();
    ASSERT_TRUE(run.IsRunning());
    // The limit of ten frames turns a stuck restart into a failure instead of an endless loop.
    for (int i = 0; i < 10 && run.IsRunning(); ++i) Frames(1);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(eng.Scenes().GetActiveScene().Name(), "Restart");
}

}  // namespace
