#pragma once
// Sim::TypeRegistry: every type of the frame data with its size in bytes, handed to the
// lock-step kit when a match starts. The kit's own built-in types come first, then the game's
// (plain records, enumerations, input). Registering a name that is present is ignored, so the
// first size stays. Iteration is registration order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/OrderedMap.h"

namespace Sim {

class TypeRegistry {
public:
    struct TypeInfo {
        std::int32_t Size = 0;
        std::int32_t Align = 0;
        friend bool operator==(const TypeInfo&, const TypeInfo&) = default;
    };
    using Map = rk::OrderedMap<std::string, TypeInfo>;

    // Registers the built-in types, then the game's types.
    TypeRegistry();

    // Adds one entry unless the name is present; returns whether it was added.
    bool Register(std::string_view name, std::int32_t size, std::int32_t align);
    template <typename T>
    bool Register(std::string_view name) {
        return Register(name, static_cast<std::int32_t>(sizeof(T)), static_cast<std::int32_t>(alignof(T)));
    }

    // Read-only view of the dictionary, in registration order.
    const Map& Types() const { return types_; }
    bool Contains(std::string_view name) const;
    std::optional<std::int32_t> SizeOf(std::string_view name) const;

private:
    void RegisterBuiltIns();
    void RegisterGameTypes();
    Map types_;
};

}  // namespace Sim
