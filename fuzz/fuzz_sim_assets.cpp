// The game's asset documents (component prototypes and map layout assets) on arbitrary text: either
// an AssetError and an empty database, or a database whose prototype "P" materialises cleanly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rk::Log::SetLevel(rk::LogLevel::None);
    static const std::unique_ptr<lockstep::FrameContext> ctx = [] {
        lockstep::SimulationSettings settings;
        settings.EntityCapacity = 32;
        settings.HeapBytes = std::size_t{256} << 10;
        return Sim::CreateFrameContext({}, settings);
    }();
    lockstep::AssetDatabase db;
    Sim::RegisterSimulationAssets(db);
    try {
        db.LoadJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const lockstep::AssetError&) {
        if (db.Count() != 0) __builtin_trap();  // all or nothing
        return 0;
    }
    if (const auto* prototype = db.Get<lockstep::EntityPrototypeAsset>("P")) {
        Sim::Frame frame(*ctx);
        frame.InitializeSystems();
        (void)lockstep::CreateEntity(frame, *prototype);
        (void)frame.CalculateChecksum();
    }
    return 0;
}
