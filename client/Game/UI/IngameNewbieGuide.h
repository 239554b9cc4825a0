#pragma once
// The new-player message bar of battle-royale matches (not friendly ones): seven hints, each shown
// once per match when its situation first occurs. A hint that comes while another still shows is
// dropped (there is no queue) and may come again later. Accounts with more trophies than the
// config value "BattleGuideCondition" switch the bar off at start.
#include <string>
#include <string_view>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/lockstepview/Subscription.h"

namespace Sim {
class Frame;
struct Player;
}  // namespace Sim

namespace newbieguide {
// The guides run in battle-royale matches only, never in a friendly match.
bool BattleRoyaleNotFriendly(const Sim::Frame& frame);
// The signed-in account's total trophies pass the gate of that config row (no account: 0).
bool AccountQualifies(std::string_view configName);
// The player is the local one as the match hub knows it: the signed-in account's UID, or in a
// local match without an account the UID it gave its human player.
bool IsLocalPlayer(const Sim::Frame& frame, const Sim::Player& player);
}  // namespace newbieguide

// The three guides' parts of the HUD canvas (the message bar is a phase-panel part; the arrows and
// the world labels join here) and the world label's prefab.
void RegisterNewbieGuideParts();

class IngameNewbieGuide final : public engine::Component {
public:
    struct NewbieGuideMessage {
        std::string text;
        float lifetime = 0;
        float duration = 0;
        bool isInformed = false;
    };
    engine::Ref<engine::Text> GuideMessageText;
    engine::Ref<engine::CanvasGroup> CanvasGroup;

    NewbieGuideMessage guideMsg_gameStart, guideMsg_airDrop, guideMsg_bush, guideMsg_water, guideMsg_dangerZoneDmg, guideMsg_train,
        guideMsg_player;

    void ShowNewbieGuidMessage(NewbieGuideMessage& msg, bool flexibleDuration);
    const NewbieGuideMessage* CurrentMessage() const { return currentMsg; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override {
        GuideMessageText = map.Remap(GuideMessageText);
        CanvasGroup = map.Remap(CanvasGroup);
    }

private:
    engine::Routine ChangeMessageProcess();
    static engine::Routine FadeTo(engine::Ref<engine::CanvasGroup> group, float to, float duration);
    NewbieGuideMessage* currentMsg = nullptr;
    engine::RoutineHandle coroutine_msgProc;
    lockstepview::Subscription airDrop_, damaged_;
};
