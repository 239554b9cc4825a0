// The base answers of the skill scripts and their registry.
#include "sim/model/SkillScript.h"

#include <atomic>
#include <map>
#include <vector>

#include "platform/base/Log.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/SkillTables.h"

namespace Sim {

namespace {

struct Entry {
    std::int32_t Id;
    Skill::Factory Make;
};

// Filled during static initialisation, read afterwards.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::atomic<bool>& Built() {
    static std::atomic<bool> built{false};
    return built;
}

using Dictionary = std::map<std::int32_t, std::unique_ptr<Skill>>;

const Dictionary& Instances() {
    static const Dictionary instances = [] {
        Built().store(true);
        Dictionary d;
        for (const Entry& e : Entries()) d[e.Id] = e.Make();
        return d;
    }();
    return instances;
}

}  // namespace

bool Skill::IsEffectable(Frame&, const ::SkillTableRow*, const Character&) const { return true; }

bool Skill::IsAvailable(Frame& f, const ::SkillTableRow* row, const Character& character) const {
    if (character.InWater && !(row && row->UnderwaterAct)) return false;
    for (Sim::CharacterBuffType type : ForbiddingBuffs)
        if (character.IsBuffExists(f, type)) return false;
    return true;
}

void Skill::OnUpdate(Frame&, const ::SkillTableRow*, Character&, std::int32_t, std::int32_t) const {}

void Skill::OnCancel(Frame&, const ::SkillTableRow*, Character&, Sim::ExitSkillCause) const {}

void Skill::OnExit(Frame&, const ::SkillTableRow*, Character&) const {}

const Skill* Skill::Get(std::int32_t id) {
    const Dictionary& d = Instances();
    const auto it = d.find(id);
    return it == d.end() ? nullptr : it->second.get();
}

bool Skill::Register(std::int32_t id, Factory make) {
    if (!make) {
        rk::Log::Error("{}no factory for skill {}", rk::Log::Prefix("Skill", "Register"), id);
        return false;
    }
    if (Built().load()) {
        rk::Log::Error("{}skill {} registered after the scripts were built; it is left out", rk::Log::Prefix("Skill", "Register"), id);
        return false;
    }
    for (const Entry& e : Entries()) {
        if (e.Id == id) {
            rk::Log::Warning("{}a second script replaces the first under skill {}", rk::Log::Prefix("Skill", "Register"), id);
            break;
        }
    }
    Entries().push_back(Entry{id, make});
    return true;
}

}  // namespace Sim
