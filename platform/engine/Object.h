#pragma once
// Base of everything that lives in the scene tree (objects and components) and the weak handle
// that tells whether it is gone. An object is "gone" from the moment it is destroyed (at the end
// of the frame after Destroy, at once after DestroyImmediate); its memory is released only when no
// lifecycle hook is running, so a hook that destroys its own object never runs on freed memory.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Engine;

// Shared between an object and its handles.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A number unique within the process, for logs and maps.
    std::uint64_t InstanceId() const { return id_; }
    bool IsAlive() const { return token_->alive; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

protected:
    Object();
    // Copies keep nothing of the source object's identity.
    struct CopyTag {};
    Object(CopyTag);

private:
    friend class Engine;
    std::shared_ptr<LifeToken> token_;
    std::uint64_t id_;
};

// Weak handle. Get() is null once the object is gone; operator-> throws std::logic_error then.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) token_ = object->Token();
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsGone() const { return Get() == nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw std::logic_error("the object is gone");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        token_.reset();
        ptr_ = nullptr;
    }
    // Two handles are equal when they name the same object, or are both gone or empty.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace engine
