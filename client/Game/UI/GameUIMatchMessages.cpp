/*
 * Connects the message displays to the objects that run a match. One class answers the displays'
 * questions by looking up the controller, runner, room or session on each call and storing none of
 * them, so a lookup that fails turns into a neutral answer such as null, false or zero. The other
 * works the opposite way: it subscribes to the controller and the room and passes their events to
 * whichever hub is current. A scene hook puts both in place for each game scene.
 */
#include "client/Game/UI/GameUIMatchMessages.h"

#include "client/Game/GameScenes.h"
#include "client/Game/IngameController.h"
#include "client/Game/UI/MatchMessagesCanvas.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Component.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/Events.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/Frame.h"

namespace {

class HubMatchMessages final : public MatchMessagesHub {
public:
    // Null has two causes: no default runner, or a frame that is not a Sim::Frame, in which case
    // the dynamic_cast fails. Callers have to check the result before use.
    Sim::Frame* PredictedFrame() override {
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        return runner ? dynamic_cast<Sim::Frame*>(runner->PredictedFrame()) : nullptr;
    }
    Sim::Frame* VerifiedFrame() override {
        lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
        return runner ? dynamic_cast<Sim::Frame*>(runner->VerifiedFrame()) : nullptr;
    }
    lockstep::EntityRef CurrentReference() override {
        IngameController* hub = IngameController::Instance();
        return hub ? hub->CurrentReference() : lockstep::EntityRef::None;
    }
    int LocalGameState() override {
        IngameController* hub = IngameController::Instance();
        // -1 stands for a missing controller; otherwise the number is the controller's own enum
        // value.
        return hub ? static_cast<int>(hub->LocalGameState()) : -1;
    }
    bool IsIngamePlaying() override { return IngameController::IsIngamePlaying(); }
    bool HasMatchController() override { return IngameController::HasInstance(); }
    engine::Transform* ThreeDUIRoot() override {
        IngameController* hub = IngameController::Instance();
        return hub ? hub->ThreeDUIRootTransform : nullptr;
    }
    bool IsRoomJoined() override {
        TarvelManager* tarvel = TarvelManager::Exists() ? TarvelManager::Instance() : nullptr;
        return tarvel && tarvel->JoinedInRoom();
    }
    void SendRawEventToAll(std::uint8_t code, const room::Value& data) override {
        if (TarvelManager* tarvel = TarvelManager::Exists() ? TarvelManager::Instance() : nullptr)
            tarvel->SendRawEvent(code, data, room::ReceiverGroup::All);
    }
    std::int32_t SelectedPilotId() override {
        const SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
        // 0 means that no pilot is known, because the session or its pilot part is absent.
        return session && session->Pilot ? session->Pilot->SelectedID : 0;
    }
    std::int32_t EmoticonIdBySlot(std::int32_t slot) override {
        const SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
        return session && session->Emoticon ? session->Emoticon->GetEmoticonIdBySlot(slot) : 0;
    }
    void SendEmoticon(std::int32_t emoticonId) override {
        if (IngameController* hub = IngameController::Instance()) hub->SendEmoticon(emoticonId);
    }
    std::int32_t MatchMapId() override {
        MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
        return match ? match->MapID() : 0;
    }
    // Returns no value while there is no main camera. Otherwise the pivot's share of the size is
    // taken off: on a 1280 by 720 rectangle with its pivot at 0.5, 0.5, a corner-based point of
    // 100, 50 becomes -540, -310, and 640, 360 becomes 0, 0.
    std::optional<engine::Vector2> CanvasPoint(const engine::RectTransform& canvasRect, engine::Vector3 world) override {
        if (!engine::Camera::Main()) return std::nullopt;
        const engine::Vector2 fromCorner = DravoUIExtensions::GetLocalPositionFromWorldPosition(canvasRect, world);
        // From the rectangle's lower-left corner to its pivot's local space.
        const engine::Vector2 size = canvasRect.Size();
        const engine::Vector2 pivot = canvasRect.Pivot();
        return engine::Vector2{fromCorner.x - size.x * pivot.x, fromCorner.y - size.y * pivot.y};
    }
};

// On the hub object: forwards the hub's state changes and the room's raw events to the installed
// MatchMessagesHub while it lives. The emoticon and ping bubbles over the characters are the
// Player views' (each listens to the room for its own player); the kill log is fed by the
// match's announcer (EventsListener).
class MatchMessagesForwarder final : public engine::Component {
public:
    void OnEnable() override {
        // This check is handed over with the handler and tests a Ref to the component, because the
        // handler itself captures nothing that could tell whether the component still exists.
        auto alive = [self = engine::Ref<MatchMessagesForwarder>(this)] { return static_cast<bool>(self); };
        if (IngameController* hub = IngameController::Instance())
            state_ = hub->OnLocalGameStateChanged.Subscribe(
                [](IngameController::GameState s) {
                    // The hub is looked up when the event arrives, not when subscribing, so a hub
                    // installed later still receives it. With no current hub the event is dropped.
                    if (MatchMessagesHub* m = MatchMessagesHub::Current()) m->OnLocalGameStateChanged(static_cast<int>(s));
                },
                alive);
        ListenToRoom();
    }
    // The room wrapper may come after the scene (an offline match makes it on its first emoticon).
    void OnUpdate() override {
        // A zero token means not yet subscribed, so the attempt is repeated on each update until
        // the room manager exists and hands out a token.
        if (!raw_) ListenToRoom();
    }
    // Call this only while raw_ is zero: a second subscription would overwrite the token, and
    // OnDisable could then no longer remove the first one.
    void ListenToRoom() {
        auto alive = [self = engine::Ref<MatchMessagesForwarder>(this)] { return static_cast<bool>(self); };
        if (TarvelManager* tarvel = TarvelManager::Exists() ? TarvelManager::Instance() : nullptr)
            raw_ = tarvel->OnRawEventReceived.Subscribe(
                [](std::uint8_t code, std::int32_t sender, const room::Value& data) {
                    if (MatchMessagesHub* m = MatchMessagesHub::Current()) m->OnRawEventReceived(code, sender, data);
                },
                alive);
    }
    void OnDisable() override {
        if (IngameController* hub = IngameController::Instance(); hub && state_) hub->OnLocalGameStateChanged.Unsubscribe(state_);
        if (raw_ && TarvelManager::Exists())
            if (TarvelManager* tarvel = TarvelManager::Instance()) tarvel->OnRawEventReceived.Unsubscribe(raw_);
        // Clearing both tokens lets the next OnEnable start afresh; a stale raw_ would keep
        // OnUpdate from subscribing again.
        state_ = raw_ = 0;
    }

private:
    rk::EventToken state_ = 0, raw_ = 0;
};

}  // namespace

void RegisterMatchMessages() {
    matchmessages::RegisterMatchMessagesUI();
    // The hub and the forwarder only need to exist before the scene's first frame of updates.
    AddGameSceneHook([](GameSceneContext& context) {
        // Each scene gets a new hub object. It is installed before the forwarder is added, so an
        // event that arrives right after subscribing already finds a current hub.
        MatchMessagesHub::Install(std::make_shared<HubMatchMessages>());
        context.Root.AddComponent<MatchMessagesForwarder>();
    });
}
