#pragma once
// A player's profile card: the profile picture (icon, or sticker and pattern pictures fetched by
// URL), name, tag, total trophies, battles, first places, the rank-mode tier, the three pilots
// with the most trophies and a poster of the best one. Without view data it shows the own
// account and is the way to the rename, the profile-icon choice and the outside-account picture;
// with a player's detail it shows that player. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/MatchIndicator.h"
#include "client/Lobby/Screen/Profile/ProfileScreenRegister.h"
#include "client/Lobby/Poster.h"
#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/System/Managers/MatchManager.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

class PilotData;

// The per-pilot summary the profile works on (SimplePilotData, client/Lobby/Poster.h), from the
// account's own record or from another player's.
SimplePilotData ToSimplePilotData(const PilotData& pilot);
SimplePilotData ToSimplePilotData(const PilotFullInfo& info);

namespace C2G {
struct SelectProfileIconRes;
struct SetNftImageToProfileRes;
}  // namespace C2G

class ProfileScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::Profile;
    using Data = ProfileScreenData;
    static constexpr int StickerWidth = 240, StickerHeight = 240;

    engine::Ref<engine::Button> ProfileSetupButton;
    engine::Ref<engine::Image> ProfileIcon, PatternIcon, StickerIcon, ProfileSettingIcon;
    engine::Ref<engine::GameObject> ProfileSetupToastPopup;
    engine::Ref<engine::Button> ProfileIconSelectButton, DunmothProfileSetupButton, UserNameButton;
    engine::Ref<engine::Text> UserNameText;
    engine::Ref<engine::Image> UserNameIcon;
    engine::Ref<engine::Button> UserIdButton;
    engine::Ref<engine::Text> UserIdText;
    engine::Ref<engine::Image> UserIdIcon;
    engine::Ref<engine::Button> TrophyCountButton, TotalBattleCountButton, FirstPlaceCountButton;
    engine::Ref<engine::Text> TrophyCount, TotalBattleCount, FirstPlaceText;
    engine::Ref<GuideBubble> TrophyCountGuideBubble, TotalBattleCountGuideBubble, FirstPlaceCountGuideBubble;
    engine::Ref<engine::Button> AllRakmoorButton;
    engine::Ref<engine::Image> FirstRakmoorIcon, SecondRakmoorIcon, ThirdRakmoorIcon;
    engine::Ref<engine::Image> RankTierIcon;
    engine::Ref<Poster> poster;
    engine::Ref<::DunmothConnectButton> DunmothConnectButton;

    void OnDataUpdated(std::shared_ptr<ScreenBase::Data> data) override;
    void Setup(const FriendPlayerInfoDetail& playerInfo);
    void Setup();
    void UpdateButtonIcon(MatchManager::StateType state);
    void OnTeamUpdated();
    void UpdateTopRakmoorsIcon(std::vector<SimplePilotData> list, const FriendPlayerInfoDetail* friendPlayerInfo);
    void ChangeDunmothProfile(const std::string& stickerUrl, const std::string& patternUrl);
    void ChangeProfileIcon();
    // (target trophies - reached row's trophies, pilot trophies - reached row's trophies) on the
    // pilot's league rows; (0, 0) without rows.
    static std::pair<std::int32_t, std::int32_t> GetTrophyMaxCurrent(const SimplePilotData& pilot);

    bool IsMe() const { return isMe; }
    const std::vector<SimplePilotData>& Pilots() const { return pilots; }
    int TrophyCountShown() const { return trophyCount; }
    // The rank points whose tier the icon shows.
    std::int32_t TierPoint() const { return tierPoint_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void LoadTexture(const std::string& url, engine::Ref<engine::Image> targetImage);
    void OnSelectProfileIconRes(const C2G::SelectProfileIconRes& res);
    void OnSelectDunmothProfileRes(const C2G::SetNftImageToProfileRes& res);
    void OpenNameChange();
    void ShowTier(std::int32_t point);

    std::vector<SimplePilotData> pilots;
    bool isMe = false;
    int trophyCount = 0;
    rk::Event<MatchManager::StateType>::Link stateLink_;
    rk::Event<>::Link teamLink_;
    bool netSubscribed_ = false;
    std::int32_t tierPoint_ = 0;
};
