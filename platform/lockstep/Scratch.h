#pragma once
// Working vectors that keep their capacity from one tick to the next, so that a system or a query
// in steady state allocates nothing. A borrow hands out a cleared vector and takes it back when
// the lease ends; a nested borrow (a signal that runs the same code again) gets a vector of its
// own. A pool is for one thread: systems own theirs, free functions keep a thread_local one.
#include <memory>
#include <utility>
#include <vector>

namespace lockstep {

template <typename T>
class ScratchPool {
public:
    class Lease {
    public:
        Lease(ScratchPool& pool, std::unique_ptr<std::vector<T>> v) : pool_(&pool), v_(std::move(v)) {}
        Lease(Lease&& o) noexcept : pool_(o.pool_), v_(std::move(o.v_)) {}
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        ~Lease() {
            if (v_) pool_->Return(std::move(v_));
        }
        std::vector<T>& operator*() { return *v_; }
        std::vector<T>* operator->() { return v_.get(); }

    private:
        ScratchPool* pool_;
        std::unique_ptr<std::vector<T>> v_;
    };

    Lease Borrow() {
        std::unique_ptr<std::vector<T>> v;
        if (free_.empty()) {
            v = std::make_unique<std::vector<T>>();
        } else {
            v = std::move(free_.back());
            free_.pop_back();
        }
        v->clear();
        return Lease(*this, std::move(v));
    }

private:
    void Return(std::unique_ptr<std::vector<T>> v) { free_.push_back(std::move(v)); }
    std::vector<std::unique_ptr<std::vector<T>>> free_;
};

// The calling thread's pool of vectors of T (for free functions that have no owner to keep one).
template <typename T>
ScratchPool<T>& ThreadScratch() {
    thread_local ScratchPool<T> pool;
    return pool;
}

}  // namespace lockstep
