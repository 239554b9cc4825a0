#pragma once
// Decides which on-screen button the device back key presses: the handlers enabled most
// recently sit on top of one process-wide stack, and only the top one acts.
//
// Enabling a handler pushes it; disabling one pops the top entry, whichever handler that is, so
// handlers disabled out of order leave another handler's entry on top and the back key does
// nothing until the stack is consistent again. One press of the key presses at most one button. Entries are weak handles: a destroyed handler
// left on the stack is never touched.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Controls.h"

class BackButtonOverrideHandler : public engine::Component {
public:
    // The button the handler presses; when not set, the button on the handler's own object
    // (looked up on first use and kept).
    engine::Ref<engine::Button> Button;

    // Presses the button when this handler is on top and its button is active and enabled:
    // the button's click sound (SelectableSound), then its click event.
    // Returns whether it pressed the button.
    bool Invoke();

    static std::size_t StackSize() { return stack_.size(); }
    // Forgets every entry (a soft restart, tests).
    static void ClearStack() { stack_.clear(); }

protected:
    void OnEnable() override { stack_.emplace_back(this); }
    void OnDisable() override {
        if (!stack_.empty()) stack_.pop_back();
    }
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { Button = map.Remap(Button); }

private:
    engine::Button* ResolveButton();
    static inline std::vector<engine::Ref<BackButtonOverrideHandler>> stack_;
    static inline std::uint64_t handledFrame_ = 0;
    static inline const engine::Engine* handledEngine_ = nullptr;
};
