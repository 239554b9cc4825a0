#pragma once
// Systems: a fixed list per match. Each system has a runtime index (its position in the list,
// depth first), an enable bit in the frame's SystemBits, optional parents (a SystemGroup) and
// hooks. A system runs, and receives signals and component reactions, only while it and every
// system above it are enabled ("enabled in the hierarchy").
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/lockstep/Refs.h"
#include "platform/lockstep/Types.h"

namespace lockstep {

class Frame;

class SystemBase {
public:
    explicit SystemBase(std::string name = {}) : name_(std::move(name)) {}
    virtual ~SystemBase() = default;
    SystemBase(const SystemBase&) = delete;
    SystemBase& operator=(const SystemBase&) = delete;

    const std::string& Name() const { return name_; }
    std::int32_t RuntimeIndex() const { return runtimeIndex_; }
    SystemBase* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SystemBase>>& Children() const { return children_; }

    // Whether the system's bit is set when the match starts (default: enabled).
    virtual bool StartEnabled() const { return true; }
    // Start-up: once for every system, in list order, on the first frame.
    virtual void OnInit(Frame&) {}
    // Called when the system becomes enabled in the hierarchy (and at start-up when it is).
    virtual void OnEnabled(Frame&) {}
    // Called when the system stops being enabled in the hierarchy.
    virtual void OnDisabled(Frame&) {}
    // Once per tick while enabled in the hierarchy.
    virtual void Update(Frame&) {}

protected:
    SystemBase* AddChild(std::unique_ptr<SystemBase> child) {
        child->parent_ = this;
        children_.push_back(std::move(child));
        return children_.back().get();
    }

private:
    friend class SystemSet;
    std::string name_;
    std::int32_t runtimeIndex_ = -1;
    SystemBase* parent_ = nullptr;
    std::vector<std::unique_ptr<SystemBase>> children_;
};

// A parent of other systems; disabling it disables its children in the hierarchy.
class SystemGroup : public SystemBase {
public:
    SystemGroup(std::string name, std::vector<std::unique_ptr<SystemBase>> children) : SystemBase(std::move(name)) {
        for (auto& c : children) AddChild(std::move(c));
    }
};

// The systems of one match, flattened depth first (parents before their children).
class SystemSet {
public:
    SystemSet() = default;
    explicit SystemSet(std::vector<std::unique_ptr<SystemBase>> roots);

    std::int32_t Count() const { return static_cast<std::int32_t>(all_.size()); }
    SystemBase* At(std::int32_t index) const { return index >= 0 && index < Count() ? all_[static_cast<std::size_t>(index)] : nullptr; }
    const std::vector<SystemBase*>& All() const { return all_; }

    // The system whose dynamic type is exactly T, or null.
    template <typename T>
    T* Find() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? nullptr : static_cast<T*>(all_[static_cast<std::size_t>(it->second)]);
    }
    template <typename T>
    std::int32_t IndexOf() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? -1 : it->second;
    }

    // The first system, in list order, whose Name() is exactly name; -1 when none has it. For
    // systems that live in a layer the caller cannot include.
    std::int32_t IndexOfName(std::string_view name) const;

    template <typename I>
    struct Receiver {
        I* Target;
        std::int32_t Index;
    };
    // The systems implementing I, in list order (built once per interface, then cached).
    template <typename I>
    const std::vector<Receiver<I>>& Receivers() const {
        const std::size_t key = TypeKey<I>();
        if (key >= receivers_.size()) receivers_.resize(key + 1);
        auto& slot = receivers_[key];
        if (!slot) {
            auto list = std::make_shared<std::vector<Receiver<I>>>();
            for (SystemBase* s : all_)
                if (I* i = dynamic_cast<I*>(s)) list->push_back({i, s->RuntimeIndex()});
            slot = list;
        }
        return *static_cast<const std::vector<Receiver<I>>*>(slot.get());
    }

private:
    void Add(SystemBase* s);
    std::vector<std::unique_ptr<SystemBase>> roots_;
    std::vector<SystemBase*> all_;
    std::unordered_map<std::type_index, std::int32_t> byType_;
    mutable std::vector<std::shared_ptr<void>> receivers_;
};

// Name of a C++ type as text ("Sim.NPCSystem" for Sim::NPCSystem).
std::string DisplayTypeName(const std::type_info& type);

}  // namespace lockstep
