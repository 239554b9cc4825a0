#pragma once
// The kill-marker panel: every released kill marker with a name, locked when not owned; the
// chosen one plays in a live preview (model, animation, start and idle effects, sound) rendered
// into a texture of the preview picture's pixel size, repeated every 6 s; an owned one equips on
// the server. Hiding the panel releases the model, the effects and the texture. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/Screen/Collection/CollectionTab.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"

class KillmarkerButton final : public CollectionListCell<KillMarkerTableRow> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/KillmarkerButton";
    engine::Ref<engine::Image> KillmarkerSignpost;  // not read
    void SetData(const KillMarkerTableRow& row) override;
    void UpdateState() override;
};

class Collection_Killmarker final : public CollectionTab<KillmarkerButton> {
public:
    static constexpr float RefreshSeconds = 6;
    static constexpr std::string_view DefaultSound = "Audios/Game/sfx_dropItem_drop.ogg";
    // The preview's camera and model place live in a root far from the page, on their own layer.
    static constexpr int PreviewLayer = 10;
    static constexpr engine::Vector3 PreviewOrigin{-100, -60, 0};

    engine::Ref<engine::GameObject> PreviewPrefabPosition;
    engine::Ref<engine::Camera> PreviewRenderCamera;
    engine::Ref<engine::RawImage> PreviewImageBase, PreviewImageAdditive;
    engine::Ref<ShinyEffect> PreviewShiny;  // the shine on PreviewImageAdditive
    engine::Ref<engine::Button> PreviewButton;  // a tap runs OnKillmarkerClicked
    engine::Ref<engine::Button> KillmarkerEquipButton;
    engine::Ref<engine::GameObject> KillmarkerGroup;
    engine::Ref<engine::GameObject> NoticeNew;

    std::int32_t selectedKillmarkerId() const { return selectedKillmarkerId_; }
    engine::GameObject* KillmarkerObject() const { return killmarkerObject.Get(); }
    engine::GameObject* BeginEffectObject() const { return beginEffectObject.Get(); }
    engine::GameObject* IdleEffectObject() const { return idleEffectObject.Get(); }
    const std::shared_ptr<engine::RenderTexture>& RenderTexture() const { return renderTexture; }
    // The sound paths played since the panel was made, in order.
    const std::vector<std::string>& PlayedSounds() const { return playedSounds_; }

    void SelectKillmarker(std::int32_t killmarkerId);
    void UpdateEquipButtonArea();
    void EquipKillmarker(std::int32_t killmarkerId);
    void ActivateButtonObject(engine::GameObject* button);
    void InitKillmarkerPrefab(std::int32_t killmarkerId);
    void InitEffect(std::int32_t killmarkerId);
    void RefreshEffect();
    void RefreshSound(std::int32_t killmarkerId);
    static void SetUnlitShader(engine::GameObject& go);
    // A tap on the preview: plays it again from its start.
    void OnKillmarkerClicked();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;
    std::string_view PanelName() const override { return "Collection_Killmarker"; }

private:
    engine::Routine RefreshPreviewAnimation();
    engine::Routine DisableBeginEffectAutomatically(float seconds);
    void RemovePreview();
    void MakeRenderTexture();
    void RestartPreviewLoop();

    engine::Ref<engine::GameObject> previewRoot, killmarkerObject, beginEffectObject, idleEffectObject;
    engine::Ref<engine::ParticleSystem> beginEffectParticleSystem, idleEffectParticleSystem;
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<engine::Sprite> thumbnailTexture;
    std::string animationInitialState;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    std::int32_t selectedKillmarkerId_ = -1;
    std::vector<std::string> playedSounds_;
};
