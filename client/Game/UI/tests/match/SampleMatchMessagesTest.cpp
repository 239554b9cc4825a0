#include <gtest/gtest.h>

#include <memory>

#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/UI/Emoticon.h"
#include "client/Game/UI/GameUIMatch.h"
#include "client/Game/UI/GameUIMatchMessages.h"
#include "client/Game/UI/KillLog.h"
#include "client/Game/UI/MiniMap.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Managers/TarvelManager.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/Events.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"

namespace {

// The sample bot match in its match scene with the HUD's messages and minimap.
class SampleMatchMessagesTest : public clienttest::CoreFixture {
protected:
    SampleMatchMessagesTest() {
        eng.GetDevice().SetScreen(1280, 720, 96);
        eng.GetResources().SetProvider(
            std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(RK_SAMPLE_CONTENT_DIR)));
        // A test before this one in the process may have loaded the content and cleared the tables.
        if (!Tables::Map()) GameContent::Load(RK_SAMPLE_CONTENT_DIR);
        EXPECT_FALSE(RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty());
        AddGameSceneHook(MatchViewSceneHook);
        static const bool registered = (RegisterGameUIMatch(), RegisterMatchMessages(), true);
        (void)registered;
        eng.Scenes().LoadScene("Scenes/Battleground");
    }
    ~SampleMatchMessagesTest() override {
        lockstepview::DefaultRunner::ShutdownAll();
        lockstepview::Events::Clear();
        ClearGameSceneHooks();
        HudRegistry::Clear();
        Tables::Clear();
    }
    Sim::Frame* Verified() {
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        return runner ? static_cast<Sim::Frame*>(runner->VerifiedFrame()) : nullptr;
    }
};

TEST_F(SampleMatchMessagesTest, MinimapKillLogServiceAndEmoticonOnTheRunningMatch) {
    int frames = 0;
    for (; frames < 30 * 20; ++frames) {
        Frames(1, 1.0 / 30);
        Sim::Frame* f = Verified();
        IngameController* hub = IngameController::Instance();
        if (f && f->Global()->GameState == Sim::GameState::Playing && hub && hub->CurrentReference().IsValid() && MiniMap::Instance() &&
            MiniMap::Instance()->LocalPlayerIcon())
            break;
    }
    ASSERT_LT(frames, 30 * 20) << "the minimap never showed the followed player";
    MiniMap* map = MiniMap::Instance();
    EXPECT_TRUE(map->IsStarted());
    EXPECT_GT(map->ScaleFactor(), 0);

    // The local player's emoticon shows over its character, once (offline the room wrapper
    // delivers it to every local slot; only the signed-in account's shows it).
    ASSERT_NE(TarvelManager::Instance(), nullptr);
    Frames(1, 1.0 / 30);
    IngameController::Instance()->SendEmoticon(101);
    Frames(1, 1.0 / 30);
    int shown = 0;
    for (Emoticon* e : eng.FindObjectsOfType<Emoticon>()) shown += e->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(shown, 1);

    // The kill log is the announcer's to fill (its own tests); the service is there for it.
    EXPECT_NE(dynamic_cast<KillLog*>(HudRegistry::Service<IKillLog>()), nullptr);
}

}  // namespace
