#pragma once
// Registries of stateless behaviour classes by number (buffs, skills, sub-objects, ...), and the
// destroy-the-first-match walk over a component.
//
// A behaviour class registers itself where it is defined, in its .cpp file:
//     class Buff104 : public Buff { ... };
//     RK_REGISTER_BEHAVIOUR(Buff, Buff104);  // key 104
// The key is read from the class name: the first place where the base class's name is followed
// by one or more digits gives the digits (Buff104 -> 104, Skill10702 -> 10702); a class name
// without such a place is left out. MakeEventInstanceDictionary<Base>() then makes one instance
// of every registered class with its default constructor. A library holding registrations only
// (nothing else refers to its objects) must be linked whole
// ("$<LINK_LIBRARY:WHOLE_ARCHIVE,lib>") so that the linker keeps them.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/lockstep/Frame.h"

namespace Sim::Utilities {

// The name after the last "::" (macros pass the names as written).
constexpr std::string_view UnqualifiedName(std::string_view name) {
    const std::size_t colon = name.rfind("::");
    return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

// The key of a behaviour class: the digits that follow the first occurrence of baseName that is
// followed by a digit; nothing when there is none, baseName is empty, or the number does not fit
// a signed 32-bit integer.
constexpr std::optional<std::int32_t> BehaviourKey(std::string_view className, std::string_view baseName) {
    if (baseName.empty()) return std::nullopt;
    for (std::size_t at = className.find(baseName); at != std::string_view::npos; at = className.find(baseName, at + 1)) {
        std::size_t i = at + baseName.size();
        if (i >= className.size() || className[i] < '0' || className[i] > '9') continue;
        std::int64_t value = 0;
        for (; i < className.size() && className[i] >= '0' && className[i] <= '9'; ++i) {
            value = value * 10 + (className[i] - '0');
            if (value > INT32_MAX) return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    return std::nullopt;
}

// The registered classes of one base, in registration order (within a file, definition order),
// and the shared instances that lookups hand out.
template <typename Base>
class BehaviourTable {
public:
    using Factory = std::unique_ptr<Base> (*)();
    struct Entry {
        std::int32_t Key;
        std::string_view ClassName;
        Factory Make;
    };

    // Adds the class under the key its name carries; false (left out) when it carries none.
    static bool Add(std::string_view className, std::string_view baseName, Factory make) {
        const auto key = BehaviourKey(UnqualifiedName(className), UnqualifiedName(baseName));
        if (!key) return false;
        return AddKey(*key, UnqualifiedName(className), make);
    }

    // Adds the class under an explicit key. Registration belongs to static initialisation: once
    // Get has built the shared instances, a further registration would change behaviour mid-match,
    // so it is refused (false, with an error line), as is a null factory. The registered classes
    // of one base all carry different numbers: a second class under a key already taken throws
    // std::logic_error naming both (the first stays), so a build with two behaviours for one
    // number stops at start-up instead of picking one by initialisation order.
    static bool AddKey(std::int32_t key, std::string_view className, Factory make) {
        if (!make) {
            rk::Log::Error("{}no factory for {} under key {}", rk::Log::Prefix("BehaviourTable", "Add"), className, key);
            return false;
        }
        if (Built().load()) {
            rk::Log::Error("{}{} registered under key {} after the behaviours were built; it is left out",
                           rk::Log::Prefix("BehaviourTable", "Add"), className, key);
            return false;
        }
        for (const Entry& entry : Entries()) {
            if (entry.Key != key) continue;
            const std::string message = rk::net::Format("{0}{1} and {2} are both registered under key {3}",
                                                        rk::Log::Prefix("BehaviourTable", "Add"), entry.ClassName, className, key);
            rk::Log::Error("{}", message);
            throw std::logic_error(message);
        }
        Entries().push_back(Entry{key, className, make});
        return true;
    }

    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;  // filled during static initialisation, read afterwards
        return entries;
    }

    // The shared instance registered under key, or null. The instances are made on the first call
    // (MakeEventInstanceDictionary) and live for the process.
    static const Base* Get(std::int32_t key);

private:
    static std::atomic<bool>& Built() {
        static std::atomic<bool> built{false};
        return built;
    }
};

// Key -> one fresh instance of each registered class derived from T (T itself excluded); the
// keys are distinct (BehaviourTable::AddKey refuses a second class under a key).
template <typename T>
std::map<std::int32_t, std::unique_ptr<T>> MakeEventInstanceDictionary() {
    std::map<std::int32_t, std::unique_ptr<T>> dictionary;
    for (const auto& entry : BehaviourTable<T>::Entries()) dictionary.emplace(entry.Key, entry.Make());
    return dictionary;
}

template <typename Base>
const Base* BehaviourTable<Base>::Get(std::int32_t key) {
    static const std::map<std::int32_t, std::unique_ptr<Base>> instances = [] {
        Built().store(true);
        return MakeEventInstanceDictionary<Base>();
    }();
    const auto it = instances.find(key);
    return it == instances.end() ? nullptr : it->second.get();
}

// Walks the entities that have T in storage (entity index) order, skipping those already marked
// for destruction, culled or not; destroys the first whose component satisfies predicate (called
// on a copy) and stops. At most one entity per call; true when one was destroyed.
template <typename T, typename Predicate>
bool DestroyIf(lockstep::Frame& f, Predicate&& predicate) {
    auto filter = f.FilterWithoutCulling<T>();
    lockstep::EntityRef entity;
    T* component = nullptr;
    while (filter.Next(entity, component)) {
        const T copy = *component;
        if (predicate(copy)) {
            f.Destroy(entity);
            return true;
        }
    }
    return false;
}

}  // namespace Sim::Utilities

#define RK_BEHAVIOUR_CONCAT_(a, b) a##b
#define RK_BEHAVIOUR_CONCAT(a, b) RK_BEHAVIOUR_CONCAT_(a, b)

// Registers Class (default-constructible, derived from Base) in Base's behaviour table, under the
// key its name carries. Use it once per class, at namespace scope of the class's .cpp file.
#define RK_REGISTER_BEHAVIOUR(Base, Class)                                                                          \
    static_assert(std::is_base_of_v<Base, Class> && !std::is_same_v<Base, Class>, #Class " must derive from " #Base); \
    [[maybe_unused]] static const bool RK_BEHAVIOUR_CONCAT(rkBehaviourRegistered_, __COUNTER__) =                  \
        ::Sim::Utilities::BehaviourTable<Base>::Add(#Class, #Base, +[]() -> std::unique_ptr<Base> { return std::make_unique<Class>(); })

// The same under an explicit key (a number that is not in the class name, or one class under
// several numbers).
#define RK_REGISTER_BEHAVIOUR_AS(Base, Class, Key)                                                                  \
    static_assert(std::is_base_of_v<Base, Class> && !std::is_same_v<Base, Class>, #Class " must derive from " #Base); \
    [[maybe_unused]] static const bool RK_BEHAVIOUR_CONCAT(rkBehaviourRegistered_, __COUNTER__) =                  \
        ::Sim::Utilities::BehaviourTable<Base>::AddKey(static_cast<std::int32_t>(Key), #Class,                      \
                                                       +[]() -> std::unique_ptr<Base> { return std::make_unique<Class>(); })
