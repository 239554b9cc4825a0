/*
 * Expands AllComponents at compile time into one registration per component type, in tuple order,
 * pairing its TypeName with its ComponentPrototype's Parse function.
 */
#include "sim/model/Prototypes.h"

namespace Sim {

void RegisterComponentPrototypes(lockstep::AssetDatabase& db) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((db.RegisterComponentPrototype(std::string(std::tuple_element_t<I, AllComponents>::TypeName),
                                        &ComponentPrototype<std::tuple_element_t<I, AllComponents>>::Parse)),
         ...);
    }(std::make_index_sequence<std::tuple_size_v<AllComponents>>{});
}

}  // namespace Sim
