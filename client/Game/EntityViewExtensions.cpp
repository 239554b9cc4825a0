/*
 * Chooses the simulation frame a view reads and serves the model scales from a settings asset. The
 * short GetFrame takes both frames from the current hub and leaves the choice to the overload
 * above it. The scales live in one process-wide slot, which Instance fills and Reset empties.
 */
#include "client/Game/EntityViewExtensions.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "client/Game/MatchViewHub.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace EntityViewExtensions {

const Sim::Frame* GetFrame(const lockstepview::EntityView& view, const Sim::Frame* verified, const Sim::Frame* predicted) {
    return view.BindBehaviour == lockstepview::EntityViewBindBehaviour::Verified ? verified : predicted;
}

const Sim::Frame* GetFrame(const lockstepview::EntityView& view) {
    const MatchViewHub& hub = MatchViewHub::Current();
    return GetFrame(view, hub.VerifiedFrame(), hub.PredictedFrame());
}

}  // namespace EntityViewExtensions

namespace {
// Empty until a load has succeeded. Instance stores nothing when the resource is missing, so each
// later call tries again and logs the warning again.
std::optional<std::unique_ptr<UnitConfigs>>& Slot() {
    static std::optional<std::unique_ptr<UnitConfigs>> slot;
    return slot;
}
}  // namespace

const UnitConfigs* UnitConfigs::Instance() {
    auto& slot = Slot();
    if (!slot) {
        engine::Engine* eng = engine::Engine::CurrentOrNull();
        std::shared_ptr<engine::TextAsset> text = eng ? eng->GetResources().Load<engine::TextAsset>("UnitConfigs.json") : nullptr;
        if (!text) {
            rk::Log::Warning("Couldn't Load UnitConfigs");
            return nullptr;
        }
        auto configs = std::make_unique<UnitConfigs>();
        // The asset's two scales; a value it lacks (or a document that does not read) keeps
        // the defaults.
        const nlohmann::json doc = nlohmann::json::parse(text->text, nullptr, false);
        // With exceptions turned off, a malformed document parses to a discarded value, which is
        // not an object, so both defaults stay.
        if (doc.is_object()) {
            // The type check keeps get from throwing: a scale written as the string "1.5" is
            // ignored and 1.2 stays.
            if (doc.contains("IngamePilotScale") && doc["IngamePilotScale"].is_number())
                configs->IngamePilotScale = doc["IngamePilotScale"].get<float>();
            if (doc.contains("IngameRobotScale") && doc["IngameRobotScale"].is_number())
                configs->IngameRobotScale = doc["IngameRobotScale"].get<float>();
        }
        slot = std::move(configs);
    }
    return slot->get();
}

// Destroys the loaded object, so pointers that Instance returned earlier must not be used
// afterwards.
void UnitConfigs::Reset() { Slot().reset(); }
