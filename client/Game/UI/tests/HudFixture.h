#pragma once
// A fresh engine with a 1280 x 720 screen and a screen-space canvas whose world coordinates are
// screen pixels, for the HUD controls' tests.
#include <gtest/gtest.h>

#include "client/Game/UI/UIEffectPrefabs.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/GameSettings.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

namespace hudtest {

class HudFixture : public clienttest::CoreFixture {
protected:
    HudFixture() {
        static const bool registered = (uieffects::RegisterUIEffectPrefabs(), true);
        (void)registered;
        GameSettings::Unload();
        eng.GetDevice().SetScreen(1280, 720, 96);
        canvas = &engine::GameObject::Create("Canvas");
        canvas->MakeRect();
        canvas->AddComponent<engine::Canvas>();
    }
    ~HudFixture() override { GameSettings::Unload(); }
    engine::Input& In() { return eng.GetInput(); }
    engine::GameObject* canvas = nullptr;
};

}  // namespace hudtest
