// The level-up confirm popup's scene, read top-down: dim panel, the two levels, the hit points,
// the two skills with their value rows, the price button, the currency tooltip, the close button;
// and the value row (two texts: the value now and at the next level).
#include "client/Lobby/Popup/LevelUpConfirmPopup/LevelUpConfirmPopup.h"

#include <exception>

#include "client/Lobby/PopupPreviews.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"
#include "client/System/Strings.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

// The prefab for one skill value row, registered under SkillValuePath. Both texts are left blank
// here and are filled when the popup is given its pilot and level.
void BuildValueRow(GameObject& root) {
    root.MakeRect().SetSizeDelta({300, 32});
    auto& layout = root.AddComponent<engine::LayoutElement>();
    layout.preferredHeight = 32;
    Label(root, "Current", {-80, 0}, 22, {120, 32});
    // The row's two texts are its first and second text in child order: the arrow is a picture.
    Fill(Box(root, "Arrow", {0, 0}, {18, 6}), Color::FromBytes(170, 186, 206)).SetRaycastTarget(false);
    Label(root, "Next", {80, 0}, 22, {120, 32}).SetColor(Color::FromBytes(120, 230, 140));
}

// Builds one skill's picture, its name and an empty box for value rows, with their centres on the
// same height y. The picture and the name come back through the reference parameters, so the
// caller passes the popup's own fields; the box is the return value and carries the plain name,
// for example "Skill1" beside "Skill1Image" and "Skill1NameText".
GameObject& SkillBlock(GameObject& panel, const std::string& name, float y, engine::Ref<engine::Image>& image,
                       engine::Ref<engine::Text>& label) {
    image = RefOf(Picture(panel, name + "Image", {-220, y}, {56, 56}));
    label = RefOf(Label(panel, name + "NameText", {-60, y}, 22, {240, 40}, engine::Text::Anchor::MiddleLeft));
    GameObject& values = Box(panel, name, {160, y}, {300, 60});
    auto& list = values.AddComponent<engine::VerticalLayoutGroup>();
    list.childAlignment = engine::TextAnchor::MiddleCenter;
    // With both height flags off a value row keeps its own height of 32 and sits in the middle of
    // the 60 high box instead of being stretched to fill it.
    list.childControlHeight = false;
    list.childForceExpandHeight = false;
    return values;
}

void BuildLevelUpConfirmPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // The root stays inactive until the last line, so no component becomes active while part of
    // the popup's references are still empty.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {640, 520});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
    auto& popup = root.AddComponent<LevelUpConfirmPopup>();
    Label(panel, "Title", {0, 220}, 32, {560, 50}).SetText(Strings::Get("LevelUp_Confirm_Title"));
    Label(panel, "LevelCaption", {-200, 150}, 24, {160, 40}).SetText("Lv.");
    popup.CurrentLevelText = RefOf(Label(panel, "CurrentLevelText", {-60, 150}, 34, {120, 46}));
    Label(panel, "LevelArrow", {30, 150}, 30, {40, 46}).SetText(">");
    auto& next = Label(panel, "NextLevelText", {120, 150}, 34, {120, 46});
    // Green marks what the level-up brings: the next level, the next hit points and the "Next"
    // text of a value row share this colour, so change the three together.
    next.SetColor(Color::FromBytes(120, 230, 140));
    popup.NextLevelText = RefOf(next);
    Label(panel, "HpCaption", {-200, 90}, 24, {160, 40}).SetText("HP");
    popup.CurrentHpText = RefOf(Label(panel, "CurrentHpText", {-60, 90}, 28, {160, 40}));
    Label(panel, "HpArrow", {30, 90}, 26, {40, 40}).SetText(">");
    auto& nextHp = Label(panel, "NextHpText", {120, 90}, 28, {160, 40});
    nextHp.SetColor(Color::FromBytes(120, 230, 140));
    popup.NextHpText = RefOf(nextHp);
    // The two blocks stand 80 apart with boxes 60 high: Skill1 covers -10 to 50 and Skill2 covers
    // -90 to -30, which leaves a gap of 20 between them.
    popup.Skill1 = RefOf(SkillBlock(panel, "Skill1", 20, popup.Skill1Image, popup.Skill1NameText));
    popup.Skill2 = RefOf(SkillBlock(panel, "Skill2", -60, popup.Skill2Image, popup.Skill2NameText));

    CurrencyButton& price = BuildCurrencyButton(panel, "CurrencyButton", {0, -170}, {240, 64});
    popup.currencyButton = RefOf(price);
    // At 80 high the tooltip covers -140 to -60 and so reaches over the lower part of the Skill2
    // values. It is created after them, which puts it on top while it is shown.
    GameObject& tooltipObject = Box(panel, "CurrencyTooltip", {0, -100}, {360, 80});
    Fill(tooltipObject, Color{0.95f, 0.95f, 0.85f, 1});
    auto& tipText = Label(tooltipObject, "Text", {-50, 0}, 18, {240, 70});
    tipText.SetText(Strings::Get("Currency_ShortCut_Desc"));
    tipText.SetColor(Color::FromBytes(30, 30, 30));
    GameObject& goods = Box(tooltipObject, "PurchaseCurrencyButton", {120, 0}, {100, 50});
    auto& goodsButton = goods.AddComponent<engine::Button>();
    goodsButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(goods, Color{0.2f, 0.6f, 1, 1}));
    auto& tooltip = tooltipObject.AddComponent<TooltipCurrency>();
    tooltip.PurchaseCurrencyButton = RefOf(goodsButton);
    // Hidden at first: the tooltip appears only after a confirmation that the gold does not cover,
    // and filling the popup again hides it.
    tooltipObject.SetActive(false);
    popup.CurrencyTooltip = RefOf(tooltip);

    GameObject& close = Box(panel, "CloseButton", {290, 230}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 28, {56, 56}).SetText("X");
    // CloseButton is an inherited field, not one that LevelUpConfirmPopup declares itself.
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}

}  // namespace

// Both prefabs are needed: the popup's scene has only empty boxes for the values, and the rows
// that go into them are a prefab of their own. The preview callback fills the popup from the real
// session.
void RegisterLevelUpConfirmPopup() {
    engine::RegisterPrefab(LevelUpConfirmPopup::SkillValuePath, BuildValueRow);
    engine::RegisterPrefab(LevelUpConfirmPopup::ResourcePath, BuildLevelUpConfirmPopup);
    PopupPreviews::Register(LevelUpConfirmPopup::ResourcePath, [](PopupBase& popup) {
        auto* confirm = dynamic_cast<LevelUpConfirmPopup*>(&popup);
        // A preview may run without a session or without owning the pilot. The entry is then null
        // and the callback returns below, leaving the popup's texts as built.
        SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
        const int pilot = PopupPreviews::PreviewPilot();
        const PilotData* entry = session != nullptr && session->Pilot ? session->Pilot->TryGet(pilot) : nullptr;
        if (confirm == nullptr || entry == nullptr) return;
        std::int32_t gold = 0;
        // A level without a cost may make the lookup throw. The price then stays 0 and the preview
        // is still filled; a table that is not loaded also gives 0, but without the warning.
        try {
            if (const auto& table = Tables::PilotUpgrade()) gold = PilotUpgradeTableExtension::GetRequiredGoldPointForPilotLevel(*table, entry->Lv).second;
        } catch (const std::exception& e) {
            rk::Log::Warning("[LevelUpConfirmPopup] no level-up cost for level {}: {}", entry->Lv, e.what());
        }
        confirm->SetUnitLevelConfirmPopup(pilot, "", gold);
    });
}
