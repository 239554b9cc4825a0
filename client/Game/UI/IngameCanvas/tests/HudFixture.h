#pragma once
// The match hub (HubFixture) with the HUD canvas built in its scene and the tween driver on the
// engine's clocks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>

#include "client/Game/UI/GameUI.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/IngameCanvas/IngameHud.h"
#include "client/Game/UI/IngameCanvas/IngameUIController.h"
#include "client/Game/tests/HubFixture.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/Resources.h"
#include "platform/tween/EngineTweens.h"

namespace hudtest {

// Every "Audios/..." path is a clip of a known length (1 s unless set); other paths go to `next`.
class ClipProvider final : public engine::ResourceProvider {
public:
    std::map<std::string, double, std::less<>> lengths;
    std::set<std::string, std::less<>> missing;
    // Where every other path is looked up (nothing when unset).
    std::shared_ptr<engine::ResourceProvider> next;
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        if (path.substr(0, 7) != "Audios/") return next ? next->Load(path) : nullptr;
        if (missing.contains(path)) return nullptr;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = std::string(path);
        const auto it = lengths.find(path);
        clip->length = it != lengths.end() ? it->second : 1.0;
        clip->channels = 1;
        clip->frequency = 22050;
        return clip;
    }
};

class HudFixture : public hubtest::HubFixture {
public:
    HudFixture() {
        static const bool registered = (RegisterGameUI(), RegisterIngameHud(), true);
        (void)registered;
        tween::InstallDriver(eng);
        eng.GetDevice().SetScreen(1280, 720, 96);
        eng.GetResources().SetProvider(clips);
    }
    ~HudFixture() override { tween::Manager::Global().Clear(); }

    // Builds the canvas (its controller subscribes to the hub) and runs its first frame.
    void BuildHud(bool firstFrame = true) {
        canvas = &engine::Instantiate(*eng.GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath));
        hud = canvas->GetComponent<IngameUIController>();
        ASSERT_NE(hud, nullptr);
        if (firstFrame) Steps(1);
    }
    engine::GameObject& Child(const char* name) { return *canvas->Find(name); }
    float Alpha(const char* name) { return Child(name).GetComponent<engine::CanvasGroup>()->Alpha(); }

    std::shared_ptr<ClipProvider> clips = std::make_shared<ClipProvider>();
    engine::GameObject* canvas = nullptr;
    IngameUIController* hud = nullptr;
};

}  // namespace hudtest
