#pragma once
// The developer tools' free-text cheat command: confirm queues the typed line (blank lines are
// ignored) and a routine sends the queued lines one at a time, each after the previous reply,
// with the cheat panel's toasts. Built only with the developer tools.
#include <deque>
#include <string>
#include <string_view>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Routine.h"

class CheatCommandPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/CheatCommandPopup";

    engine::Ref<engine::InputField> InputField;
    engine::Ref<engine::Button> ConfirmButton;
    bool IsCheatWait = false;
    std::deque<std::string> QueueCheatList;

    // Queues the field's line and starts the queue when it is idle; the field is emptied.
    void Confirm();
    bool QueueRunning() const { return queueRoutine_.IsRunning(); }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine QueueCheatCommandProcess();
    void Send(const std::string& name, const std::string& args);

    engine::RoutineHandle queueRoutine_;
};

void RegisterCheatCommandPopup();
