/*
 * Switches one pin between four stacked looks and can also build such a pin from scratch. The
 * public setters all go through ShowOnly, which records the look, turns the pin on and leaves a
 * single child visible. BuildPinButton returns the pin inactive with its looks hidden, so nothing
 * shows until the first setter runs.
 */
#include "client/Lobby/PinButton.h"

#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/UIBuild.h"

void PinButton::ShowOnly(Look look) {
    look_ = look;
    // A built pin starts inactive, so choosing a look must also activate the pin itself. Nothing
    // here hides it again; that is up to the owner.
    GetGameObject().SetActive(true);
    if (engine::GameObject* go = PassPointImage.Get()) go->SetActive(look == Look::PassPoint);
    // BookmarkImage refers to an Image component rather than an object, so it is switched through
    // its game object. An unset reference is skipped here as for the other looks.
    if (engine::Image* image = BookmarkImage.Get()) image->GetGameObject().SetActive(look == Look::Bookmark);
    if (engine::GameObject* go = ClaimableRewardNoticeImage.Get()) go->SetActive(look == Look::ClaimableRewardNotice);
    if (engine::GameObject* go = LastUnlockStepNoticeImage.Get()) go->SetActive(look == Look::LastUnlockStepNotice);
}

void PinButton::SetBattlePassProgression() { ShowOnly(Look::PassPoint); }
void PinButton::SetClaimableNotice() { ShowOnly(Look::ClaimableRewardNotice); }
void PinButton::SetLastUnlockedStepNotice() { ShowOnly(Look::LastUnlockStepNotice); }

void PinButton::SetRewardImage(const std::string& path) {
    ShowOnly(Look::Bookmark);
    // Without an atlas manager the bookmark look is still selected, but its sprite is set to null,
    // so a picture from an earlier call does not remain.
    AtlasManager* atlas = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
    if (engine::Image* image = BookmarkImage.Get())
        image->SetSprite(atlas != nullptr ? atlas->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, path) : nullptr);
}

// A newly added Ref field needs a line here too, or it is not remapped when the pin is cloned.
void PinButton::OnCloned(const engine::CloneMap& map) {
    Button = map.Remap(Button);
    PassPointImage = map.Remap(PassPointImage);
    ClaimableRewardNoticeImage = map.Remap(ClaimableRewardNoticeImage);
    LastUnlockStepNoticeImage = map.Remap(LastUnlockStepNoticeImage);
    BookmarkImage = map.Remap(BookmarkImage);
}

PinButton& BuildPinButton(engine::GameObject& parent, const std::string& name, engine::Vector2 at) {
    using namespace engine::uibuild;
    using engine::Color;
    engine::GameObject& go = Box(parent, name, at, {72, 72});
    auto& fill = Fill(go, Color::FromBytes(40, 56, 90));
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    auto& pin = go.AddComponent<PinButton>();
    pin.Button = RefOf(button);
    auto look = [&go](const char* lookName, Color color, const char* mark) -> engine::GameObject& {
        engine::GameObject& l = Box(go, lookName, {0, 0}, {60, 60});
        // The look covers most of the 72-unit button, so its fill is no raycast target and leaves
        // presses to the button's own graphic.
        Fill(l, color).SetRaycastTarget(false);
        Label(l, "Mark", {0, 0}, 26, {60, 60}).SetText(mark);
        l.SetActive(false);
        return l;
    };
    pin.PassPointImage = RefOf(look("PassPointImage", Color::FromBytes(80, 200, 160), "P"));
    pin.ClaimableRewardNoticeImage = RefOf(look("ClaimableRewardNoticeImage", Color::FromBytes(240, 170, 40), "!"));
    pin.LastUnlockStepNoticeImage = RefOf(look("LastUnlockStepNoticeImage", Color::FromBytes(90, 140, 230), ">"));
    auto& bookmark = Picture(go, "BookmarkImage", {0, 0}, {60, 60});
    bookmark.SetPreserveAspect(true);
    bookmark.GetGameObject().SetActive(false);
    pin.BookmarkImage = RefOf(bookmark);
    go.SetActive(false);
    return pin;
}
