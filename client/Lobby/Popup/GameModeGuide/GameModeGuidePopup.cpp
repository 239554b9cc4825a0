/*
 * Shows a three-page guide for one of two game modes and remembers when it was confirmed. The
 * public methods come in pairs per mode and forward to two shared private ones: one wires the
 * buttons, the other draws a page. A click on previous or next goes back through the page drawing
 * with the stored index moved by one, and the clamping there keeps it in range. Callers need both
 * halves of a pair, because wiring draws nothing and drawing wires nothing. The registration at
 * the end builds the controls that these methods fill.
 */
#include "client/Lobby/Popup/GameModeGuide/GameModeGuidePopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/UIBuild.h"

// After cloning, the copied references still name the template's controls; Remap exchanges them
// for the clone's own. A new control reference must be added here too, or the clone would go on
// changing the template. Inherited references are left to the base call.
void GameModeGuidePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    TitleText = map.Remap(TitleText);
    GuideText = map.Remap(GuideText);
    GuideImage = map.Remap(GuideImage);
    PrevButton = map.Remap(PrevButton);
    NextButton = map.Remap(NextButton);
    ConfirmButton = map.Remap(ConfirmButton);
}

// The listeners capture the variant by value but read pageIndex when clicked. They therefore
// follow the current page, while switching to the other mode needs another call.
void GameModeGuidePopup::SetButtons(Variant variant) {
    maxIndex = 2;
    if (engine::Button* b = PrevButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [this, variant] { SetPage(variant, pageIndex - 1); });
    if (engine::Button* b = NextButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [this, variant] { SetPage(variant, pageIndex + 1); });
    if (engine::Button* b = ConfirmButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [this, variant] {
            // The flag is written before closing, and each variant has its own key, so confirming
            // one guide leaves the other's flag alone.
            engine::Engine::Current().Settings().SetInt(
                variant == Variant::Duo ? Prefs::lobbyGuide_DuoModeIntroduce_Step2 : Prefs::lobbyGuide_RankGameModeIntroduce_Step2, 1);
            Close();
        });
}

// Clamps the index before storing it: -3 becomes 0 and 5 becomes 2. Callers and listeners can thus
// pass a value past either end, and pageIndex stays a valid page.
void GameModeGuidePopup::SetPage(Variant variant, std::int32_t index) {
    const std::int32_t page = index < 0 ? 0 : std::min(index, maxIndex);
    pageIndex = page;
    if (engine::Button* b = PrevButton.Get()) b->GetGameObject().SetActive(page > 0);
    // Next and confirm occupy the same spot in the layout, so their conditions must stay exact
    // opposites; otherwise they would overlap or both be missing.
    if (engine::Button* b = NextButton.Get()) b->GetGameObject().SetActive(page != maxIndex);
    if (engine::Button* b = ConfirmButton.Get()) b->GetGameObject().SetActive(page == maxIndex);
    // Pages count from 0, texts and pictures from 1. Page 0 of the duo guide uses
    // DuoModeGuidePopup_Desc1 and GuideImage_DuoMode_01.png, while the title has one key for all
    // pages and takes the number as its argument.
    const int n = page + 1;
    const bool duo = variant == Variant::Duo;
    if (engine::Text* t = TitleText.Get()) t->SetText(Strings::Format(duo ? "DuoModeGuidePopup_Title" : "RankModeGuidePopup_Title", n));
    if (engine::Text* t = GuideText.Get())
        t->SetText(Strings::Get(std::string(duo ? "DuoModeGuidePopup_Desc" : "RankModeGuidePopup_Desc") + std::to_string(n)));
    if (engine::Image* image = GuideImage.Get())
        image->SetSprite(InstancePool::GetCachedResource<engine::Sprite>(
            std::string(duo ? "Sprites/Guide/GuideImage_DuoMode_0" : "Sprites/Guide/GuideImage_RankGameMode_0") + std::to_string(n) +
            ".png"));
}

// Use the button and page methods of the same mode together. With duo buttons and a rank page, the
// next click would show a duo page.
void GameModeGuidePopup::SetDuoModeGuideButtons() { SetButtons(Variant::Duo); }
void GameModeGuidePopup::SetDuoModeGuidePopup(std::int32_t index) { SetPage(Variant::Duo, index); }
void GameModeGuidePopup::SetRankGameModeGuideButtons() { SetButtons(Variant::Rank); }
void GameModeGuidePopup::SetRankGameModeGuidePopup(std::int32_t index) { SetPage(Variant::Rank, index); }

void RegisterGameModeGuidePopup() {
    using namespace engine::uibuild;
    engine::RegisterPrefab(GameModeGuidePopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({800, 573});
        Fill(root, engine::Color::FromBytes(28, 40, 60));
        auto& popup = root.AddComponent<GameModeGuidePopup>();
        popup.TitleText = engine::Ref<engine::Text>(&Label(root, "TitleText", {0, 240}, 36, {667, 60}));
        engine::GameObject& picture = Box(root, "GuideImage", {0, 40}, {600, 307});
        auto& image = picture.AddComponent<engine::Image>();
        // The picture is only looked at, so it is kept out of pointer hit tests.
        image.SetRaycastTarget(false);
        popup.GuideImage = engine::Ref<engine::Image>(&image);
        popup.GuideText = engine::Ref<engine::Text>(&Label(root, "GuideText", {0, -167}, 21, {667, 80}));
        // Shared by the three navigation buttons; the caption is looked up when the prefab is
        // built, so the texts must be loaded by then.
        auto button = [&](const char* name, const char* label, engine::Vector2 at, engine::Color color) -> engine::Button& {
            engine::GameObject& go = Box(root, name, at, {147, 67});
            auto& fill = Fill(go, color);
            auto& b = go.AddComponent<engine::Button>();
            b.targetGraphic = engine::Ref<engine::Graphic>(&fill);
            Label(go, "Label", {0, 0}, 24, {147, 67}).SetText(Strings::Get(label));
            return b;
        };
        popup.PrevButton = engine::Ref<engine::Button>(&button("PrevButton", "Common_Prev", {-280, -240}, engine::Color::FromBytes(80, 100, 140)));
        popup.NextButton = engine::Ref<engine::Button>(&button("NextButton", "Common_Next", {280, -240}, engine::Color::FromBytes(80, 100, 140)));
        popup.ConfirmButton =
            engine::Ref<engine::Button>(&button("ConfirmButton", "Common_Confirm", {280, -240}, engine::Color::FromBytes(242, 178, 40)));
        engine::GameObject& close = Box(root, "CloseButton", {373, 260}, {53, 53});
        auto& closeFill = Fill(close, engine::Color::FromBytes(200, 70, 70));
        auto& closeButton = close.AddComponent<engine::Button>();
        closeButton.targetGraphic = engine::Ref<engine::Graphic>(&closeFill);
        Label(close, "X", {0, 0}, 29, {53, 53}).SetText("X");
        close.AddComponent<BackButtonOverrideHandler>();
        popup.CloseButton = engine::Ref<engine::Button>(&closeButton);
    });
}
