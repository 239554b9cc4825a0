#include "client/System/GameInitializer/GameInitializer.h"

#include <sstream>
#include <stdexcept>

#include "client/System/Managers/AddressableUpdater.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/tween/Tween.h"
#include "tables/Tables.h"

std::string GameInitializer::TransformLocation(std::string_view id) {
    if (id.size() >= 2 && id[0] == '@' && id[1] == '/')
        return AddressableUpdater::BundleBaseURL() + std::string(id.substr(1));
    return std::string(id);
}

void GameInitializer::RuntimeInitialize() {
    engine::Engine& eng = engine::Engine::Current();
    engine::Device& device = eng.GetDevice();
    // 1. The screen never sleeps.
    device.SetSleepTimeout(-1);
    // 2. Vibration: the device's service needs no set-up of its own here; it is asked for
    //    through Device::Vibrate.
    // 3. Room for the UI tweens.
    tween::Manager::Global().SetCapacity(TweenCapacity, SequenceCapacity);
    // 4. Content ids "@/..." resolve against the content base address at each resolution.
    AddressableUpdater::SetLocationTransform([](std::string_view id) { return TransformLocation(id); });
    // 5. The built-in Language table.
    std::shared_ptr<engine::Asset> asset = eng.GetResources().Load(LanguageResource);
    std::string bytes;
    if (auto* raw = dynamic_cast<engine::BytesAsset*>(asset.get())) {
        bytes.assign(raw->bytes.begin(), raw->bytes.end());
    } else {
        throw std::runtime_error("the built-in resource \"Language\" is missing");
    }
    rk::tables::LoadResult result;
    {
        // The stream ends with this block, also when the read raises its error.
        std::istringstream stream(std::move(bytes));
        result = Tables::Load_Seperate(stream, LanguageResource);
    }
    if (result.outcome != rk::tables::LoadOutcome::Loaded)
        throw std::runtime_error("the built-in resource \"Language\" was not loaded as the Language table");
}
