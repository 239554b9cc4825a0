#pragma once
// The three collection panels that dress the account's poster: badges (owned released badges),
// poster frames (every released frame, locked when not owned) and frame patterns (the linked
// account's pattern pictures plus a no-pattern cell). Each previews the tapped item on the poster
// and equips it on the server; the account model takes the equipped id from the panel after a
// successful reply. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/Lobby/CollectionItemSelectButton.h"
#include "client/Lobby/Poster.h"
#include "client/Lobby/Screen/Collection/CollectionTab.h"
#include "platform/base/Event.h"
#include "platform/engine/Routine.h"

// ---- cells --------------------------------------------------------------------------------------

class PosterBadgeButton final : public CollectionListCell<BadgeTableRow> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/PosterBadgeButton";
    void SetData(const BadgeTableRow& row) override;
    void UpdateState() override;
};

class PosterFrameButton final : public CollectionListCell<FrameTableRow> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/PosterFrameButton";
    void SetData(const FrameTableRow& row) override;
    void UpdateState() override;
};

class PosterFramePatternButton final : public CollectionListCell<std::string> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/PosterFramePatternButton";
    static constexpr int PatternWidth = 520;
    static constexpr int PatternHeight = 760;
    std::shared_ptr<engine::Sprite> Deselect;  // the no-pattern cell's picture

    void SetData(const std::string& url) override;
    void UpdateState() override;

private:
    engine::Routine LoadTexture(std::string url, engine::Ref<engine::Image> image);
};

// ---- panels -------------------------------------------------------------------------------------

class Collection_Badge final : public CollectionTab<PosterBadgeButton> {
public:
    engine::Ref<engine::Button> BadgeEquipButton;
    engine::Ref<engine::GameObject> BadgeGroup;
    engine::Ref<ShinyEffect> ShinyPosterBadge, ShinyPosterBG, ShinyPosterThumbnail;
    engine::Ref<::Poster> Poster;

    std::int32_t selectedBadgeId() const { return selectedBadgeId_; }

    void PosterUpdate(std::int32_t pilotId);
    void SetPosterBadgePanel();
    void SelectBadge(std::int32_t badgeId);
    void UpdateEquipButtonArea();
    void EquipBadge(std::int32_t badgeId);
    void ActivateButtonObject(engine::GameObject* button);

protected:
    void OnCreate() override { MakeRadioGroup(BadgeGroup.Get()); }
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;
    std::string_view PanelName() const override { return "Collection_Badge"; }

private:
    std::int32_t selectedBadgeId_ = 0;
};

class Collection_PosterFrame final : public CollectionTab<PosterFrameButton> {
public:
    engine::Ref<engine::Button> FrameEquipButton;
    engine::Ref<engine::GameObject> FrameGroup;
    engine::Ref<ShinyEffect> ShinyPosterFrame, ShinyPosterBG, ShinyPosterThumbnail;
    engine::Ref<::Poster> Poster;

    std::int32_t selectedFrameId() const { return selectedFrameId_; }

    void PosterUpdate(std::int32_t pilotId);
    void SetPosterFramePanel();
    void SelectFrame(std::int32_t frameId);
    void UpdateEquipButtonArea();
    void EquipFrame(std::int32_t frameId);
    void ActivateButtonObject(engine::GameObject* button);

protected:
    void OnCreate() override { MakeRadioGroup(FrameGroup.Get()); }
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;
    std::string_view PanelName() const override { return "Collection_PosterFrame"; }

private:
    std::int32_t selectedFrameId_ = 0;
};

class Collection_PosterFramePattern final : public CollectionTab<PosterFramePatternButton> {
public:
    engine::Ref<engine::Button> FramePatternEquipButton;
    engine::Ref<engine::GameObject> FramePatternGroup;
    engine::Ref<ShinyEffect> ShinyPosterFrame, ShinyPosterBG, ShinyPosterThumbnail;
    engine::Ref<::Poster> Poster;
    std::shared_ptr<engine::Sprite> DeselectSprite;  // given to the no-pattern cell

    const std::string& selectedFramePatternUrl() const { return selectedFramePatternUrl_; }

    void PosterUpdate(std::int32_t pilotId);
    void SetPosterFramePanel();
    void SelectFramePattern(const std::string& patternUrl);
    void UpdateEquipButtonArea();
    void EquipFramePattern(const std::string& patternUrl);
    void ActivateButtonObject(engine::GameObject* button);

protected:
    void OnCreate() override { MakeRadioGroup(FramePatternGroup.Get()); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;
    std::string_view PanelName() const override { return "Collection_PosterFramePattern"; }

private:
    std::string selectedFramePatternUrl_;
    rk::Event<>::Link imagesLink_;
};

// The poster of the selected pilot's entry, when the account has one, shown without its name plate.
void ShowAccountPoster(::Poster* poster, std::int32_t pilotId);
