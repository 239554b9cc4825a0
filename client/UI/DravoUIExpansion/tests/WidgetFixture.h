#pragma once
// A fresh engine with tweens driven by its frame loop and a screen-space canvas of 1920 x 1080.
#include <gtest/gtest.h>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/EngineTweens.h"

namespace widgettest {

class WidgetFixture : public clienttest::CoreFixture {
protected:
    WidgetFixture() {
        tween::Manager::Global().Clear();
        tween::InstallDriver(eng);
        canvasObject = &eng.CreateObject("Canvas");
        canvasObject->MakeRect();
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }
    ~WidgetFixture() override { tween::Manager::Global().Clear(); }

    // A UI object under `parent` (the canvas when null) with a size, at an anchored position.
    engine::RectTransform& Ui(const std::string& name, engine::Vector2 size, engine::Vector2 at = {},
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& go = (parent ? *parent : *canvasObject).CreateChild(name);
        engine::RectTransform& rt = go.MakeRect();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(at);
        return rt;
    }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace widgettest
