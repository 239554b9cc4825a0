#pragma once
// The frame serializer: a bit stream plus the frame being written or read. Component, record and
// globals serializers visit their fields in layout order and hand each to Serialize; the same
// routine reads when the serializer is reading. Collection handles are written as their 32-bit
// values (the heap's contents are visited by the frame serializer itself).
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/lockstep/BitStream.h"
#include "platform/lockstep/Heap.h"

namespace lockstep {

class Frame;

class FrameSerializer {
public:
    FrameSerializer(BitStream& stream, Frame* frame) : stream_(stream), frame_(frame) {}

    bool Writing() const { return stream_.Writing(); }
    bool Reading() const { return stream_.Reading(); }
    BitStream& Stream() { return stream_; }
    Frame* GetFrame() const { return frame_; }

    // Integers at their width, FP, vectors, references and Bool32 as the bit stream writes them.
    // bool is written as 32 bits here (component booleans are 32-bit values).
    template <typename T>
    void Serialize(T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            std::int32_t b = v ? 1 : 0;
            stream_.Serialize(b);
            v = b != 0;
        } else if constexpr (std::is_enum_v<T>) {
            stream_.SerializeEnum(v);
        } else {
            stream_.Serialize(v);
        }
    }
    template <typename T>
    void Serialize(ListPtr<T>& p) { stream_.Serialize(p.Ptr); }
    template <typename T>
    void Serialize(HashSetPtr<T>& p) { stream_.Serialize(p.Ptr); }
    template <typename K, typename V>
    void Serialize(DictionaryPtr<K, V>& p) { stream_.Serialize(p.Ptr); }
    // A fixed array element by element with the given element serializer.
    template <typename T, std::size_t N, typename F>
    void SerializeArray(T (&arr)[N], F&& element) {
        for (std::size_t i = 0; i < N; ++i) element(&arr[i], *this);
    }
    template <typename T, std::size_t N>
    void SerializeArray(T (&arr)[N]) {
        for (std::size_t i = 0; i < N; ++i) Serialize(arr[i]);
    }

private:
    BitStream& stream_;
    Frame* frame_;
};

}  // namespace lockstep
