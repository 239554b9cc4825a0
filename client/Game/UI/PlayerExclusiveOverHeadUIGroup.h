#pragma once
// The richer part of a player's overhead display ("Prefabs/Game/PlayerExclusiveOverHeadUIGroup"):
// name, level, portrait, shield, kill bonus, knockdown gauge, pilot gauges and pips, buff-box
// and grimoire icons, bush icon, pop-up notices and the hit pulse. Fetched from the in-match
// pool by the player's OverHeadUI, parented under its handle and updated by it every frame.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/Game/UI/Gauges.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

class PlayerExclusiveOverHeadUIGroup final : public engine::Component {
public:
    static constexpr const char* Path = "Prefabs/Game/PlayerExclusiveOverHeadUIGroup";
    enum class NoticeType : std::int32_t { HealKit = 0, Cooltime = 1 };

    engine::Ref<engine::GameObject> Handle;
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::Image> AscensionBadge;
    std::array<std::shared_ptr<engine::Sprite>, 3> AscensionBadges;
    engine::Ref<engine::GameObject> TopGroup;
    engine::Ref<engine::CanvasGroup> BottomGroup;
    engine::Ref<engine::GameObject> PlayerOnlyGroup;
    engine::Ref<engine::Image> PilotThumbnail;
    engine::Ref<engine::GameObject> GrimoireIcon;
    engine::Ref<engine::Image> KOGaugeBackground;
    engine::Ref<engine::Image> KOGauge;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<ShieldGauge> Shield;
    engine::Ref<HPGauge> HpGauge;  // the OverHeadUI's own gauge, set when the group is fetched
    engine::Ref<engine::GameObject> KillBonusGroup;
    std::array<engine::Ref<engine::GameObject>, 5> KillBonusIcons;
    engine::Ref<engine::Image> ExtraFillBackground;
    engine::Ref<engine::Image> ExtraFillImage;
    engine::Ref<engine::Image> ExtraCustomFillImage;
    engine::Ref<engine::GameObject> ExtraFillShinyEffect;
    engine::Ref<engine::CanvasGroup> BuffBoxIconCanvasGroup;
    engine::Ref<engine::Image> BuffBoxIcon;
    engine::Ref<engine::Image> ItemNoticeImage;
    std::vector<std::shared_ptr<engine::Sprite>> ItemNoticeSprites;
    engine::Ref<engine::GameObject> BushNoticeIcon;
    std::array<engine::Ref<engine::Image>, 2> Stacks;
    std::array<engine::Ref<engine::GameObject>, 2> StackOns;
    std::array<engine::Ref<engine::GameObject>, 5> RadozoziStacks;
    std::array<engine::Ref<engine::Image>, 5> RadozoziStackOns;
    engine::Ref<engine::Text> RadozoziStackText;
    engine::Ref<engine::GameObject> RadozoziStackFrame;
    // The low-HP screen warning, may be absent: shown exactly for the own display.
    engine::Ref<engine::GameObject> hpWarningPanel;

    engine::Color NameTextColor_Own{142 / 255.0f, 228 / 255.0f, 120 / 255.0f, 1};
    engine::Color NameTextColor_Team{100 / 255.0f, 217 / 255.0f, 1, 1};
    engine::Color NameTextColor_Enemy{1, 132 / 255.0f, 141 / 255.0f, 1};
    engine::Color KOGaugeBackgoundColor_Own{19 / 255.0f, 48 / 255.0f, 0, 1};
    engine::Color KOGaugeColor_Own{67 / 255.0f, 191 / 255.0f, 0, 1};
    engine::Color KOGaugeBackgoundColor_Team{0, 38 / 255.0f, 48 / 255.0f, 1};
    engine::Color KOGaugeColor_Team{2 / 255.0f, 191 / 255.0f, 198 / 255.0f, 1};
    engine::Color KOGaugeBackgoundColor_Enemy{4 / 255.0f, 6 / 255.0f, 12 / 255.0f, 1};
    engine::Color KOGaugeColor_Enemy{243 / 255.0f, 65 / 255.0f, 65 / 255.0f, 1};
    engine::Color MinotaurPassiveReadyColor{1, 102 / 255.0f, 0, 1};
    static constexpr engine::Color Grey{0.5f, 0.5f, 0.5f, 1};

    // Times of the pop-up notices: the scale pop, and when the fade starts for each type.
    static constexpr float NoticePopDuration = 0.5f;
    static constexpr float NoticeFadeDuration = 0.2f;
    static constexpr float CooltimeNoticeFadeDelay = 0.7f;
    static constexpr float ItemNoticeFadeDelay = 1.5f;
    // The hit pulse: 0.05 s delay, then 0 to 1 in 0.3 s (out-quad).
    static constexpr float HitPulseDelay = 0.05f;
    static constexpr float HitPulseDuration = 0.3f;

    void UpdateData(const Sim::Frame& frame, lockstep::EntityRef character);
    void ShowNoticeImage(NoticeType type);
    void CleanUp();
    void SetName(const std::string& name);
    void SetKillBonus(std::int32_t value);
    void SetExtraGaugeValue(float value, float max, std::optional<engine::Color> fillColor, bool useShinyEffect);
    void SetGaugeCommon(const Sim::Frame& frame, lockstep::EntityRef entity, const Sim::Player* player);
    void SetTeam(const Sim::Frame& frame, lockstep::EntityRef entity);
    void SetGaugeSprite(HPGauge::HealthType type);
    void ForceSyncHPGaugeScale();
    void SetBottomGroupAlpha(float alpha);
    void SetKnockdownValue(float fill);
    void SetInBush(bool inBush);
    void SetVisible(bool visible);
    void OnHit();
    // The hit pulse's value: the scale blends from the configured pulse scale to one.
    void SetTweenValue(float t);

    // The buff-box blink: |0.5 cos(10 pi (1 - t/5)) + 0.5| with 1 - t/5 in 16.16 fixed point
    // (the division truncating); 1 from 5 s on.
    static float BuffBoxAlpha(lockstep::FP remaining);

    bool IsInitialized() const { return isInitialized_; }
    float LatestBottomGroupAlpha() const { return latestBottomGroupAlpha_; }

    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void InitializeOnce(const Sim::Frame& frame, const Sim::Character& character, const Sim::Player* player);
    void UpdateName(const Sim::Frame& frame, lockstep::EntityRef entity, const Sim::Player& player);
    void UpdatePips(const Sim::Frame& frame, const Sim::Character& character, const Sim::Player& player);
    // The buff box's buff: the last buff of the player search, else of the speed-up, that the
    // character gave itself, when it is a buff box's (skill -2); null when neither is.
    void UpdateBuffBoxIcon(const Sim::CharacterBuff* found);
    void FinishNotice();

    std::int32_t currentKillBonus_ = -1;
    // What the last update gave parts that only this group writes, so that a frame that asks for
    // the same touches none of them: every pilot pip hidden, and the gauge type that set the
    // knockdown and name parts and their colours (-1: not known).
    bool pipsHidden_ = false;
    std::int32_t gaugeSpriteType_ = -1;
    // The active flags last given to other parts only this group writes, and whether the bottom
    // row was last moved aside (-1: not known).
    struct KeptStates {
        std::int8_t extraBackground = -1, extraCustomFill = -1, extraFill = -1, grimoire = -1, buffBoxIcon = -1, bottomAside = -1;
    };
    KeptStates kept_;
    void ForgetKeptStates();
    float latestBottomGroupAlpha_ = 1;
    bool isInitialized_ = false;
    float tweenValue_ = 0;
    // The running notice (elapsed seconds, fade delay) and hit pulse (elapsed seconds).
    std::optional<float> noticeElapsed_;
    float noticeFadeDelay_ = ItemNoticeFadeDelay;
    std::optional<float> hitElapsed_;
};
