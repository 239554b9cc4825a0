#pragma once
// The client channel's catalogue. Calling C2G::LinkCatalogue() once (before the codec is
// initialised) makes sure every class of the channel is filed in the registry; the registry
// then finds each class by id or by name. To use the classes themselves include their group
// headers (protocol/C2G/Login.h, Party.h, ...) or AllMessages.h for every group at once; each
// header a translation unit includes instantiates the codec of all its classes, so include
// only the groups you use.

namespace C2G {
// Does nothing; calling it links the translation units that register the whole channel.
void LinkCatalogue();
}  // namespace C2G
