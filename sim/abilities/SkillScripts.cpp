// The stand-in table of the skill-action rules (SkillScripts.h).
#include "sim/abilities/SkillScripts.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/base/Log.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/Components.h"
#include "tables/SkillTables.h"

namespace Sim {

namespace {

// Writes nothing to out and reports 0, so a caller that tests the count before applying does
// nothing until a real builder is stored.
std::int32_t NoActions(Frame&, const Character&, const ::SkillEventTableRow&, std::int32_t, std::int32_t, Sim::SkillType, std::span<SkillAction>) {
    return 0;
}
void ApplyNothing(Frame&, Character&, lockstep::EntityRef, std::span<const SkillAction>) {}

// Both slots start on a default function and the setter skips null, so the wrappers below can call
// what they load without a null test.
std::atomic<SkillActionServices::GetSkillActionsFn> gGet{&NoActions};
std::atomic<SkillActionServices::ProcessSkillActionsFn> gProcess{&ApplyNothing};

}  // namespace

void SetSkillActionServices(const SkillActionServices& services) {
    // A null member leaves its slot as it is, so an empty table changes nothing here;
    // ResetSkillActionServices is what puts both defaults back.
    if (services.GetSkillActions) gGet.store(services.GetSkillActions);
    if (services.ProcessSkillActions) gProcess.store(services.ProcessSkillActions);
}

void ResetSkillActionServices() {
    gGet.store(&NoActions);
    gProcess.store(&ApplyNothing);
}

namespace SkillScripts {
std::int32_t GetSkillActions(Frame& f, const Character& character, const ::SkillEventTableRow& eventRow, std::int32_t skillId, std::int32_t level,
                             Sim::SkillType skillType, std::span<SkillAction> out) {
    const std::int32_t n = gGet.load()(f, character, eventRow, skillId, level, skillType, out);
    // Callers cut a span of this length from out, so the count is forced into its range: with room
    // for 3, a reported 5 becomes 3 and a reported -1 becomes 0.
    return n < 0 ? 0 : (static_cast<std::size_t>(n) > out.size() ? static_cast<std::int32_t>(out.size()) : n);
}
void ProcessSkillActions(Frame& f, Character& target, lockstep::EntityRef source, std::span<const SkillAction> actions) {
    gProcess.load()(f, target, source, actions);
}
}  // namespace SkillScripts

std::int32_t SkillScripts::EventActions(std::string_view unit, Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index,
                                        std::span<SkillAction> out) {
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    if (index >= events.size() || !events[index]) {
        // Without a row the character's current grade id names the problem instead, so the log
        // line still points at a skill.
        const std::int32_t key = row ? row->SkillGradeID : character.CurrentSkillGradeID;
        const std::string name(unit);
        // The key uses the index from 0 while the message counts from 1: index 1 is logged as
        // event 2.
        Diagnostics::LogErrorOnce(name + ".Event." + std::to_string(key) + "." + std::to_string(index),
                                  rk::Log::Prefix(name, "EventActions") + "Skill row " + std::to_string(key) + " has no event " +
                                      std::to_string(index + 1) + "; the step is skipped");
        return 0;
    }
    return std::clamp<std::int32_t>(GetSkillActions(f, character, *events[index], character.CurrentSkillID, character.CurrentSkillLevel,
                                                    character.CurrentSkillType, out),
                                    0, static_cast<std::int32_t>(out.size()));
}

}  // namespace Sim
