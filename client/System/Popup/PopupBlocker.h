#pragma once
// The pooled full-screen image under each ordinary popup: dimmed or clear, it swallows taps on
// what lies below and forwards a tap to the popup's back-button handler.
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"

class PopupBase;

class PopupBlocker : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/System/PopupBlocker";
    static constexpr engine::Color DimmedColor{0.125f, 0.125f, 0.125f, 0.75f};
    static constexpr engine::Color TransparentColor{0, 0, 0, 0};

    engine::Ref<engine::Image> Image;

    void SetDimmed(bool value) {
        if (engine::Image* image = Image.Get()) image->SetColor(value ? DimmedColor : TransparentColor);
    }
    void SetPopup(PopupBase* popup) { popup_ = engine::Ref<PopupBase>(popup); }
    PopupBase* Popup() const { return popup_.Get(); }

    // Presses the popup's enabled back-button handler, when it has one; otherwise nothing.
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void OnDisable() override { popup_.Reset(); }
    void OnCloned(const engine::CloneMap& map) override {
        Image = map.Remap(Image);
        popup_.Reset();
    }

private:
    engine::Ref<PopupBase> popup_;
};
