// The cleanse skill (Skill30002.h).
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/Skill30002.h"

#include <array>

#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/SkillTables.h"

namespace Sim {

namespace {
}  // namespace

// Frees the character from controls and then applies the skill's own effects, all at mark 0. The
// skill also counts as available when the base check refuses it, as long as one of the
// CleansableControls is held, so a control that blocks other casts does not block this one.
bool Skill30002::IsAvailable(Frame& f, const ::SkillTableRow* row, const Character& character) const {
    if (Skill::IsAvailable(f, row, character)) return true;
    for (Sim::CharacterBuffType type : CleansableControls)
        if (IsBuffExists(f, character, type)) return true;
    return false;
}

void Skill30002::OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const {
    if (!IsTriggered(0, previous, current)) return;
    Cleanse(f, character);
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    // Just the first event row is used; without one the skill still cleanses and ends.
    if (!events.empty() && events.front()) {
        std::array<SkillAction, kMaxActions> actions{};
        const std::int32_t n = SkillScripts::GetSkillActions(f, character, *events.front(), character.CurrentSkillID, character.CurrentSkillLevel,
                                                             character.CurrentSkillType, actions);
        if (n > 0) SkillScripts::ProcessSkillActions(f, character, character.EntityRef, std::span<const SkillAction>(actions.data(), static_cast<std::size_t>(n)));
    }
    // The skill ends in the update that started it, so no later mark is needed.
    ExitSkill(f, character, Sim::ExitSkillCause::None);
}

RK_REGISTER_SKILL(Skill30002, Skill30002::Id);

// Empty on purpose: a reference to it makes the linker keep this file, and with it the
// registration above.
void AnchorSkill30002() {}

}  // namespace Sim
