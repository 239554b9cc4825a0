#pragma once
// The match-found presentation: an alert, the grimoire model in grimoire matches, then one poster
// per player of the own team (the own player first), with voice lines and the match-found music;
// 6 s after it opens it hands over to MatchManager::LoadingAndStartGame. Two timed sequences run
// side by side on the popup (scaled time). Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/Poster.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/UIEffects.h"

class MatchFoundStadium : public engine::Component {
public:
    struct PosterElement {
        engine::Ref<::Poster> Poster;
        engine::Ref<::ProfileIcon> ProfileIcon;
    };
    struct UnitPanelData {
        std::string UserName;
        std::int32_t UnitId = 0, SkinId = 0, FrameId = 0, BadgeId = 0;
        std::string FramePatternUrl;
        std::int32_t ProfileIconId = 0;
        std::string StickerUrl, PatternUrl;
        static UnitPanelData From(const PlayerGameInfo& info);
    };
    static constexpr float FlashStart = 0.75f;

    engine::Ref<engine::CanvasGroup> CanvasGroup;
    std::vector<PosterElement> PosterElements;

    void Initialize();
    // Entries past the posters of the template are logged and left out.
    void ShowPosters(const std::vector<UnitPanelData>& datas);
    std::int32_t PosterShowCount() const { return posterShowCount; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine Reveal();
    engine::Routine WhiteFlash(engine::GameObject& poster, float duration);
    void ShowPoster(std::size_t i);

    std::int32_t posterShowCount = 0;
};

class MatchFoundPopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/MatchFoundPopup";

    engine::Ref<engine::GameObject> MatchFoundAlert;
    engine::Ref<engine::Image> MatchFoundBackground1, MatchFoundBackground2;
    engine::Ref<engine::GameObject> OriginalGrimoireParent;
    engine::Ref<engine::GameObject> GrimoireObject;
    engine::Ref<::ModelRenderer> ModelRenderer;
    engine::Ref<::MatchFoundStadium> MatchFoundStadium;
    engine::Color GrimoireMatchBackgroundColor{0.55f, 0.25f, 0.85f, 1};

    // What the sequences call outside the popup; tests replace them. Defaults: the voice player,
    // the lobby controller's match-found music, the match manager's loading and start.
    struct Hooks {
        static inline std::function<void(std::string_view key)> PlayVoice;
        static inline std::function<void()> PlayMatchFoundMusic;
        static inline std::function<void(std::function<void()> onAfterLoading)> LoadingAndStartGame;
        static void Reset();
    };

    void OnOpen() override;
    void OnClose() override;
    void ShowUnitPanel();
    // Moves the item to index 0 when the list holds it elsewhere (compared by player UID).
    static void MoveItemToFront(MatchManager::TeamPlayers& list, const PlayerGameInfo& item);

protected:
    void OnCloned(const engine::CloneMap& map) override;
    // After the hand-over: closes once the lobby's scene has gone (the popups outlive scenes).
    void OnUpdate() override;

private:
    engine::Routine ImageSequence();
    engine::Routine SoundSequence();
    bool IsGrimoireMatch() const;

    std::string openedScene_;
    bool handedOver_ = false;
};

// Registers "Prefabs/UI/Popup/MatchFoundPopup".
void RegisterMatchFoundPopup();
