#pragma once
// What the match's message, ping and minimap displays read of the running match: the frames, the
// followed entity, whether the match is playing, the 3D-UI root, the room (joined, raw events
// sent and received), the account's pilot and emoticon slots, and the camera's conversion of a
// world point into a canvas. The client installs the implementation on the running match
// (GameUIMatchMessages.cpp); tests install fakes. Without one every display stays idle.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/Event.h"
#include "platform/engine/Math.h"
#include "platform/lockstep/Refs.h"
#include "platform/room/Value.h"

namespace Sim {
class Frame;
}
namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class MatchMessagesHub {
public:
    virtual ~MatchMessagesHub() = default;
    virtual Sim::Frame* PredictedFrame() = 0;
    virtual Sim::Frame* VerifiedFrame() = 0;
    // The entity the view follows (None when nothing is followed).
    virtual lockstep::EntityRef CurrentReference() = 0;
    // The hub's local game state (Playing is 2); -1 without a hub.
    virtual int LocalGameState() = 0;
    // The hub exists and its match is being played.
    virtual bool IsIngamePlaying() = 0;
    virtual bool HasMatchController() = 0;
    // The 3D-UI root, or null.
    virtual engine::Transform* ThreeDUIRoot() = 0;
    // The room client is joined in a room.
    virtual bool IsRoomJoined() = 0;
    // Raises a raw event to every actor of the room (the sender too).
    virtual void SendRawEventToAll(std::uint8_t code, const room::Value& data) = 0;
    // The account's selected pilot and the emoticon id in a slot bit (0: none).
    virtual std::int32_t SelectedPilotId() = 0;
    virtual std::int32_t EmoticonIdBySlot(std::int32_t slot) = 0;
    virtual void SendEmoticon(std::int32_t emoticonId) = 0;
    // The match manager's map id (0: none).
    virtual std::int32_t MatchMapId() = 0;
    // The point of a world position in the local space of the canvas rectangle (as the main camera
    // sees it), or nothing without a camera.
    virtual std::optional<engine::Vector2> CanvasPoint(const engine::RectTransform& canvasRect, engine::Vector3 world) = 0;

    // Raised by the implementation: the hub's local state changed, a raw room event arrived
    // (code, sender actor, data).
    rk::Event<int> OnLocalGameStateChanged;
    rk::Event<std::uint8_t, std::int32_t, const room::Value&> OnRawEventReceived;

    // The installed hub, or null.
    static MatchMessagesHub* Current();
    static void Install(std::shared_ptr<MatchMessagesHub> hub);
};

// The match hub's local states the displays test.
inline constexpr int kLocalStatePlaying = 2;
