// The base answers of the skill scripts and their registry.
#include "sim/model/SkillScript.h"

#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/SkillTables.h"

namespace Sim {

bool Skill::IsEffectable(Frame&, const ::SkillTableRow*, const Character&) const { return true; }

bool Skill::IsAvailable(Frame& f, const ::SkillTableRow* row, const Character& character) const {
    if (character.InWater && !(row && row->UnderwaterAct)) return false;
    // A plain read of the buff list (an unresolvable handle reads as empty).
    lockstep::HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return true;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        const CharacterBuff& buff = *buffs.GetPointer(i);
        if (!buff.IsValid()) continue;
        for (Sim::CharacterBuffType type : ForbiddingBuffs)
            if (buff.Type == type) return false;
    }
    return true;
}

void Skill::OnUpdate(Frame&, const ::SkillTableRow*, Character&, std::int32_t, std::int32_t) const {}

void Skill::OnCancel(Frame&, const ::SkillTableRow*, Character&, Sim::ExitSkillCause) const {}

void Skill::OnExit(Frame&, const ::SkillTableRow*, Character&) const {}

const Skill* Skill::Get(std::int32_t id) { return Utilities::BehaviourTable<Skill>::Get(id); }

}  // namespace Sim
