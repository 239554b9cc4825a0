/*
 * Keeps one process-wide table of element serialisers and registers its entries with a match's
 * element registry. Slots() runs Init() first, which fills the empty slots once, and
 * RegisterElementTypes then walks the table in index order. That order decides the ids of newly
 * added types, so peers must share it. SetSlot writes to the same table without running Init().
 */
#include "sim/model/StaticDelegates.h"

#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/model/Input.h"
#include "sim/model/CombatRecords.h"
#include "sim/model/Records.h"

namespace Sim {

namespace {

std::array<StaticDelegates::Slot, StaticDelegates::SlotCount>& Table() {
    // Value-initialised, so every slot starts with a null Register, the mark of an empty slot that
    // Init() tests.
    static std::array<StaticDelegates::Slot, StaticDelegates::SlotCount> slots{};
    return slots;
}
std::once_flag& InitOnce() {
    static std::once_flag once;
    return once;
}

// Kit primitives, under the names the kit registers them with (the kit's registration comes
// first, so these normally change nothing).
template <typename T>
constexpr std::string_view KitName() {
    // Types not named here fall through to "FP", so another primitive needs its own branch.
    if constexpr (std::is_same_v<T, std::int32_t>) return "int32";
    else if constexpr (std::is_same_v<T, lockstep::EntityRef>) return "EntityRef";
    else if constexpr (std::is_same_v<T, lockstep::FPVector2>) return "FPVector2";
    else return "FP";
}
template <typename T>
StaticDelegates::Slot PrimitiveSlot() {
    // Primitives have no TypeName member for MakeSlot's registration to use, hence the name from
    // KitName.
    return StaticDelegates::Slot{KitName<T>(), &lockstep::SerializeElement<T>,
                                 [](lockstep::ElementTypeRegistry& r) { r.Register<T>(KitName<T>()); }};
}

}  // namespace

void StaticDelegates::Init() {
    std::call_once(InitOnce(), [] {
        auto& t = Table();
        auto keep = [&](std::int32_t i, Slot s) {
            // Fills a slot only while it is empty, so a record put into slot 3 by SetSlot before
            // the first Init() survives it.
            if (t[static_cast<std::size_t>(i)].Register == nullptr) t[static_cast<std::size_t>(i)] = s;
        };
        keep(0, MakeSlot<AggroData>(AggroData::TypeName));
        keep(1, PrimitiveSlot<std::int32_t>());
        keep(2, PrimitiveSlot<lockstep::EntityRef>());
        keep(3, MakeSlot<CharacterBuff>(CharacterBuff::TypeName));
        keep(4, MakeSlot<Effect>(Effect::TypeName));
        keep(5, MakeSlot<ItemIdentifier>(ItemIdentifier::TypeName));
        keep(6, PrimitiveSlot<lockstep::FPVector2>());
        keep(7, PrimitiveSlot<lockstep::FP>());
        keep(8, MakeSlot<SkillAction>(SkillAction::TypeName));
        keep(9, MakeSlot<AirDropBoxStockPool>(AirDropBoxStockPool::TypeName));
        keep(10, MakeSlot<Team>(Team::TypeName));
        keep(11, MakeSlot<Input>(Input::TypeName));
    });
}

const std::array<StaticDelegates::Slot, StaticDelegates::SlotCount>& StaticDelegates::Slots() {
    Init();
    return Table();
}

void StaticDelegates::SetSlot(std::int32_t slot, Slot value) {
    // Checked before the cast below, which would turn -1 into a huge index.
    if (slot < 0 || slot >= SlotCount) throw std::out_of_range("slot");
    Table()[static_cast<std::size_t>(slot)] = value;
}

void StaticDelegates::RegisterElementTypes(lockstep::ElementTypeRegistry& registry) {
    for (const Slot& s : Slots())
        if (s.Register) s.Register(registry);
}

}  // namespace Sim
