#pragma once
// The lobby's season pass button: the season's menu picture, the step gauge of the points shown
// (the latest match's points are counted up separately by GaugeProcess when the reward flights
// arrive), a notice while a reward of either season waits, and a looping sale bubble while a
// premium track of the running season can still be bought. Hidden when the season has no steps.
#include <cstdint>

#include "client/Lobby/BattlePassStepProgressionGaugeBar.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

class LobbyBattlePassButton final : public engine::Component {
public:
    engine::Ref<BattlePassStepProgressionGaugeBar> StepGauge;
    engine::Ref<engine::GameObject> BubbleSale;
    engine::Ref<engine::GameObject> RewardAvailable;  // may be absent
    engine::Ref<engine::Image> SeasonMenuButtonImage;

    void Refresh();
    // Counts the gauge from startValue to targetValue pass points over `duration` seconds, one
    // step a frame (a routine the caller runs); with duration 0 the gauge keeps its last value.
    engine::Routine GaugeProcess(std::int32_t startValue, std::int32_t targetValue, float duration);
    bool BubbleRunning() const { return bubbleSequence.IsActive(); }

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void StartBubble();
    tween::Sequence bubbleSequence;
};
