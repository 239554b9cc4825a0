// Includes every header of the channel so that all its classes are registered whenever this
// library is linked into a program that calls C2G::LinkCatalogue.
#include "protocol/C2G/Catalogue.h"

namespace C2G {
void LinkCatalogue() {}
}  // namespace C2G
