#pragma once
// Starts the match scene on its own for testing: when the scene is loaded outside a real match
// (no room joined, the match manager not in its in-match state), it switches cheats on in the
// local debug runner's configuration, puts the practice mode's units on the first record when
// that mode is on, and, when no match id is set, enables the local debug runner (which starts
// the local match). In a real match it disables itself.
#include "platform/engine/Component.h"

class GameTestHelper : public engine::Component {
public:
    GameTestHelper() = default;
    GameTestHelper(const GameTestHelper&) = default;

protected:
    void OnCreate() override;
};
