/*
 * Turns command objects into bytes and back through one table whose index is the id on the wire.
 * Add fills the table, Encode finds the id from the object's runtime type, and Decode uses the id
 * to pick the factory for the object it reads into. Both ends must therefore register the same
 * types in the same order.
 */
#include "platform/lockstep/Commands.h"

#include <stdexcept>

namespace lockstep {

std::int32_t CommandRegistry::Add(std::type_index type, std::string name, std::function<std::unique_ptr<DeterministicCommand>()> make) {
    // A repeated type keeps its first entry; the new name and factory are dropped.
    if (auto it = byType_.find(type); it != byType_.end()) return it->second;
    if (types_.size() >= (std::size_t{1} << kHeaderBits)) throw std::length_error("too many command types");
    const auto id = static_cast<std::int32_t>(types_.size());
    types_.push_back({std::move(name), std::move(make)});
    byType_.emplace(type, id);
    return id;
}

std::int32_t CommandRegistry::IdOf(const DeterministicCommand& command) const {
    // typeid yields the most derived type, so a subclass of a registered command needs its own
    // registration.
    auto it = byType_.find(std::type_index(typeid(command)));
    return it == byType_.end() ? -1 : it->second;
}

std::vector<std::uint8_t> CommandRegistry::Encode(const DeterministicCommand& command) const {
    const std::int32_t id = IdOf(command);
    if (id < 0) throw std::invalid_argument("command type is not registered");
    BitStream w;
    w.WriteBits(static_cast<std::uint64_t>(id), kHeaderBits);
    const_cast<DeterministicCommand&>(command).Serialize(w);
    return w.ToArray();
}

std::unique_ptr<DeterministicCommand> CommandRegistry::Decode(std::span<const std::uint8_t> bytes, std::string* error) const {
    auto fail = [error](std::string why) -> std::unique_ptr<DeterministicCommand> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    BitStream r = BitStream::ReaderView(bytes);
    if (!r.CanRead(kHeaderBits)) return fail("command shorter than its header");
    const auto id = static_cast<std::int32_t>(r.ReadBits(kHeaderBits));
    // Sixteen bits read unsigned are never negative, so the upper bound alone keeps the index in
    // range.
    if (id >= Count()) return fail("unknown command type " + std::to_string(id));
    std::unique_ptr<DeterministicCommand> command = types_[static_cast<std::size_t>(id)].Make();
    try {
        command->Serialize(r);
    } catch (const std::exception& ex) {
        return fail("command " + types_[static_cast<std::size_t>(id)].Name + ": " + ex.what());
    }
    const std::size_t left = r.BitsRemaining();
    // A command with one bool takes 16 + 1 = 17 bits, sent as 3 bytes, so 7 bits remain and must
    // be 0. An extra byte leaves 15, refused as 15 / 8 = 1 byte.
    if (left >= 8) return fail("command " + types_[static_cast<std::size_t>(id)].Name + ": " + std::to_string(left / 8) + " bytes left over");
    if (left > 0 && r.ReadBits(static_cast<int>(left)) != 0) return fail("command " + types_[static_cast<std::size_t>(id)].Name + ": non-zero padding");
    return command;
}

}  // namespace lockstep
