/*
 * Takes sprites from the in-match atlas and puts them on the HUD's widgets in two passes. OnCreate
 * fills the level frames with their pictures, and OnStart dresses the sticks and the heal-kit
 * button. Each sprite is optional: what the atlas does not give leaves its widgets as they were.
 */
#include "client/Game/UI/IngameCanvasArt.h"

#include <memory>
#include <string>
#include <vector>

#include "client/Game/UI/HealKitButton.h"
#include "client/Game/UI/Thumbstick.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/GameObject.h"

void IngameCanvasArt::OnCreate() {
    // Before the first refresh of the sticks, which picks a level's picture.
    AtlasManager* atlases = AtlasManager::Instance();
    if (!atlases) return;
    atlases->RequestAtlas(AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_Ingame), {});
    // The skill level under each stick: no picture at level 0, then one per level.
    std::vector<std::shared_ptr<engine::Sprite>> levels{nullptr};
    for (int level = 1; level <= 4; ++level)
        if (auto s = atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Ingame, LevelSprite + std::to_string(level), false))
            levels.push_back(std::move(s));
    // All four pictures or none. The list is indexed by level with an empty entry at 0, so if
    // level 3 had been skipped, index 3 would hold the picture of level 4.
    if (levels.size() == 5)
        for (ImageWithFrames* frames : GetGameObject().GetComponentsInChildren<ImageWithFrames>(true))
            if (frames->GetGameObject().Name() == "LevelFrame" && frames->Frames.empty()) {
                // Frames that already have a list keep it; the others get the same shared sprites.
                frames->Frames = levels;
            }
}

void IngameCanvasArt::OnStart() {
    AtlasManager* atlases = AtlasManager::Instance();
    if (!atlases) return;
    atlases->RequestAtlas(AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_Ingame), {});
    const auto frame = atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Ingame, FrameSprite, false);
    const auto knob = atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Ingame, KnobSprite, false);
    for (Thumbstick* stick : GetGameObject().GetComponentsInChildren<Thumbstick>(true)) {
        // Only the move stick has its base replaced, while the drag ring below is set on any stick
        // that has one.
        if (frame && stick->IsMovethumbstick)
            if (engine::Image* base = stick->BackgroundImage.Get()) base->SetSprite(frame);
        if (frame)
            if (engine::GameObject* area = stick->ControllerAreaImage.Get())
                if (auto* image = area->GetComponent<engine::Image>()) image->SetSprite(frame);
        if (!knob) continue;
        if (engine::Image* handle = stick->MovableHandle.Get()) handle->SetSprite(knob);
        // The rest image takes the knob only while it is empty, so a skill icon that is already
        // there is not overwritten.
        if (engine::Image* origin = stick->HandleOrigin.Get(); origin && !origin->GetSprite()) origin->SetSprite(knob);
    }
    if (!knob) return;
    // The heal-kit button: a dark disc with a green kit on it.
    for (HealKitButton* kit : GetGameObject().GetComponentsInChildren<HealKitButton>(true)) {
        if (engine::Button* use = kit->UseButton.Get())
            if (auto* image = use->GetGameObject().GetComponent<engine::Image>()) image->SetSprite(knob);
        // The disc and the kit images use the same knob sprite; only the sprite is set here, so
        // their colours stay as they are.
        for (HealKitButton::KitImage& k : kit->HealKitImages)
            if (engine::Image* image = k.Image.Get()) image->SetSprite(knob);
    }
}
