#pragma once
// The developer cheat panel: six buttons that each queue server-side cheat command lines (a
// button acts on its second press within 0.75 s; the first only highlights it), a routine that
// sends the queued lines one at a time in queue order, each after the previous reply, and an
// account reset with a five-second countdown that a cancel stops. Built only with the developer
// tools.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class CheatPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/CheatPopup";
    static constexpr float SecondPressSeconds = 0.75f;
    struct CheatButton {
        std::int32_t Index = 0;
        engine::Ref<engine::GameObject> GameObject;
        engine::Ref<engine::Button> Button;
    };

    bool IsCheatWait = false;
    std::deque<std::string> QueueCheatList;
    std::vector<CheatButton> CheatButtons;
    engine::Ref<engine::GameObject> DescriptionGroup, LoadingGroup, LoadingBlock;
    engine::Ref<engine::Text> LoadingGroupText;
    engine::Ref<engine::Button> LoadingCancelButton;

    // The lines a button queues (position 4 starts the reset countdown instead).
    static std::vector<std::string> LinesOf(int position);
    // A command line split into its name and its argument string (see the grammar in the docs).
    static std::pair<std::string, std::string> Parse(const std::string& line);

    void Press(int position);
    void StartChatCommand(const std::string& name, const std::string& detail);
    void FocusButton(std::int32_t index);
    void ResetButtons();
    void CancelReset();
    std::int32_t FocusedIndex() const { return clickButtonIndex; }
    bool QueueRunning() const { return queueRoutine_.IsRunning(); }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine QueueCheatCommandProcess();
    engine::Routine ResetLoadingProcess();
    void StartQueue();
    void Tint(std::size_t position, engine::Color color);

    std::int32_t clickButtonIndex = -1;
    float clickButtonTime = 0;
    engine::RoutineHandle queueRoutine_, resetRoutine_;
};

void RegisterCheatPopup();
