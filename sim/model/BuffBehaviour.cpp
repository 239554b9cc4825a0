#include "sim/model/BuffBehaviour.h"

#include <atomic>
#include <map>

#include "platform/base/Log.h"

namespace Sim {

namespace {

std::vector<BuffRegistry::Entry>& MutableEntries() {
    static std::vector<BuffRegistry::Entry> entries;  // filled during static initialisation
    return entries;
}

std::atomic<bool>& Built() {
    static std::atomic<bool> built{false};
    return built;
}

std::map<std::int32_t, std::unique_ptr<Buff>> MakeItems() {
    Built().store(true);
    std::map<std::int32_t, std::unique_ptr<Buff>> items;
    for (const auto& entry : MutableEntries()) {
        if (items.count(entry.Type) != 0) {
            rk::Log::Warning("{}a second behaviour for buff type {} replaces the first", rk::Log::Prefix("Buff", "Get"), entry.Type);
        }
        items[entry.Type] = entry.Make();
    }
    return items;
}

}  // namespace

void Buff::OnDestroy(Frame&, CharacterBuff&, Character&, bool&) const {}

const Buff* Buff::Get(std::int32_t type) {
    static const std::map<std::int32_t, std::unique_ptr<Buff>> items = MakeItems();
    const auto it = items.find(type);
    return it == items.end() ? nullptr : it->second.get();
}

bool BuffRegistry::Add(std::int32_t type, Factory make) {
    if (!make) return false;
    if (Built().load()) {
        rk::Log::Error("{}buff type {} registered after the behaviours were built; ignored", rk::Log::Prefix("BuffRegistry", "Add"),
                       type);
        return false;
    }
    MutableEntries().push_back(Entry{type, make});
    return true;
}

const std::vector<BuffRegistry::Entry>& BuffRegistry::Entries() { return MutableEntries(); }

}  // namespace Sim
