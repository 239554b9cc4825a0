// The base answers of the skill scripts and their registry.
#include "sim/model/SkillScript.h"

#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/SkillTables.h"

namespace Sim {

bool Skill::IsEffectable(Frame&, const ::SkillTableRow*, const Character&) const { return true; }

bool Skill::IsAvailable(Frame& f, const ::SkillTableRow* row, const Character& character) const {
    // A missing row counts as not allowing underwater use, so in water it forbids the skill.
    if (character.InWater && !(row && row->UnderwaterAct)) return false;
    // A plain read of the buff list (an unresolvable handle reads as empty).
    lockstep::HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return true;
    // A missing row gives 0, which equals no AllowedSkillId, so any of the StateBuffs then forbids
    // the skill.
    const std::int32_t skillId = row ? row->SkillID : 0;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        const CharacterBuff& buff = *buffs.GetPointer(i);
        if (!buff.IsValid()) continue;
        for (Sim::CharacterBuffType type : DecidingBuffs)
            if (buff.Type == type) return false;
        // With FrankSkill2_State on the character, skill 10202 passes this buff and the walk goes
        // on, while 10702 is refused here. A later Stun in the walk still refuses 10202.
        for (const StateBuff& state : StateBuffs)
            if (buff.Type == state.Type && skillId != state.AllowedSkillId) return false;
    }
    return true;
}

void Skill::OnUpdate(Frame&, const ::SkillTableRow*, Character&, std::int32_t, std::int32_t) const {}

void Skill::OnCancel(Frame& f, const ::SkillTableRow*, Character& character, Sim::ExitSkillCause cause) const {
    f.Events().SkillCancelEvent(character.EntityRef, character.CurrentSkillType, cause);
}

void Skill::OnExit(Frame&, const ::SkillTableRow*, Character&) const {}

// Null for an unregistered id, so callers check before use.
const Skill* Skill::Get(std::int32_t id) { return Utilities::BehaviourTable<Skill>::Get(id); }

}  // namespace Sim
