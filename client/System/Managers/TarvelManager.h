#pragma once
// The realtime room wrapper: owns the room client of a match (room::IRoomClient), connects it
// with custom authentication (the account UID and session token), joins or rejoins the match's
// room by name, services the client on the main thread every 0.04 s of unscaled time, carries
// the game's raw room events (codes 0-99) and shuts the client down. Main thread only.
//
//   TarvelManager* tarvel = TarvelManager::Instance();
//   bool joined = co_await tarvel->Join(matchId);          // connects first when needed
//   tarvel->SendRawEvent(4, room::Value(uid), room::ReceiverGroup::MasterClient);
//   tarvel->OnRawEventReceived.Subscribe([](std::uint8_t code, std::int32_t sender, const room::Value& data) { ... });
//
// Attempts end only through the client's callbacks (the platform client guarantees exactly one
// per attempt). A callback that arrives when no attempt runs, and every callback the game never
// expects, is a failure that is logged; nothing escapes the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/RakmoorsCore/SuperObject.h"
#include "client/System/Managers/BuildSettings.h"
#include "platform/base/Event.h"
#include "platform/room/IRoomClient.h"
#include "platform/tasks/Task.h"

class TarvelManager final : public SuperObject::Behaviour<TarvelManager> {
public:
    enum class ConnectState : std::int32_t { None = 0, Connecting = 1, Success = 2, Failed = 3 };
    enum class JoinState : std::int32_t { None = 0, Joining = 1, Success = 2, Failed = 3 };

    // The room service's application settings: one shared object for every client the wrapper
    // makes. The game writes only FixedRegion (from the completed matchmaking push).
    struct AppSettings {
        std::string Host = BuildSettings::RoomRelayHost;
        std::uint16_t Port = BuildSettings::RoomRelayPort;
        std::string AppId = "rakmoor";
        std::string AppVersion;
        std::string FixedRegion;
        std::int64_t AttemptTimeoutMicros = 10'000'000;
    };
    static AppSettings& Settings();

    // Makes the room client of each Connect (the protocol of the application settings). The
    // default makes a TcpRoomClient to Settings().Host:Port; tests install the loopback's.
    using ClientFactory = std::function<std::unique_ptr<room::IRoomClient>()>;
    static void SetClientFactory(ClientFactory factory);

    // Seconds between two service calls of the client (unscaled time).
    static constexpr double ServiceInterval = 0.04;

    // Raw room events with codes 0-99: code, sender actor number, data (Nil when absent).
    rk::Event<std::uint8_t, std::int32_t, const room::Value&> OnRawEventReceived;
    rk::Event<room::DisconnectCause> OnDisconnected;

    // The current client: replaced at every connect, null after shutdown.
    room::IRoomClient* RoomClient() const { return client_.get(); }
    // A client exists and is connected and ready for operations.
    bool Connected() const { return client_ && client_->IsConnectedAndReady(); }
    // Connected and in a room.
    bool JoinedInRoom() const { return Connected() && client_->InRoom(); }
    // The client's current room; null without a client or outside a room.
    const room::RoomState* Room() const { return client_ ? client_->Room() : nullptr; }

    ConnectState GetConnectState() const { return connectState_; }
    JoinState GetJoinState() const { return joinState_; }
    const std::string& LatestRoomName() const { return latestRoomName_; }
    double UpdateTime() const { return updateTime_; }

    // True when the service accepted the connection and the authentication. Fails
    // (std::logic_error) while a connect attempt runs.
    tasks::Task<bool> Connect();
    // True when the client is in the named room (connects first when needed). Fails
    // (std::logic_error) while a join attempt runs.
    tasks::Task<bool> Join(std::string roomName);
    // True when the client is back in LatestRoomName(); while a join attempt runs it logs and
    // gives false.
    tasks::Task<bool> Rejoin();
    // Only when JoinedInRoom(): the event goes reliably (never cached) to the receiver group.
    void SendRawEvent(std::uint8_t eventCode, const room::Value& data, room::ReceiverGroup receivers);
    // Raises OnRawEventReceived locally (offline matches show emoticons this way).
    void InvokeRawEventReceived(std::uint8_t eventCode, std::int32_t sender, const room::Value& data);
    // Disconnects and drops the client (no OnDisconnected: the wrapper stops listening first).
    // Fails (std::logic_error) while a connect or join attempt runs, changing nothing.
    void Shutdown();

    static const char* ToString(ConnectState state);
    static const char* ToString(JoinState state);

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // The client's callbacks, forwarded to the Handle... members.
    class Callbacks;
    friend class Callbacks;
    void HandleConnectedToMaster();
    void HandleCustomAuthenticationFailed(const std::string& debugMessage);
    void HandleDisconnected(room::DisconnectCause cause);
    void HandleJoinedRoom();
    void HandleJoinRoomFailed(std::int32_t code, const std::string& message);
    void HandleEvent(std::uint8_t code, std::int32_t sender, const room::Value& data);
    static void HandleUnexpected(std::string_view callback);

    // Runs a callback's work; a failure is logged and the frame goes on.
    template <typename F>
    void Guarded(std::string_view callback, F&& work);
    void ServiceClient();

    std::unique_ptr<room::IRoomClient> client_;
    std::vector<std::unique_ptr<room::IRoomClient>> retired_;  // replaced or shut down, dropped at the next update
    std::unique_ptr<room::RoomListener> callbacks_;
    room::ListenerSubscription subscription_;
    std::string latestRoomName_;
    ConnectState connectState_ = ConnectState::None;
    JoinState joinState_ = JoinState::None;
    double updateTime_ = 0;
};

// Custom properties of a room (the only form the game reads is the room's bool "IsStarted").
namespace TarvelExtensions {

// The value when the property is present and of type T, else T's default.
template <typename T>
T GetCustomProperties(const room::RoomState& room, std::string_view key);
template <typename T>
bool TryGetCustomProperties(const room::RoomState& room, std::string_view key, T& value);
// Sends a property update holding that one pair; the service's answer (false: not sent).
bool SetCustomProperties(room::IRoomClient& client, std::string key, room::Value value);

}  // namespace TarvelExtensions

#include "client/System/Managers/TarvelExtensions.inl"
