#pragma once
// The winning team's posters, shown first in the result scene whenever the server sent a room
// result: the champion title slides in, the posters pop up one by one with a white flash, then a
// tap closes the panel (from 0.25 s after the firework sound) or it closes by itself 5 s later.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"

class Poster;
class ProfileIcon;

class WinnerPanel final : public engine::Component {
public:
    struct PosterGroup {
        engine::Ref<Poster> PosterView;
        engine::Ref<ProfileIcon> ProfileIconView;
        engine::Ref<engine::Text> KillCount;
        engine::Ref<engine::GameObject> MVPIcon;
    };
    engine::Ref<engine::RectTransform> ChampionImage;
    std::vector<engine::Ref<engine::GameObject>> Fireworks;
    std::vector<PosterGroup> PosterGroups;
    std::function<void()> OnClickExitCallback;

    void Close();
    bool IsSkippable() const { return isSkippable; }
    bool IsForceSkippable() const { return isForceSkippable; }
    // The group shown as MVP, or -1 (tests).
    int MvpGroup() const { return mvpGroup_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine FireworksProcess();
    engine::Routine Presentation(int count);
    engine::Routine WhiteFlash(int group, float duration);
    bool isSkippable = false;
    bool isForceSkippable = false;
    int mvpGroup_ = -1;
};
