#pragma once
// The reveals of unit pieces: a pilot's power shots and a robot's parts share one popup. The
// unit's picture lands, its name slides in and the "+amount" badge springs open; then one
// particle per piece sprays from the picture and flies into the gauge icon, and the gauge counts
// up from the pieces held before to the pieces held now, starting 0.5 s after the first particle
// arrives. When the unit reaches the pieces of its next step a notice says that it can be levelled
// up or acquired.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup.h"

class ComponentObjectPool;
namespace engine {
class AudioSource;
}

class ItemClaimingPopup_Pieces : public ItemClaimingPopup {
public:
    static constexpr std::string_view StackPopSfx = "Audios/Common/sfx_stackPop.ogg";
    static constexpr std::string_view StackSfx = "Audios/Common/sfx_stack.ogg";
    static constexpr float ParticleInterval = 0.025f, FlightAcceleration = 40.0f, FlightTopSpeed = 400.0f;
    static constexpr float CountDelay = 0.5f, CountDuration = 0.7f, TailPerParticle = 0.05f;

    struct GaugeBarData {
        std::int32_t Before = 0, Maximum = 0, Added = 0;
    };

    engine::Ref<engine::Text> NameText, SubNameText, AmountText, UpgradeNoticeText;
    engine::Ref<engine::GameObject> ItemGroup, AmountTransform, UnitLevelGroup, PowershotParticle;
    engine::Ref<engine::Image> ItemIcon, ItemIconWhite;
    // A random number in [0, 1): the spray's angles and forces (tests pin it).
    std::function<double()> Random01;

    void Complete() override;
    void OnClose() override;

    const GaugeBarData& GaugeBar() const { return gaugeBarData_; }
    std::size_t ParticleCount() const { return particles_.size(); }
    std::size_t FadingParticleCount() const { return animatingParticles_.size(); }
    bool IsGaugeProcessing() const { return isGaugeProcessing_; }
    engine::AudioSource* StackSound() const { return getSfx_.Get(); }

    // The gauge's count label and the icon the particles fly into, by kind.
    virtual engine::Text* GaugeText() const = 0;
    virtual engine::GameObject* GaugeIcon() const = 0;

protected:
    ItemClaimingPopup_Pieces() = default;
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

    // The shared set-up once the kind has its record: `held` the pieces the account holds now,
    // `atMax` hides the notice for good (pilots at their last level), `levelTested` lets the
    // count-up's notice depend on `atMax`; `noticeKey` (empty: unchanged) is the notice text.
    void Setup(std::int32_t unitId, std::int32_t before, std::int32_t amount, std::int32_t maximum, std::int32_t held, bool atMax,
               bool levelTested, bool noticeAtStart, const std::string& noticeKey);

private:
    engine::Routine Process(bool showEffect, std::int32_t amount);
    engine::Routine CreateParticleInstance(std::int32_t particleCount, float interval);
    engine::Routine SpreadParticle(engine::Ref<engine::Image> image, float force, float angle);
    engine::Routine FlyParticle(engine::Ref<engine::Image> image);
    void ScaleOutParticle(engine::Image& image);
    engine::Routine UnfadeLater(engine::Ref<engine::Image> image);
    engine::Routine GaugeProcess(std::int32_t startValue, std::int32_t maxValue, std::int32_t addValue, float delay, float duration);
    void ReleaseParticleInstances();
    void ShowNoticeFor(double total);
    void StopStackSound();

    GaugeBarData gaugeBarData_;
    bool atMax_ = false;
    bool levelTested_ = true;
    engine::Ref<ComponentObjectPool> particlePool_;
    std::vector<engine::Ref<engine::GameObject>> particles_;
    std::vector<engine::Ref<engine::Image>> animatingParticles_;
    bool isGaugeProcessing_ = false;
    engine::Ref<engine::AudioSource> getSfx_;
};

class ItemClaimingPopup_Powershot : public ItemClaimingPopup_Pieces {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ItemClaimingPopup/ItemClaimingPopup_Powershot";
    engine::Ref<engine::Text> PowershotGaugeText;
    engine::Ref<engine::GameObject> PowershotIcon;

    void SetData(std::int32_t pilotId, std::int32_t before, std::int32_t amount);
    engine::Text* GaugeText() const override { return PowershotGaugeText.Get(); }
    engine::GameObject* GaugeIcon() const override { return PowershotIcon.Get(); }

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class ItemClaimingPopup_RobotPart : public ItemClaimingPopup_Pieces {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ItemClaimingPopup/ItemClaimingPopup_RobotPart";
    engine::Ref<engine::Text> RobotPartGaugeText;
    engine::Ref<engine::GameObject> RobotPartIcon;

    void SetData(std::int32_t robotId, std::int32_t before, std::int32_t amount);
    engine::Text* GaugeText() const override { return RobotPartGaugeText.Get(); }
    engine::GameObject* GaugeIcon() const override { return RobotPartIcon.Get(); }

protected:
    void OnCloned(const engine::CloneMap& map) override;
};
