#pragma once
// The server-internal catalogue: the messages that the back-end servers exchange among
// themselves over the channels S2S, Pubsub, M2A, GL2A, F2A, G2M, G2GL and G2A. The client
// builds, sends and reads none of them; it carries them so that the socket registry knows every
// id. Calling ServerChannels::LinkCatalogue() once (before the codec is initialised) files every
// socket message of these channels in the registry beside the client channel's; the bus
// messages (Pubsub, base IPubsubMsg) are not socket messages and are never filed. To use the
// classes themselves include their group headers (protocol/server/G2M.h, ...) or AllMessages.h.

namespace ServerChannels {
// Does nothing; calling it links the translation units that register the server channels.
void LinkCatalogue();
}  // namespace ServerChannels
