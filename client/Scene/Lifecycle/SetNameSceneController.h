#pragma once
// The name-entry scene ("SetName"): a suggested name, the form until the server accepts a name,
// the confirmation bubble with the accepted name (the server's `changedName`), then the lobby.
// Without a game server (an offline tutorial's end) no name can be sent: the bubble says so
// ("EnterNickname_NoServer") and the scene goes on to the lobby.
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "client/RakmoorsCore/SceneBehaviour.h"
#include "client/System/Filter/Jeml_InputFieldFilter.h"
#include "client/UI/System/LoadingIndicator.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/tasks/Task.h"

// Whether the client runs without a game server: no connection was ever made (an offline run,
// started without a server). A connection that was made and lost is not this: the road's
// reconnection handles it.
bool NoGameServerSet();

class SetNameSceneController final : public SceneBehaviour<SetNameSceneController> {
public:
    engine::Ref<engine::GameObject> Form, Dim;
    std::vector<engine::Ref<engine::GameObject>> SpeechBubbles;
    engine::Ref<engine::Text> UsernameText;
    engine::Ref<engine::InputField> UsernameInputField;
    engine::Ref<Jeml_InputFieldFilter> UsernameInputFieldFilter;
    engine::Ref<engine::Button> UsernameConfirmButton;
    engine::Ref<::LoadingIndicator> LoadingIndicator;

    // The generator of the suggested number (0-9998); tests seed it.
    static void SeedSuggestion(std::uint32_t seed);
    // "Default_NickName_Prisoner" with the number in four digits ({0}).
    static std::string SuggestedName(std::int32_t number);

    void OnConfirm();

protected:
    void OnEnable() override;

private:
    engine::Routine NameEntryRoutine();
    tasks::Task<void> SendName(std::string name);
};
