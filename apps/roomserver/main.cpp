// roomserver: the room relay for local play and tests (docs/room.md).
//   roomserver --port P --room NAME:PLAYERS [--room ...] [--address A] [--tokens FILE]
//              [--inactive SECONDS]
// Opens the rooms, prints "roomserver listening on A:P" and relays until SIGINT or SIGTERM.
// Without --tokens every user is accepted (logged); with it, users and tokens come from the file.
#include <atomic>
#include <chrono>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/room/RoomRelay.h"

namespace {

// Shared between the signal handler, which sets it, and the wait loop at the end of main, which
// polls it.
std::atomic<bool> g_stop{false};

// Only stores the flag, since a signal handler may do very little; printing and stopping the relay
// are left to main.
extern "C" void OnSignal(int) { g_stop = true; }

// True only when the whole text is one decimal number that fits 64 bits. "12x" fails because
// parsing stops before the end, and so do "", "+5" and " 5". After a failure `out` may still have
// changed ("12x" leaves 12), so callers use it only on true.
bool ParseInt(std::string_view text, std::int64_t& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

constexpr const char* kUsage =
    "usage: roomserver --port P --room NAME:PLAYERS [--room ...] [--address A] [--tokens FILE] [--inactive SECONDS]\n"
    "                  [--max-events N] [--max-event-bytes N]   (a sender's budget each second)\n";

}  // namespace

int main(int argc, char** argv) {
    room::RelaySettings settings;
    std::vector<std::pair<std::string, std::int32_t>> rooms;
    std::string tokens;
    bool havePort = false;
    // Options are read strictly in pairs, so the argument after a name is its value even if it
    // starts with dashes: "--port --room" fails as a bad port.
    for (int i = 1; i < argc; i += 2) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "roomserver: %s needs a value\n%s", argv[i], kUsage);
            return 1;
        }
        const std::string value = argv[i + 1];
        std::int64_t n = 0;
        if (name == "--port") {
            if (!ParseInt(value, n) || n < 0 || n > 65535) {
                std::fprintf(stderr, "roomserver: --port: \"%s\" is not a port\n", value.c_str());
                return 1;
            }
            settings.Port = static_cast<std::uint16_t>(n);
            havePort = true;
        } else if (name == "--room") {
            // Splits at the last colon, so a name may itself hold colons: "a:b:4" is room "a:b"
            // for 4 players. The npos test must come before the substr, where npos + 1 would wrap
            // to 0.
            const auto colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 || !ParseInt(std::string_view(value).substr(colon + 1), n) || n < 1 || n > 64) {
                std::fprintf(stderr, "roomserver: --room: \"%s\" is not NAME:PLAYERS (players 1 .. 64)\n", value.c_str());
                return 1;
            }
            rooms.emplace_back(value.substr(0, colon), static_cast<std::int32_t>(n));
        } else if (name == "--address") {
            settings.Address = value;
        } else if (name == "--tokens") {
            tokens = value;
        } else if (name == "--inactive") {
            if (!ParseInt(value, n) || n < 0 || n > 3600) {
                std::fprintf(stderr, "roomserver: --inactive: \"%s\" is not a number of seconds (0 .. 3600)\n", value.c_str());
                return 1;
            }
            // The product is 64-bit: the largest value, 3600 s, gives 3,600,000,000, too big for
            // 32 bits.
            settings.Service.InactiveMicros = n * 1'000'000;
        } else if (name == "--max-events" || name == "--max-event-bytes") {
            // A sender over either budget in a second is closed. The defaults suit a client that
            // plays in real time; a headless client steps its match faster than that.
            if (!ParseInt(value, n) || n < 1 || n > 100'000'000) {
                std::fprintf(stderr, "roomserver: %s: \"%s\" is not a number (1 .. 100000000)\n", argv[i], value.c_str());
                return 1;
            }
            (name == "--max-events" ? settings.MaxEventsPerSecond : settings.MaxEventBytesPerSecond) = static_cast<std::size_t>(n);
        } else {
            std::fprintf(stderr, "roomserver: unknown option %s\n%s", argv[i], kUsage);
            return 1;
        }
    }
    // The port needs its own flag because 0 is an accepted value and so can't stand for "not
    // given".
    if (!havePort || rooms.empty()) {
        std::fprintf(stderr, "roomserver: --port and at least one --room are required\n%s", kUsage);
        return 1;
    }
    // Both verifiers are declared before the relay, which is handed a reference to one, so they
    // are destroyed after it.
    room::AcceptAllVerifier acceptAll;
    room::TokenFileVerifier fromFile;
    room::ITokenVerifier* verifier = &acceptAll;
    if (!tokens.empty()) {
        std::string error;
        // An unreadable token file ends the program; it never falls back to accepting everyone.
        if (!fromFile.Load(tokens, &error)) {
            std::fprintf(stderr, "roomserver: %s\n", error.c_str());
            return 1;
        }
        verifier = &fromFile;
    } else {
        rk::Log::Warning("[roomserver] no --tokens file: every user is accepted (local play only)");
    }
    room::RoomRelay relay(settings, *verifier);
    // Rooms are opened before Start, so they exist before the relay begins to serve.
    for (const auto& [name, players] : rooms) relay.OpenRoom(name, players);
    std::string error;
    if (!relay.Start(&error)) {
        std::fprintf(stderr, "roomserver: %s\n", error.c_str());
        return 1;
    }
    // Installed before the listening line is printed, so a script that waits for that line can
    // signal at once and still get an orderly stop.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Prints the port the relay reports, not the one asked for, as the two can differ when 0 was
    // given.
    std::printf("roomserver listening on %s:%u\n", settings.Address.c_str(), static_cast<unsigned>(relay.Port()));
    for (const auto& [name, players] : rooms) std::printf("room %s for %d players\n", name.c_str(), players);
    // Piped output is normally buffered in full, and nothing more is printed until shutdown, so
    // without the flush a waiting parent process would not see these lines.
    std::fflush(stdout);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Reached within about 100 ms of the signal, the polling interval of the loop.
    relay.Stop();
    std::printf("roomserver stopped\n");
    return 0;
}
