#pragma once
// Working storage that keeps its capacity from one use to the next, so that code in steady state
// allocates nothing. A borrow hands out an object and takes it back when the lease ends, cleared
// (so a kept list holds nothing between uses); a nested borrow (a hook or a signal that runs the
// same code again while the first lease is out) gets an object of its own. A pool is for one
// thread: owners keep theirs, free functions keep a thread_local one.
#include <memory>
#include <utility>
#include <vector>

namespace rk {

// Lends objects of T: a container, or a struct of containers, with a clear() member.
template <typename T>
class KeptPool {
public:
    class Lease {
    public:
        Lease(KeptPool& pool, std::unique_ptr<T> v) : pool_(&pool), v_(std::move(v)) {}
        Lease(Lease&& o) noexcept : pool_(o.pool_), v_(std::move(o.v_)) {}
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        ~Lease() {
            if (v_) pool_->Return(std::move(v_));
        }
        T& operator*() { return *v_; }
        T* operator->() { return v_.get(); }

    private:
        KeptPool* pool_;
        std::unique_ptr<T> v_;
    };

    Lease Borrow() {
        std::unique_ptr<T> v;
        if (free_.empty()) {
            v = std::make_unique<T>();
        } else {
            v = std::move(free_.back());
            free_.pop_back();
        }
        return Lease(*this, std::move(v));
    }

private:
    void Return(std::unique_ptr<T> v) {
        v->clear();
        free_.push_back(std::move(v));
    }
    std::vector<std::unique_ptr<T>> free_;
};

// Lends working vectors of T.
template <typename T>
using ScratchPool = KeptPool<std::vector<T>>;

// The calling thread's pool of vectors of T (for free functions that have no owner to keep one).
template <typename T>
ScratchPool<T>& ThreadScratch() {
    thread_local ScratchPool<T> pool;
    return pool;
}

}  // namespace rk
