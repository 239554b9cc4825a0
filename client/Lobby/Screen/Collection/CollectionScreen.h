#pragma once
// The collection page: a tab bar whose bodies are the badge, emoticon, kill-marker, poster frame
// and frame pattern panels. The page keeps the new-marks of the kill-marker and emoticon tabs,
// refuses the frame pattern tab while no outside account is linked (a toast, and the tab bar goes
// back) and always opens on the first tab. Main thread only.
#include <string_view>

#include "client/OutgameCore/UIController.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/engine/GameObject.h"

class CollectionScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Screen/CollectionScreen";
    struct Data : ScreenBase::Data {};
    // Tab order of the page's bar.
    enum Tab : int { Badge = 0, Emoticon = 1, Killmarker = 2, Frame = 3, FramePattern = 4 };

    engine::Ref<::TabLayout> TabLayout;
    engine::Ref<engine::GameObject> KillmarkerNoticeNew;
    engine::Ref<engine::GameObject> EmoticonNoticeNew;

    void OnEnter() override;
    void OnTabChanged(int previous, int tabId, engine::GameObject* body);

protected:
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;
};

// Registers the page's, the panels' and the cells' prefabs and the page at its path.
void RegisterCollectionScreen();
