/*
 * Flattens the tree of systems into one indexed list with lookup by type or name, and turns C++
 * type names into dotted text.
 */
#include "platform/lockstep/System.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace lockstep {

SystemSet::SystemSet(std::vector<std::unique_ptr<SystemBase>> roots) : roots_(std::move(roots)) {
    for (auto& r : roots_) {
        if (!r) throw std::invalid_argument("null system in the system list");
        Add(r.get());
    }
    // Checked after flattening, so nested children count towards the limit too.
    if (all_.size() > 1024) throw std::length_error("a match has at most 1024 systems");
}

// Takes the index before recursing, which puts parents ahead of their children: roots A{B, C} and
// D get 0, 1, 2 and 3.
void SystemSet::Add(SystemBase* s) {
    s->runtimeIndex_ = static_cast<std::int32_t>(all_.size());
    all_.push_back(s);
    byType_.emplace(std::type_index(typeid(*s)), s->runtimeIndex_);  // the first of a type wins
    for (auto& c : s->children_) Add(c.get());
}

std::int32_t SystemSet::IndexOfName(std::string_view name) const {
    for (const SystemBase* s : all_)
        if (s->Name() == name) return s->RuntimeIndex();
    return -1;
}

std::string DisplayTypeName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the mangled name when demangling fails.
    std::string name = (status == 0 && d) ? d : type.name();
    std::free(d);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace lockstep
