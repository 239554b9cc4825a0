#include "client/Game/UI/IngameCanvasArt.h"

#include "client/Game/UI/Thumbstick.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/GameObject.h"

void IngameCanvasArt::OnStart() {
    AtlasManager* atlases = AtlasManager::Instance();
    if (!atlases) return;
    const auto frame = atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Ingame, FrameSprite, false);
    const auto knob = atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Ingame, KnobSprite, false);
    for (Thumbstick* stick : GetGameObject().GetComponentsInChildren<Thumbstick>(true)) {
        if (frame && stick->IsMovethumbstick)
            if (engine::Image* base = stick->BackgroundImage.Get()) base->SetSprite(frame);
        if (frame)
            if (engine::GameObject* area = stick->ControllerAreaImage.Get())
                if (auto* image = area->GetComponent<engine::Image>()) image->SetSprite(frame);
        if (!knob) continue;
        if (engine::Image* handle = stick->MovableHandle.Get()) handle->SetSprite(knob);
        if (engine::Image* origin = stick->HandleOrigin.Get(); origin && !origin->GetSprite()) origin->SetSprite(knob);
    }
}
