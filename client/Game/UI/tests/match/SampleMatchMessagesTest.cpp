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
#include "client/Game/UI/PingBubble.h"
#include "client/Game/UI/PingEvent.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Managers/TarvelManager.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/Events.h"
#include "platform/room/LoopbackRoomService.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"

namespace {

// A loopback room service that outlives the engine (and the room wrapper's client in it).
struct LoopbackRoom {
    room::LoopbackRoomService service;
};

// The sample bot match in its match scene with the HUD's messages and minimap.
class SampleMatchMessagesTest : public LoopbackRoom, public clienttest::CoreFixture {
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
        TarvelManager::SetClientFactory([this]() -> std::unique_ptr<room::IRoomClient> { return service.CreateClient(); });
        eng.Scenes().LoadScene("Scenes/Battleground");
    }
    ~SampleMatchMessagesTest() override {
        lockstepview::DefaultRunner::ShutdownAll();
        lockstepview::Events::Clear();
        ClearGameSceneHooks();
        HudRegistry::Clear();
        Tables::Clear();
        TarvelManager::SetClientFactory(nullptr);
    }
    // Plays until the match is on and the minimap shows the followed player.
    bool PlayUntilFollowed() {
        for (int frames = 0; frames < 30 * 20; ++frames) {
            Frames(1, 1.0 / 30);
            Sim::Frame* f = Verified();
            IngameController* hub = IngameController::Instance();
            if (f && f->Global()->GameState == Sim::GameState::Playing && hub && hub->CurrentReference().IsValid() &&
                MiniMap::Instance() && MiniMap::Instance()->LocalPlayerIcon())
                return true;
        }
        return false;
    }
    template <typename T>
    int Shown() {
        int shown = 0;
        for (T* e : eng.FindObjectsOfType<T>()) shown += e->GetGameObject().ActiveInHierarchy() ? 1 : 0;
        return shown;
    }
    Sim::Frame* Verified() {
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        return runner ? static_cast<Sim::Frame*>(runner->VerifiedFrame()) : nullptr;
    }
};

TEST_F(SampleMatchMessagesTest, MinimapKillLogServiceAndBubblesOnTheRunningMatch) {
    ASSERT_TRUE(PlayUntilFollowed()) << "the minimap never showed the followed player";
    MiniMap* map = MiniMap::Instance();
    EXPECT_TRUE(map->IsStarted());
    EXPECT_GT(map->ScaleFactor(), 0);

    // The local player's emoticon shows over its character, once (offline the room wrapper
    // delivers it to every local slot; only the signed-in account's shows it).
    ASSERT_NE(TarvelManager::Instance(), nullptr);
    Frames(1, 1.0 / 30);
    IngameController::Instance()->SendEmoticon(101);
    Frames(1, 1.0 / 30);
    EXPECT_EQ(Shown<Emoticon>(), 1);

    // The kill log is the announcer's to fill (its own tests); the service is there for it.
    EXPECT_NE(dynamic_cast<KillLog*>(HudRegistry::Service<IKillLog>()), nullptr);

    // Joined in a room, an emoticon and a team ping the local player's actor raises come back
    // to it and show one bubble each over its character (and the ping one minimap marker).
    for (int i = 0; i < 30 * 10 && Shown<Emoticon>() > 0; ++i) Frames(1, 1.0 / 30);
    ASSERT_EQ(Shown<Emoticon>(), 0);
    service.OpenRoom("match-1", 0);
    TarvelManager* tarvel = TarvelManager::Instance();
    auto join = tarvel->Join("match-1");
    for (int i = 0; i < 300 && !join.IsReady(); ++i) Frames(1, 1.0 / 30);
    ASSERT_TRUE(join.IsReady() && join.GetResult());
    ASSERT_TRUE(tarvel->JoinedInRoom());
    // The local player's slot is this client's actor in the room.
    Sim::Frame* f = Verified();
    const lockstep::EntityRef me = IngameController::Instance()->CurrentReference();
    const Sim::Player* player = f->TryGet<Sim::Player>(me);
    const Sim::Character* character = f->TryGet<Sim::Character>(me);
    ASSERT_TRUE(player && character);
    f->Context().SetPlayerActor(player->PlayerRef.Value, tarvel->RoomClient()->Room()->LocalActor);
    Frames(1, 1.0 / 30);
    ASSERT_EQ(Shown<Emoticon>(), 0);
    ASSERT_EQ(Shown<PingBubble>(), 0);

    tarvel->SendRawEvent(0, room::Value(std::int32_t{101}), room::ReceiverGroup::All);
    tarvel->SendRawEvent(1, PingEvent{3, 4, PingType::Assemble, 10, character->Team}.ToValue(), room::ReceiverGroup::All);
    for (int i = 0; i < 5; ++i) Frames(1, 1.0 / 30);
    EXPECT_EQ(Shown<Emoticon>(), 1);
    EXPECT_EQ(Shown<PingBubble>(), 1);
    EXPECT_EQ(MiniMap::Instance()->ActiveMarkers(MiniMap::Instance()->PingMarkerSource).size(), 1u);
}

}  // namespace
