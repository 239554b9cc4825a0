#pragma once
// Sim::Input: the whole command one player gives the simulation for one tick.
//
// In the frame (input slots, BotData) it is an 8-byte record, alignment 2, little-endian:
//   0 EncodedMovementDirection (u8)  1 Flags (u8)  2 FireState (u8)  3 reserved (always 0)
//   4-5 EncodedFireAngle (s16, units of 8 raw FP)  6-7 EncodedFireMagnitude (u16, units of 2 raw)
// Between peers it travels as 7 bytes: the same fields without the reserved byte, packed as
// 8, 8, 8, 16 and 16 bits of the lock-step bit stream.
//
// FireState from a peer is kept as read (the format is the format), but only FireSlot() may be
// used to decide which skill slot to fire: a byte that names no fireable slot (3 RobotPassive,
// 6 PilotPassive, 7..255) counts as None, identically on every peer. Never index a slot table
// with the raw FireState.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>

#include "platform/lockstep/BitStream.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/FrameSerializer.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Fields.h"

namespace Sim {

// The fireable skill named by a FireState value, or None when the value names no skill slot
// (the passives, which cannot be fired, and every number that is no member).
constexpr FireState FireStateSlot(FireState state) {
    switch (state) {
        case FireState::RobotSkill1:
        case FireState::RobotSkill2:
        case FireState::PilotSkill1:
        case FireState::PilotSkill2:
            return state;
        default:
            return FireState::None;
    }
}

struct Input {
    static constexpr std::int32_t SIZE = 8;
    static constexpr std::int32_t ALIGNMENT = 2;
    static constexpr std::int32_t MAX_COUNT = 18;  // input slots, and players a match can hold
    static constexpr std::int32_t SERIALIZED_SIZE = 7;
    static constexpr std::int32_t HashSeed = 131;

    static constexpr std::uint8_t BitFire = 1;
    static constexpr std::uint8_t BitHealKit = 2;
    static constexpr std::uint8_t BitSkill1LevelUp = 4;
    static constexpr std::uint8_t BitSkill2LevelUp = 8;
    static constexpr std::uint8_t BitIsHolding = 16;
    static constexpr std::uint8_t BitIsCanceledCharge = 32;

    std::uint8_t EncodedMovementDirection = 0;  // 0 none, 1..180 a direction in 2-degree steps
    std::uint8_t Flags = 0;
    Sim::FireState FireState = Sim::FireState::None;
    std::uint8_t Reserved = 0;  // never sent, never read
    std::int16_t EncodedFireAngle = 0;
    std::uint16_t EncodedFireMagnitude = 0;

    // The movement direction: zero, or a unit vector (up rotated by (code - 1) x 2286 raw).
    lockstep::FPVector2 MovementVector() const;
    void SetMovementVector(lockstep::FPVector2 v);

    // Radians, a multiple of 8 raw (the setter truncates toward zero; |angle| >= 4 wraps).
    lockstep::FP FireAngle() const { return lockstep::FP::FromRaw(static_cast<std::int64_t>(EncodedFireAngle) * 8); }
    void SetFireAngle(lockstep::FP angle) {
        EncodedFireAngle = static_cast<std::int16_t>(static_cast<std::uint16_t>(angle.RawValue / 8));
    }
    // 0 to 1.0, a multiple of 2 raw (the setter truncates toward zero; 2.0 and above wrap).
    lockstep::FP FireMagnitude() const { return lockstep::FP::FromRaw(static_cast<std::int64_t>(EncodedFireMagnitude) * 2); }
    void SetFireMagnitude(lockstep::FP magnitude) {
        EncodedFireMagnitude = static_cast<std::uint16_t>(magnitude.RawValue / 2);
    }

    bool Fire() const { return GetFlag(BitFire); }
    void SetFire(bool v) { SetFlag(BitFire, v); }
    bool HealKit() const { return GetFlag(BitHealKit); }
    void SetHealKit(bool v) { SetFlag(BitHealKit, v); }
    bool Skill1LevelUp() const { return GetFlag(BitSkill1LevelUp); }
    void SetSkill1LevelUp(bool v) { SetFlag(BitSkill1LevelUp, v); }
    bool Skill2LevelUp() const { return GetFlag(BitSkill2LevelUp); }
    void SetSkill2LevelUp(bool v) { SetFlag(BitSkill2LevelUp, v); }
    bool IsHolding() const { return GetFlag(BitIsHolding); }
    void SetIsHolding(bool v) { SetFlag(BitIsHolding, v); }
    // Carried in the format; no simulation rule reads it.
    void SetIsCanceledCharge(bool v) { SetFlag(BitIsCanceledCharge, v); }

    // Whether any bit of the mask is set; SetFlag sets or clears exactly the mask's bits.
    bool GetFlag(std::uint8_t mask) const { return (Flags & mask) != 0; }
    void SetFlag(std::uint8_t mask, bool value) {
        Flags = static_cast<std::uint8_t>(value ? (Flags | mask) : (Flags & ~mask));
    }

    // The skill to fire this tick as far as slots are concerned: FireStateSlot(FireState).
    Sim::FireState FireSlot() const { return FireStateSlot(FireState); }

    // The 7-byte form, both ways (a reading stream fills this record; Reserved is untouched).
    static void Serialize(Input& input, lockstep::BitStream& stream);
    // The same through the frame serialiser (input slots in snapshots and checksums).
    static void Serialize(Input* input, lockstep::FrameSerializer& s) { Serialize(*input, s.Stream()); }
    // Writes a copy of the input.
    static void Write(lockstep::BitStream& stream, Input input);
    // Reads into a zeroed record. Throws lockstep::BitStreamError when fewer than 56 bits remain.
    static Input Read(lockstep::BitStream& stream);
    // The 7 bytes of one input, and the record decoded from exactly 7 bytes (std::invalid_argument
    // for any other length).
    static std::array<std::uint8_t, 7> ToBytes(const Input& input);
    static Input FromBytes(std::span<const std::uint8_t> bytes);

    // Seed 131; fields in name order EncodedFireAngle, EncodedFireMagnitude,
    // EncodedMovementDirection, FireState, Flags; h = h * 31 + field hash, wrapping at 32 bits.
    std::int32_t GetHashCode() const;

    friend bool operator==(const Input&, const Input&) = default;

    // The serialised fields, in wire order (the reserved byte is not one of them).
    static constexpr auto Fields() {
        return std::tuple{RK_FIELD(Input, EncodedMovementDirection), RK_FIELD(Input, Flags), RK_FIELD(Input, FireState),
                          RK_FIELD(Input, EncodedFireAngle), RK_FIELD(Input, EncodedFireMagnitude)};
    }
    static constexpr std::string_view TypeName = "Sim.Input";
};

static_assert(sizeof(Input) == Input::SIZE && alignof(Input) == Input::ALIGNMENT);
static_assert(std::is_trivially_copyable_v<Input>);

// The movement-direction code of an angle (radians, 0 along +Y, counter-clockwise positive):
// degrees d = (raw x 3754936) >> 16, rounded half up to n, m = n mod 360 in 0..359, code m / 2 + 1.
std::uint8_t EncodeDirectionAngle(lockstep::FP radians);
// The same from whole-and-fraction degrees (steps after the conversion to degrees).
std::uint8_t EncodeDirectionDegrees(lockstep::FP degrees);
// The angle a direction code stands for: (code - 1) x 2286 raw (code 0 gives 0).
constexpr lockstep::FP DecodeDirectionAngle(std::uint8_t code) {
    return lockstep::FP::FromRaw(code == 0 ? 0 : (static_cast<std::int64_t>(code) - 1) * 2286);
}

}  // namespace Sim
