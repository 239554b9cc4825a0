#pragma once
// Base of everything that lives in the scene tree (objects and components) and the weak handle
// that tells whether it is gone. An object is "gone" from the moment it is destroyed (at the end
// of the frame after Destroy, at once after DestroyImmediate); its memory is released only when no
// lifecycle hook is running, so a hook that destroys its own object never runs on freed memory.
//
// Where the liveness lives: an object made by `new` (every object and component the engine makes)
// has its life token in the same heap block, just before the object, so that a handle's test
// reads the cache line that the object's own first fields share, not a block of its own. The
// block is given back when both the object and the last handle to it are gone; in between only
// the token is read (under AddressSanitizer the dead object's bytes are poisoned). An object made
// any other way (on the stack, as a member, by make_shared) gets a token of its own.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Engine;
class Object;

// Shared between an object and its handles: counted, and released by the last of them.
struct alignas(16) LifeToken {
    std::atomic<std::uint32_t> refs{1};
    bool alive = true;
    bool inBlock = false;         // at the head of the object's own block
    std::uint32_t bodySize = 0;   // the object's bytes after it, when inBlock

    void Acquire() noexcept { refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept {
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) Free(this);
    }

private:
    static void Free(LifeToken* token) noexcept;
};

// A counted reference to an object's life token: tells whether the object still lives, and keeps
// nothing of the object alive but the token (and, for objects made by `new`, their block's bytes).
class LifeRef {
public:
    LifeRef() = default;
    explicit LifeRef(LifeToken* token) noexcept : token_(token) {
        if (token_) token_->Acquire();
    }
    LifeRef(const LifeRef& o) noexcept : LifeRef(o.token_) {}
    LifeRef(LifeRef&& o) noexcept : token_(o.token_) { o.token_ = nullptr; }
    LifeRef& operator=(const LifeRef& o) noexcept {
        if (o.token_) o.token_->Acquire();
        if (token_) token_->Release();
        token_ = o.token_;
        return *this;
    }
    LifeRef& operator=(LifeRef&& o) noexcept {
        if (this != &o) {
            if (token_) token_->Release();
            token_ = o.token_;
            o.token_ = nullptr;
        }
        return *this;
    }
    ~LifeRef() {
        if (token_) token_->Release();
    }

    bool Alive() const noexcept { return token_ && token_->alive; }
    bool Empty() const noexcept { return token_ == nullptr; }
    void Reset() noexcept {
        if (token_) token_->Release();
        token_ = nullptr;
    }

private:
    LifeToken* token_ = nullptr;
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects made by `new` carry their life token in their own block (see the top of the file).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* body) noexcept;
    static void operator delete(void* body, std::align_val_t align) noexcept { ::operator delete(body, align); }
    static void operator delete(void*, void*) noexcept {}

    // A number unique within the process, for logs and maps.
    std::uint64_t InstanceId() const { return id_; }
    bool IsAlive() const { return token_->alive; }
    // A reference that tells whether this object still lives (for subscriptions and services).
    LifeRef Life() const { return LifeRef(token_); }
    LifeToken* Token() const { return token_; }

protected:
    Object();
    // Copies keep nothing of the source object's identity.
    struct CopyTag {};
    Object(CopyTag);

private:
    friend class Engine;
    LifeToken* token_;
    std::uint64_t id_;
};

// Weak handle. Get() is null once the object is gone; operator-> throws std::logic_error then.
// Copying one costs a pointer copy and a count; reading one reads the token beside the object.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->Token() : nullptr), ptr_(object) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return life_.Alive() ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsGone() const { return Get() == nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw std::logic_error("the object is gone");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        life_.Reset();
        ptr_ = nullptr;
    }
    // Two handles are equal when they name the same object, or are both gone or empty.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    LifeRef life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
