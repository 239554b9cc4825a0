#pragma once
// Deterministic commands: a request that one player makes for one tick (the practice-mode cheat
// commands, for example), sent with that player's input and handed to the simulation of that tick
// on every peer.
//
// Wire form (the kit's bit stream): a 16-bit header with the command's type id (its position in
// the registry, from 0), then the command's own fields as its Serialize writes them; padding bits
// up to the next byte are 0. A command type with no fields is just the header.
//
// Decoding is strict so that every peer accepts or refuses the same bytes: an empty message, an
// unknown type id, fields that run past the end, more than the padding left over, or non-zero
// padding are refused before the bytes reach a frame. Field values are never judged here.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/lockstep/BitStream.h"

namespace lockstep {

class DeterministicCommand {
public:
    virtual ~DeterministicCommand() = default;
    // Writes (writing stream) or reads (reading stream) the fields in their fixed order. A
    // command that reads a count before an array checks the stream (CanRead) before it sizes the
    // array, so that a forged count cannot make it allocate without bound.
    virtual void Serialize(BitStream& stream) = 0;
};

class CommandRegistry {
public:
    static constexpr int kHeaderBits = 16;

    // Registers T (default-constructible, derived from DeterministicCommand) in the game's fixed
    // order and returns its type id. Registering a type twice returns its first id. At most
    // 65536 types.
    template <typename T>
    std::int32_t Register(std::string name) {
        static_assert(std::is_base_of_v<DeterministicCommand, T>, "commands derive from DeterministicCommand");
        return Add(std::type_index(typeid(T)), std::move(name), [] { return std::unique_ptr<DeterministicCommand>(std::make_unique<T>()); });
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(types_.size()); }
    bool Empty() const { return types_.empty(); }
    // The type id of a command object (-1 when its type is not registered).
    std::int32_t IdOf(const DeterministicCommand& command) const;
    template <typename T>
    std::int32_t IdOf() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? -1 : it->second;
    }
    const std::string& NameOf(std::int32_t id) const { return types_.at(static_cast<std::size_t>(id)).Name; }

    // The wire form of a command. Throws std::invalid_argument for a type that is not registered.
    // (Serialize is called on a writing stream, which only reads the command's fields.)
    std::vector<std::uint8_t> Encode(const DeterministicCommand& command) const;
    // The command of these bytes, or null (with the reason in error, when given) for bytes that
    // are not exactly one registered command.
    std::unique_ptr<DeterministicCommand> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr) const;
    bool IsValid(std::span<const std::uint8_t> bytes) const { return Decode(bytes) != nullptr; }

private:
    struct Entry {
        std::string Name;
        std::function<std::unique_ptr<DeterministicCommand>()> Make;
    };
    std::int32_t Add(std::type_index type, std::string name, std::function<std::unique_ptr<DeterministicCommand>()> make);
    std::vector<Entry> types_;
    std::unordered_map<std::type_index, std::int32_t> byType_;
};

}  // namespace lockstep
