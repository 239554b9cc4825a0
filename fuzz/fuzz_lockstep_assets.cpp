// The asset database loader on arbitrary text: either AssetError or a database whose assets can be
// materialised.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/lockstep/Assets.h"

using namespace lockstep;

// Loads the bytes as JSON into a fresh database. If that succeeds, it builds a frame on a context
// made once per process and looks up ids 1 and 2 in the database.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rk::Log::SetLevel(rk::LogLevel::None);
    static FrameContext* ctx = [] {
        SimulationSettings s;
        s.EntityCapacity = 64;
        auto* c = new FrameContext(s);
        RegisterPhysicsComponents(c->Components());
        RegisterNavigationComponents(c->Components());
        return c;
    }();
    AssetDatabase db;
    try {
        db.LoadJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const AssetError&) {
        // A load that throws must leave nothing behind, including assets read before the failing
        // one.
        if (db.Count() != 0) __builtin_trap();
        return 0;
    }
    Frame f(*ctx);
    for (std::int64_t probe : {std::int64_t{1}, std::int64_t{2}}) (void)db.Find(AssetRef(probe));
    return 0;
}
