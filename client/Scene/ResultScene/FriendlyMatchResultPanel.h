#pragma once
// The custom-room result: every player of the room with name, kills and placing, grouped by
// team under the duo or squad grid, and one button back to the lobby.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/records/MatchRecords.h"

class ResultSlot final : public engine::Component {
public:
    static constexpr const char* ResourcePath = "Prefabs/UI/FriendlyMatchResult/ResultSlot";
    engine::Ref<engine::Text> UserNameText;
    engine::Ref<engine::Image> SlotBackground;
    engine::Ref<engine::Text> KillCountText, RankText;
    engine::Ref<engine::GameObject> FirstRank, SecondRank, ThirdRank, RankGroup;
    std::array<std::shared_ptr<engine::Sprite>, 2> Backgrounds;  // own row, other rows
    engine::Color NameTextColor_Myself{0, 1, 0.69803923f, 1};
    engine::Color NameTextColor_Other{0.6313726f, 0.7490196f, 1, 1};

    void Setup(bool isSolo, const FriendlyRoomPlayerResult& individualResult);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class SquadResultBundle final : public engine::Component {
public:
    static constexpr const char* ResourcePath = "Prefabs/UI/FriendlyMatchResult/SquadResultBundle";
    engine::Ref<engine::GameObject> FirstRank, SecondRank, ThirdRank;
    engine::Ref<engine::Text> RankText;
    engine::Ref<engine::GameObject> GridLayout;

    void Setup(const FriendlyRoomPlayerResult& individualResult);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class FriendlyMatchResultPanel final : public engine::Component {
public:
    engine::Ref<engine::Text> MatchTypeText;
    engine::Ref<engine::GameObject> SoloResultBoard, SoloResultGridLayout;
    engine::Ref<engine::GameObject> DuoResultBoard, DuoResultGridLayout;
    engine::Ref<engine::GameObject> SquadResultBoard, SquadResultGridLayout;
    engine::Ref<engine::Button> ExitButton;

    void OnClickExitButton();

protected:
    void OnCreate() override;
    void OnStart() override;
};

// The two row prefabs, built in code.
void RegisterFriendlyMatchResultPrefabs();
