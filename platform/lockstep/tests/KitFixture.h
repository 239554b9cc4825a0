/*
 * Builds a small game for the tests: components with serialisers, systems that write down the
 * calls they get, and a context that holds them. Systems and the Bag hook report through Note(),
 * which appends to the vector of the living LogScope and drops the text when there is none. A test
 * that checks call order therefore opens a LogScope before it triggers the calls, and reads the
 * lines while the scope lives.
 */
#pragma once
// Small game stand-in for the kit's tests: a few components, systems that log what they see.
#include <string>
#include <vector>

#include "platform/lockstep/Frame.h"

namespace kittest {

using namespace lockstep;

struct Position {
    FPVector2 Value;
    static void Serialize(Position* p, FrameSerializer& s) { s.Serialize(p->Value); }
};
struct Health {
    std::int32_t Current = 0;
    std::int32_t Max = 0;
    // The same function serves writing and reading, so the order of these calls is the data
    // format.
    static void Serialize(Health* p, FrameSerializer& s) {
        s.Serialize(p->Current);
        s.Serialize(p->Max);
    }
};
// Holds a heap list; its removal hook clears the handle (it frees nothing).
struct Bag {
    ListPtr<EntityRef> Items;
    std::int32_t Tag = 0;
    static void Serialize(Bag* p, FrameSerializer& s) {
        s.Serialize(p->Items);
        s.Serialize(p->Tag);
    }
    // Defined further down because it calls Note().
    static void OnRemoved(Frame& f, EntityRef e, Bag* b);
};
struct Zone {  // singleton
    FP Radius;
    static void Serialize(Zone* p, FrameSerializer& s) { s.Serialize(p->Radius); }
};

// Inline, so the test files that include this header share one pointer.
inline std::vector<std::string>* gLog = nullptr;
inline void Note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}
// Collects the notes made while it lives.
struct LogScope {
    std::vector<std::string> lines;
    LogScope() { gLog = &lines; }
    // Sets null rather than an earlier pointer, so scopes must not be nested: the end of an inner
    // one would silence the outer one.
    ~LogScope() { gLog = nullptr; }
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;
};
inline void Bag::OnRemoved(Frame&, EntityRef, Bag* b) {
    // Noted before the handle is cleared. Recorder::OnRemoved prints the same flag, so items=1
    // there means the signal came before this hook, items=0 that it came after or that the bag had
    // no list.
    Note("hook:items=" + std::to_string(b->Items.Ptr != 0));
    b->Items.Ptr = 0;
}

struct ISignalPing {
    virtual void OnPing(Frame& f, std::int32_t value, FPVector2 copy) = 0;

protected:
    // Protected and not virtual: a system cannot be deleted through this interface.
    ~ISignalPing() = default;
};

struct Recorder : SystemBase, ISignalPing, ISignalOnComponentAdded<Bag>, ISignalOnComponentRemoved<Bag> {
    explicit Recorder(std::string name, bool startEnabled = true) : SystemBase(std::move(name)), start_(startEnabled) {}
    bool StartEnabled() const override { return start_; }
    void OnInit(Frame&) override { Note(Name() + ":init"); }
    void OnEnabled(Frame&) override { Note(Name() + ":enabled"); }
    void OnDisabled(Frame&) override { Note(Name() + ":disabled"); }
    void Update(Frame&) override { Note(Name() + ":update"); }
    void OnPing(Frame& f, std::int32_t value, FPVector2 copy) override {
        Note(Name() + ":ping" + std::to_string(value) + ":" + copy.X.ToString());
        // Only the system named A sends again, and with a smaller value, so the chain ends: 2
        // leads to 1, then 0, which sends nothing.
        if (value > 0 && Name() == "A") f.Signal(&ISignalPing::OnPing, value - 1, copy);  // nested
    }
    void OnAdded(Frame& f, EntityRef e, Bag* b) override {
        Note(Name() + ":added");
        // With several recorders the first one to get a list sets the handle, and the later ones
        // keep it.
        if (!b->Items) b->Items = f.AllocateList<EntityRef>(4);
        (void)e;
    }
    void OnRemoved(Frame&, EntityRef, Bag* b) override { Note(Name() + ":removed:items=" + std::to_string(b->Items.Ptr != 0)); }
    bool start_;
};

struct Other : SystemBase {
    Other() : SystemBase("Other") {}
};
struct Absent : SystemBase {};

// A context with the four components registered in order and the given systems.
inline std::unique_ptr<FrameContext> MakeContext(std::vector<std::unique_ptr<SystemBase>> systems = {}, std::int32_t capacity = 256,
                                                 std::size_t heapBytes = std::size_t{1} << 20) {
    SimulationSettings settings;
    settings.EntityCapacity = capacity;
    settings.HeapBytes = heapBytes;
    auto ctx = std::make_unique<FrameContext>(settings);
    ctx->Components().Register<Position>("Position");
    ctx->Components().Register<Health>("Health");
    // The hook takes a Frame, hence the second type argument.
    ctx->Components().Register<Bag, Frame>("Bag", &Bag::Serialize, &Bag::OnRemoved);
    ctx->Components().Register<Zone>("Zone", true);
    ctx->SetSystems(std::move(systems));
    return ctx;
}

}  // namespace kittest
