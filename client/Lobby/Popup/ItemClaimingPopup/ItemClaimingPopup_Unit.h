#pragma once
// The reveal of a newly granted pilot or robot. First the unit stands as a black silhouette
// before its moon while two doors close in and a black blink flickers faster and faster; then,
// after a white flash, the lit model plays its signature, its English name shows in the colour of
// its kind and slowly shrinks, and its localised name shows (emptied for a duplicate, whose
// exchanged notice shows instead). The reveal cannot be skipped. With the music setting on the
// music is lowered while the popup is open.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup.h"

class ItemClaimingPopup_Unit : public ItemClaimingPopup {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ItemClaimingPopup/ItemClaimingPopup_Unit";
    static constexpr std::string_view DropContainerSfx = "Audios/Directs/sfx_drop_container.ogg";
    static constexpr float LoweredMusic = -6.0f;
    // The silhouette phase's lead-in and length, the flash, the lit phase.
    static constexpr float LeadSeconds = 0.2f, SilhouetteSeconds = 2.5f, FlashSeconds = 0.15f, LitSeconds = 1.0f;
    // The doors start this far inside the canvas's half width.
    static constexpr float DoorInset = 158.5f;

    engine::Ref<engine::GameObject> Phase_2, Moon, LeftDoor, RightDoor, BlackBlink, Phase_3, WhiteOut;
    std::vector<engine::Ref<engine::GameObject>> RobotDoors;
    engine::Ref<ModelRenderer> Phase_2_ModelRenderer, Phase_3_ModelRenderer;
    engine::Ref<engine::Text> EnglishName, NameText;
    std::shared_ptr<engine::Sprite> MoonPilot, MoonRobot;
    float frame = 24;
    engine::Color pilotNameColor = engine::Color::FromBytes(255, 100, 40, 255);
    engine::Color robotNameColor = engine::Color::FromBytes(50, 70, 255, 255);

    // A unit id of neither kind is logged and the popup closes at once.
    void SetData(std::int32_t unitId);
    bool IsPilot() const { return isPilot_; }
    engine::GameObject* ModelObject() const { return modelObject_.Get(); }

    void OnOpen() override;
    void OnClose() override;

    // The blink's interval at time t of the silhouette phase (5, 3, then 1 frame of `frame`).
    static float BlinkInterval(float t, float frameRate);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool Initialize(std::int32_t unitId);
    engine::Routine Phase_2_Process();
    engine::Routine Phase_2_BlackBlinkProcess();
    float CanvasWidth() const;

    bool isPilot_ = false;
    engine::Ref<engine::GameObject> modelObject_;
};
