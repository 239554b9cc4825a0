#pragma once
// The message classes of the client channel. Including this header (or calling
// C2G::LinkCatalogue once) makes sure every class of the channel is filed in the registry.
#include "protocol/C2G/Login.h"
#include "protocol/C2G/Profile.h"

namespace C2G {
// Does nothing; calling it links the translation unit that registers the whole channel.
void LinkCatalogue();
}  // namespace C2G
