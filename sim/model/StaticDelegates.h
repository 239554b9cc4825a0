#pragma once
// Sim::StaticDelegates: the element serialisers of the frame data's collections, one slot per
// element type that occurs in a frame-heap collection or fixed array, in this fixed order:
//   0 AggroData  1 int32  2 EntityRef  3 CharacterBuff  4 Effect  5 ItemIdentifier  6 FPVector2
//   7 FP  8 SkillAction  9 AirDropBoxStockPool  10 Team  11 Input
// RegisterElementTypes hands them, in slot order, to a match's element registry (the kit
// registers its own primitive types first; a type already present keeps its first id), so
// every peer gives the same types the same ids. CharacterBuff and Effect (sim/model/CombatRecords.h)
// fill slots 3 and 4 like the others; SetSlot can still replace a slot before the first match,
// and a slot left empty registers nothing.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/lockstep/FrameSerializer.h"
#include "platform/lockstep/Types.h"

namespace Sim {

class StaticDelegates {
public:
    static constexpr std::int32_t SlotCount = 12;

    struct Slot {
        std::string_view TypeName;
        lockstep::ElementSerializeFn Serialize = nullptr;
        // Registers the element type with an element registry (null: the slot is empty).
        void (*Register)(lockstep::ElementTypeRegistry&) = nullptr;
    };

    // Fills the slots the first time it is called; later calls do nothing.
    static void Init();
    // The slots (Init() is called first).
    static const std::array<Slot, SlotCount>& Slots();
    // Fills one slot (for the records declared elsewhere). Throws std::out_of_range for a slot
    // outside 0..11.
    static void SetSlot(std::int32_t slot, Slot value);
    // Registers every filled slot's element type, in slot order.
    static void RegisterElementTypes(lockstep::ElementTypeRegistry& registry);

    // A slot for element type T with its generated serialiser.
    template <typename T>
    static Slot MakeSlot(std::string_view name) {
        return Slot{name, &lockstep::SerializeElement<T>, [](lockstep::ElementTypeRegistry& r) { RegisterOne<T>(r); }};
    }

private:
    template <typename T>
    static void RegisterOne(lockstep::ElementTypeRegistry& r);
};

template <typename T>
void StaticDelegates::RegisterOne(lockstep::ElementTypeRegistry& r) {
    r.Register<T>(T::TypeName);
}

}  // namespace Sim
