/*
 * Turns the room client's callbacks into awaitable connect, join and rejoin attempts. An attempt
 * sets its state to Connecting or Joining and yields until a callback, delivered through the
 * listener and a Handle member, changes that state; the coroutine then reads the result and puts
 * the state back to None. OnUpdate drives the client by servicing it at intervals, so attempts
 * make progress only while updates run. Replaced clients wait in a retired list until the next
 * update, because one of them may still be on the call stack.
 */
#include "client/System/Managers/TarvelManager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/room/TcpRoomClient.h"

namespace {

// Stays empty until SetClientFactory is called, in which case Connect makes a TcpRoomClient.
TarvelManager::ClientFactory& InstalledClientFactory() {
    static TarvelManager::ClientFactory factory;
    return factory;
}

// "{0} != {1} ({2}={3})": the state that was expected and the one found.
std::logic_error StateMismatch(std::string_view field, std::string_view expected, std::string_view actual) {
    // A Connect during a running attempt gives "connectState != None (connectState=Connecting)".
    return std::logic_error(fmt::format("{0} != {1} ({2}={3})", field, expected, field, actual));
}

void LogFailure(std::string_view where, const std::exception& e) {
    rk::Log::Error("[TarvelManager] {}: {}", where, e.what());
}

}  // namespace

// Listener handed to every client the wrapper makes. It keeps a plain reference to its owner,
// which holds it in callbacks_, and it has no state of its own, so one object can serve successive
// clients.
class TarvelManager::Callbacks final : public room::RoomListener {
public:
    explicit Callbacks(TarvelManager& owner) : owner_(owner) {}
    void OnConnectedToMaster() override { owner_.HandleConnectedToMaster(); }
    void OnCustomAuthenticationFailed(const std::string& message) override { owner_.HandleCustomAuthenticationFailed(message); }
    void OnDisconnected(room::DisconnectCause cause) override { owner_.HandleDisconnected(cause); }
    void OnJoinedRoom() override { owner_.HandleJoinedRoom(); }
    void OnJoinRoomFailed(std::int32_t code, const std::string& message) override { owner_.HandleJoinRoomFailed(code, message); }
    void OnEvent(std::uint8_t code, std::int32_t sender, const room::Value& data) override { owner_.HandleEvent(code, sender, data); }
    // The plain connected and left-room callbacks do nothing.
    void OnRegionListReceived() override { HandleUnexpected("OnRegionListReceived"); }
    void OnCustomAuthenticationResponse(const room::ValueMap&) override { HandleUnexpected("OnCustomAuthenticationResponse"); }
    void OnFriendListUpdate() override { HandleUnexpected("OnFriendListUpdate"); }
    void OnCreatedRoom() override { HandleUnexpected("OnCreatedRoom"); }
    void OnCreateRoomFailed(std::int32_t, const std::string&) override { HandleUnexpected("OnCreateRoomFailed"); }
    void OnJoinRandomFailed(std::int32_t, const std::string&) override { HandleUnexpected("OnJoinRandomFailed"); }

private:
    TarvelManager& owner_;
};

// Connect copies the values it needs when an attempt starts, so a change made here takes effect at
// the next connect and not on a live connection.
TarvelManager::AppSettings& TarvelManager::Settings() {
    static AppSettings settings;
    return settings;
}

void TarvelManager::SetClientFactory(ClientFactory factory) { InstalledClientFactory() = std::move(factory); }

const char* TarvelManager::ToString(ConnectState state) {
    switch (state) {
        case ConnectState::None: return "None";
        case ConnectState::Connecting: return "Connecting";
        case ConnectState::Success: return "Success";
        case ConnectState::Failed: return "Failed";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

const char* TarvelManager::ToString(JoinState state) {
    switch (state) {
        case JoinState::None: return "None";
        case JoinState::Joining: return "Joining";
        case JoinState::Success: return "Success";
        case JoinState::Failed: return "Failed";
    }
    return "?";
}

// --- servicing -------------------------------------------------------------------------

void TarvelManager::OnUpdate() {
    retired_.clear();  // outside every callback of theirs
    // The countdown starts at 0, so the first update normally services at once. With 0.016 s
    // frames, 0.04 then falls to 0.024, 0.008 and -0.008: the third frame services, 0.048 s after
    // the last time.
    updateTime_ -= engine::Time::UnscaledDeltaTime();
    if (updateTime_ > 0) return;
    // No carry-over: the next call is a whole interval after this one.
    updateTime_ = ServiceInterval;
    ServiceClient();
}

void TarvelManager::ServiceClient() {
    if (!client_) return;
    // A failed service call is logged and tried again after the next interval, since the countdown
    // was already restarted.
    try {
        client_->Service();
    } catch (const std::exception& e) {
        LogFailure("Service", e);
    }
}

// The subscription goes first, so this disconnect does not come back through HandleDisconnected
// and reach the event's subscribers while the object is being torn down.
void TarvelManager::OnDestroy() {
    subscription_.Reset();
    if (client_) client_->Disconnect(room::DisconnectCause::ClientLogic);
    client_.reset();
    retired_.clear();
    Behaviour::OnDestroy();
}

// --- attempts --------------------------------------------------------------------------

tasks::Task<bool> TarvelManager::Connect() {
    if (connectState_ != ConnectState::None) throw StateMismatch("connectState", "None", ToString(connectState_));
    // Shutdown throws unless joinState_ is None. Join and Rejoin are already in Joining when they
    // call Connect, but they do so only when not Connected, so they do not take this branch.
    if (Connected()) Shutdown();

    connectState_ = ConnectState::Connecting;
    // A new client for every attempt; the wrapper listens to its callbacks and events. The old
    // one may be the caller (a rejoin started from its disconnect callback): it is dropped at the
    // next update, outside its own Service.
    subscription_.Reset();
    if (client_) retired_.push_back(std::move(client_));
    client_ = InstalledClientFactory() ? InstalledClientFactory()() : std::make_unique<room::TcpRoomClient>();
    if (!callbacks_) callbacks_ = std::make_unique<Callbacks>(*this);
    subscription_ = client_->AddListener(*callbacks_);

    std::int64_t uid = 0;
    std::string token;
    // Without a session the attempt still goes ahead, with UID 0 and an empty token.
    if (SessionData* session = SessionData::Instance()) {
        uid = session->Basic->UID;
        token = session->Basic->Token;
    }
    const AppSettings& app = Settings();
    room::ConnectSettings settings;
    settings.Host = app.Host;
    settings.Port = app.Port;
    settings.AppId = app.AppId;
    settings.Region = app.FixedRegion;
    settings.UserId = std::to_string(uid);
    settings.AuthParameters = {{"UserId", std::to_string(uid)}, {"Token", std::move(token)}};
    settings.AttemptTimeoutMicros = app.AttemptTimeoutMicros;

    // A refused start never enters the wait below, so the state is put back here; left at
    // Connecting, it would make every later Connect throw.
    if (!client_->Connect(settings)) {
        connectState_ = ConnectState::None;
        co_return false;
    }
    // The wrapper can be destroyed while this coroutine is suspended. The reference then tests
    // false, and it is tested before any member is read after each yield.
    const engine::Ref<TarvelManager> self(this);
    while (self && connectState_ == ConnectState::Connecting) co_await tasks::Yield();
    if (!self) co_return false;  // the wrapper went away (soft restart) during the attempt
    // The result is read before the reset. Between the callback and this point the state is still
    // Success or Failed, so another Connect is rejected until this one has finished.
    const bool ok = connectState_ == ConnectState::Success;
    connectState_ = ConnectState::None;
    co_return ok;
}

// The name is taken by value because the coroutine needs it after suspending, when the caller's
// string may be gone.
tasks::Task<bool> TarvelManager::Join(std::string roomName) {
    const engine::Ref<TarvelManager> self(this);
    if (joinState_ != JoinState::None) throw StateMismatch("joinState", "None", ToString(joinState_));
    // Set before connecting, so the connect phase already counts as part of the join: a second
    // Join throws and a Rejoin gives false.
    joinState_ = JoinState::Joining;
    if (!Connected()) {
        bool connected = false;
        try {
            connected = co_await Connect();
        } catch (...) {
            joinState_ = JoinState::None;
            throw;
        }
        if (!self) co_return false;  // the wrapper went away (soft restart) while connecting
        if (!connected) {
            joinState_ = JoinState::None;
            co_return false;
        }
    }
    if (latestRoomName_ == roomName && client_->InRoom()) client_->Leave();
    // Stored before the request goes out, so Rejoin has this name even when the join is refused or
    // fails.
    latestRoomName_ = roomName;
    if (!client_->JoinRoom(roomName)) {
        // Refused by the client (no request went out): no callback will end the attempt.
        joinState_ = JoinState::None;
        co_return false;
    }
    while (self && joinState_ == JoinState::Joining) co_await tasks::Yield();
    if (!self) co_return false;
    const bool ok = joinState_ == JoinState::Success;
    joinState_ = JoinState::None;
    co_return ok;
}

// Follows the same path as Join with the stored room name. A running join attempt is logged
// instead of thrown, but an exception from Connect, such as a connect attempt already under way,
// still reaches the caller.
tasks::Task<bool> TarvelManager::Rejoin() {
    const engine::Ref<TarvelManager> self(this);
    if (joinState_ != JoinState::None) {
        rk::Log::Error("[TarvelManager] Rejoin: {}", StateMismatch("joinState", "None", ToString(joinState_)).what());
        co_return false;
    }
    joinState_ = JoinState::Joining;
    if (!Connected()) {
        bool connected = false;
        try {
            connected = co_await Connect();
        } catch (...) {
            joinState_ = JoinState::None;
            throw;
        }
        if (!self) co_return false;  // the wrapper went away (soft restart) while connecting
        if (!connected) {
            joinState_ = JoinState::None;
            co_return false;
        }
    }
    // After a reconnect client_ is a new object, so the room name has to come from the wrapper.
    if (!client_->Rejoin(latestRoomName_)) {
        joinState_ = JoinState::None;
        co_return false;
    }
    while (self && joinState_ == JoinState::Joining) co_await tasks::Yield();
    if (!self) co_return false;
    const bool ok = joinState_ == JoinState::Success;
    joinState_ = JoinState::None;
    co_return ok;
}

void TarvelManager::SendRawEvent(std::uint8_t eventCode, const room::Value& data, room::ReceiverGroup receivers) {
    // Also covers a null client_, so the call below needs no check of its own.
    if (!JoinedInRoom()) return;
    client_->RaiseEvent(eventCode, data, receivers);
}

// Unlike HandleEvent, this applies no limit to the code and does not catch: an exception from a
// subscriber reaches the caller.
void TarvelManager::InvokeRawEventReceived(std::uint8_t eventCode, std::int32_t sender, const room::Value& data) {
    OnRawEventReceived.Invoke(eventCode, sender, data);
}

void TarvelManager::Shutdown() {
    if (connectState_ != ConnectState::None) throw StateMismatch("connectState", "None", ToString(connectState_));
    if (joinState_ != JoinState::None) throw StateMismatch("joinState", "None", ToString(joinState_));
    if (!client_) return;
    // Must come before Disconnect, otherwise the client's callback would raise OnDisconnected for
    // a shutdown the game asked for itself.
    subscription_.Reset();
    client_->Disconnect(room::DisconnectCause::ClientLogic);
    retired_.push_back(std::move(client_));  // dropped at the next update, as in Connect
}

// --- callbacks -------------------------------------------------------------------------

template <typename F>
void TarvelManager::Guarded(std::string_view callback, F&& work) {
    // The state mismatches thrown by the handlers end here as log lines, so they do not unwind
    // into the client's Service call. Exceptions not derived from std::exception pass through.
    try {
        work();
    } catch (const std::exception& e) {
        LogFailure(callback, e);
    }
}

// Only records the outcome; the waiting Connect picks it up when it next resumes. With no attempt
// running, the mismatch is logged and the state stays as it was.
void TarvelManager::HandleConnectedToMaster() {
    Guarded("OnConnectedToMaster", [this] {
        if (connectState_ != ConnectState::Connecting) throw StateMismatch("connectState", "Connecting", ToString(connectState_));
        connectState_ = ConnectState::Success;
    });
}

void TarvelManager::HandleCustomAuthenticationFailed(const std::string& debugMessage) {
    Guarded("OnCustomAuthenticationFailed", [this, &debugMessage] {
        // Logged before the state check, so the service's message is kept even when no attempt is
        // running.
        rk::Log::Warning("[TarvelManager] Custom authentication failed: {}", debugMessage);
        if (connectState_ != ConnectState::Connecting) throw StateMismatch("connectState", "Connecting", ToString(connectState_));
        connectState_ = ConnectState::Failed;
    });
}

// A disconnect is valid in any state, so there is no mismatch here. Both attempts can fail at
// once: a Join still waiting for its Connect has Connecting and Joining set. The states change
// before the event is raised, so a throwing subscriber cannot leave an attempt waiting. A
// subscriber that calls Rejoin at once succeeds in starting only if no join was running, because a
// failed one holds its state until its coroutine resumes.
void TarvelManager::HandleDisconnected(room::DisconnectCause cause) {
    Guarded("OnDisconnected", [this, cause] {
        if (connectState_ == ConnectState::Connecting) connectState_ = ConnectState::Failed;
        if (joinState_ == JoinState::Joining) joinState_ = JoinState::Failed;
        OnDisconnected.Invoke(cause);
    });
}

void TarvelManager::HandleJoinedRoom() {
    Guarded("OnJoinedRoom", [this] {
        rk::Log::Info("[TarvelManager] Joining room is successfully completed");
        if (joinState_ != JoinState::Joining) throw StateMismatch("joinState", "Joining", ToString(joinState_));
        joinState_ = JoinState::Success;
    });
}

void TarvelManager::HandleJoinRoomFailed(std::int32_t code, const std::string& message) {
    Guarded("OnJoinRoomFailed", [this, code, &message] {
        rk::Log::Warning("[TarvelManager] Joining room has been failed ({}: {})", code, message);
        if (joinState_ != JoinState::Joining) throw StateMismatch("joinState", "Joining", ToString(joinState_));
        // Ends the wait in Join or Rejoin, which then returns false; the code and message go no
        // further than the log.
        joinState_ = JoinState::Failed;
    });
}

void TarvelManager::HandleEvent(std::uint8_t code, std::int32_t sender, const room::Value& data) {
    // Codes above 99 belong to the lock-step kit and the room service.
    if (code > 99) return;
    Guarded("OnEvent", [&] { OnRawEventReceived.Invoke(code, sender, data); });
}

// Changes no state, so an attempt in progress keeps waiting for its own callback.
void TarvelManager::HandleUnexpected(std::string_view callback) {
    rk::Log::Error("[TarvelManager] {}: {}", callback, "not implemented: the game never expects this callback");
}

