#include "client/Game/UI/HealKitButton.h"

void HealKitButton::UpdateData(Sim::Frame&, Sim::Player&, Sim::Character&, bool) {}
void HealKitButton::SetArrow(bool) {}
void HealKitButton::OnCloned(const engine::CloneMap& map) {
    UseButton = map.Remap(UseButton);
    LockImage = map.Remap(LockImage);
    CountText = map.Remap(CountText);
    CooldownBase = map.Remap(CooldownBase);
    CooldownImage = map.Remap(CooldownImage);
    CooldownText = map.Remap(CooldownText);
    for (auto& k : HealKitImages) {
        k.Image = map.Remap(k.Image);
        k.Effect = map.Remap(k.Effect);
    }
    NotifyEffect = map.Remap(NotifyEffect);
    Arrow = map.Remap(Arrow);
}
