#pragma once
// Included by TarvelManager.h.

namespace TarvelExtensions {

template <typename T>
bool TryGetCustomProperties(const room::RoomState& room, std::string_view key, T& value) {
    for (const auto& [name, property] : room.Properties) {
        if (name != key) continue;
        if (std::optional<T> typed = property.template As<T>()) {
            value = *typed;
            return true;
        }
        break;
    }
    value = T{};
    return false;
}

template <typename T>
T GetCustomProperties(const room::RoomState& room, std::string_view key) {
    T value{};
    TryGetCustomProperties(room, key, value);
    return value;
}

inline bool SetCustomProperties(room::IRoomClient& client, std::string key, room::Value value) {
    room::ValueMap update;
    update.emplace_back(std::move(key), std::move(value));
    return client.SetRoomProperties(update);
}

}  // namespace TarvelExtensions
