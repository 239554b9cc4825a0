#pragma once
// Stand-ins for the lobby and result screens until their own scenes land: the lobby shows the
// account's name and offers "Find match" (matchmaking; a found match is loaded and started) and
// "Practice" (the trial match scene); the result scene shows the player's result and goes back
// to the lobby. Without a game server the lobby's state line says so and "Find match" starts no
// search; with one a second press cancels the search.
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class LobbyPlaceholderController final : public SceneBehaviour<LobbyPlaceholderController> {
public:
    engine::Ref<engine::Text> NameText, StateText;
    engine::Ref<engine::Button> FindMatchButton, PracticeButton;

    void FindMatch();
    void Practice();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    rk::EventToken matchFound_ = 0;
};

class ResultPlaceholderController final : public SceneBehaviour<ResultPlaceholderController> {
public:
    engine::Ref<engine::Text> ResultText;
    engine::Ref<engine::Button> OkButton;

protected:
    void OnCreate() override;
};
