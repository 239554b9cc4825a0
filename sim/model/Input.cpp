/*
 * Converts a player's command between its in-frame record, its 7-byte form and the vectors that
 * rules use. Movement goes from vector to angle to whole degrees to a one-byte code, and back
 * through DecodeDirectionAngle. ToBytes and FromBytes wrap Write and Read, which check the
 * stream's direction and then share one Serialize.
 */
#include "sim/model/Input.h"

#include <stdexcept>


namespace Sim {

using lockstep::FP;
using lockstep::FPVector2;

std::uint8_t EncodeDirectionDegrees(FP degrees) {
    const std::int64_t raw = degrees.RawValue;
    // Round half up: floor(d + 0.5) = (raw >> 16) + bit 15 of raw.
    const std::int64_t n = (raw >> 16) + ((raw >> 15) & 1);
    // C++ remainder keeps the sign, hence the added turn: -90 gives -90, then 270, which becomes
    // code 136.
    const std::int64_t m = ((n % 360) + 360) % 360;
    // Maps 0..359 to 1..180, leaving 0 free to mean no movement. Halving drops the odd degree, so
    // 90 and 91 both give 46.
    return static_cast<std::uint8_t>(m / 2 + 1);
}

std::uint8_t EncodeDirectionAngle(FP radians) {
    // Multiplication by 57.2957763671875 (raw 3754936), arithmetic shift: rounded toward -inf.
    const lockstep::Int128 product = static_cast<lockstep::Int128>(radians.RawValue) * 3754936;
    // A quarter turn, raw 102944, becomes raw 5898256, which rounds to 90 degrees.
    return EncodeDirectionDegrees(FP::FromRaw(static_cast<std::int64_t>(product >> 16)));
}

FPVector2 Input::MovementVector() const {
    if (EncodedMovementDirection == 0) return FPVector2::Zero;
    return FPVector2::Rotate(FPVector2::Up, DecodeDirectionAngle(EncodedMovementDirection));
}

void Input::SetMovementVector(FPVector2 v) {
    if (v.X.RawValue == 0 && v.Y.RawValue == 0) {
        EncodedMovementDirection = 0;
        return;
    }
    // X is negated because angles run counter-clockwise from +Y: (1, 0) gives -90 degrees. Only
    // the direction survives; the length of v is lost.
    EncodedMovementDirection = EncodeDirectionAngle(lockstep::FPMath::Atan2(-v.X, v.Y));
}

void Input::Serialize(Input& input, lockstep::BitStream& stream) {
    rk::fields::Serialize(input, stream);
}

void Input::Write(lockstep::BitStream& stream, Input input) {
    if (!stream.Writing()) throw std::logic_error("Input::Write needs a writing stream");
    Serialize(input, stream);
}

Input Input::Read(lockstep::BitStream& stream) {
    if (!stream.Reading()) throw std::logic_error("Input::Read needs a reading stream");
    // Checked before any field is read, so a short stream fails without being partly consumed.
    if (!stream.CanRead(SERIALIZED_SIZE * 8)) {
        throw lockstep::BitStreamError("Input::Read: fewer than 56 bits remain");
    }
    Input input{};
    Serialize(input, stream);
    return input;
}

std::array<std::uint8_t, 7> Input::ToBytes(const Input& input) {
    // One fixed writer per thread, reset for each input: encoding the local input every tick
    // allocates nothing once the writer exists.
    thread_local lockstep::BitStream stream = lockstep::BitStream::Writer(SERIALIZED_SIZE);
    // Without this, the bytes of the thread's previous input would still be in the writer.
    stream.Reset();
    Write(stream, input);
    std::array<std::uint8_t, 7> out{};
    const auto bytes = stream.Bytes();
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

Input Input::FromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != static_cast<std::size_t>(SERIALIZED_SIZE)) {
        throw std::invalid_argument("Input::FromBytes: an input is exactly 7 bytes");
    }
    lockstep::BitStream stream = lockstep::BitStream::ReaderView(bytes);
    return Read(stream);
}

std::int32_t Input::GetHashCode() const { return rk::fields::Hash(*this); }

}  // namespace Sim
