#pragma once
// The four team-ping buttons (combat, assemble, retreat, help). A tap sends the followed
// character's position as room raw event 1 to the whole room (only while joined); the third ping
// inside a 5 s window is sent and locks the buttons for 15 s of scaled time. The lock does not
// reset the window's count. The panel leaves for good the first time the match state is anything
// but Playing, and moves in front of its siblings whenever the minimap is expanded or collapsed.
#include <cstdint>
#include <vector>

#include "client/Game/UI/PingIcon.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/GameObject.h"

class PingPanel : public engine::Component {
public:
    static constexpr int LimitMaxPingCount = 3;
    static constexpr float LimitMaxPingSec = 5.0f;
    static constexpr float UnselectableDurationSec = 15.0f;

    struct PingButtonGroup {
        std::int32_t PingType = 1;
        engine::Ref<PingIcon> Icon;
        engine::Ref<engine::Button> Button;
    };
    std::vector<PingButtonGroup> PingButtonGroups;

    void OnClickPingButton(const PingButtonGroup& group);
    void OnExpandMiniMap(bool isExpand);
    void OnLocalGameStateChanged(int state);

    bool CanSelectPingButtons() const { return canSelectPingButtons_; }
    float PingSelectableTimer() const { return pingSelectableTimer_; }
    int PingCount() const { return pingCount_; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void SetLocked(bool locked);
    bool canSelectPingButtons_ = true;
    float pingSelectableTimer_ = 0;
    int pingCount_ = 0;
    float lockLeft_ = 0;
    bool locked_ = false;
    rk::EventToken stateToken_ = 0, expandToken_ = 0;
};
