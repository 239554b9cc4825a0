/*
 * Fills a unit's skill toggles and the detail panel they open. A toggle's listener looks its skill
 * up again, shows the panel and calls SetSkillInfo, which stores the unit and the opening toggle,
 * sets up the grade toggles and ends in SetSkillData for the text and value cells. The stored unit
 * must be in place before SetSkillData runs, because that method picks the pilot record from it.
 * Closing works through the same toggle, so the toggle row and the panel's visibility stay in
 * step.
 */
#include "client/Lobby/Screen/UnitSelect/UnitSkillPanel.h"

#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layout.h"
#include "tables/AllTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;

// Gives null for an empty name or while no atlas manager exists; the callers pass that null on to
// SetSprite, so a missing icon clears the image and does not leave the previous skill's picture.
std::shared_ptr<engine::Sprite> AtlasSprite(AtlasManager::eAtlasTypes atlas, const std::string& name) {
    if (name.empty() || !AtlasManager::Exists()) return nullptr;
    return AtlasManager::Instance()->GetSpriteFromAtlasType(atlas, name);
}

// Empty when there is no session or its pilot data is absent, so callers have to test the result
// before reading a level from it.
std::optional<PilotData> SelectedPilot() {
    SessionData* session = Session();
    return session != nullptr && session->Pilot ? session->Pilot->Selected() : std::nullopt;
}

// Forces the layout pass at once and does not wait for the next regular one; null and objects
// without a RectTransform are skipped.
void Rebuild(engine::GameObject* go) {
    if (go != nullptr)
        if (engine::RectTransform* rect = go->GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace

// ---- SkillInfoPanel ------------------------------------------------------------------------------

void SkillInfoPanel::OnStart() {
    if (engine::Button* close = CloseButton.Get()) {
        // The handler keeps a Ref and resolves it on each tap, so a tap that arrives after the
        // panel is gone does nothing.
        const engine::Ref<SkillInfoPanel> self(this);
        close->onClick.Subscribe([self] {
            if (SkillInfoPanel* p = self.Get()) p->ClosePanel();
        });
    }
}

void SkillInfoPanel::ClosePanel() {
    // Switching the toggle off with notification runs the listener set in UnitSkillPanel, which
    // hides the panel too. The explicit SetActive below covers toggles whose owner does not do
    // that, and the case of no toggle at all.
    if (engine::Toggle* t = currentToggle.Get()) t->SetIsOn(false);
    GetGameObject().SetActive(false);
}

void SkillInfoPanel::SetSkillInfo(const SkillTableRow& skillData, UnitSkillType skillType, std::int32_t unit, const std::string& key,
                                  engine::Toggle* toggle, const std::optional<PilotData>& pilotData) {
    // The unit, key and toggle are stored first: the grade listener invoked at the end of this
    // method reaches SetSkillData, which reads unitId and nftId.
    unitId = unit;
    nftId = key;
    currentToggle = engine::Ref<engine::Toggle>(toggle);
    // The panel is shared between skills, so the scroll position left by the last description is
    // put back to its start.
    if (engine::ScrollRect* scroll = DescriptionScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
    if (engine::GameObject* notice = PassiveNotice.Get()) notice->SetActive(skillType == UnitSkillType::Passive);
    if (SkillName) SkillName->SetText(Strings::Get(skillData.SkillName));
    // A record given by the caller wins over the account's selected pilot. The level shown is at
    // least 1, so a record with Lv 0 is displayed as 1.
    const std::optional<PilotData> source = pilotData ? pilotData : SelectedPilot();
    if (source) pilotLevel = std::max(source->Lv, 1);
    const bool robot = Utilities::Unit::IsRobot(unit);
    // The pilot level box appears for one case only, a robot's Skill1. A pilot's own skills and a
    // robot's passive or Skill2 hide it.
    if (engine::GameObject* box = PilotLevelBox.Get()) box->SetActive(robot && skillType == UnitSkillType::Skill1);
    if (robot) {
        if (PilotLevel) PilotLevel->SetText(fmt::format("{}", pilotLevel));
        if (engine::Image* icon = PilotIcon.Get()) {
            const PilotTableRow* row = source && Tables::Pilot() ? Tables::Pilot()->GetByUnitId(source->Id) : nullptr;
            icon->SetSprite(row != nullptr ? AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(row->Icon)) : nullptr);
        }
    }
    const auto& skills = Tables::Skill();
    // Passives have no grades, and neither does a robot's Skill2. Grade toggles therefore remain
    // for a pilot's Skill1 and Skill2 and for a robot's Skill1.
    const bool graded = !(skillType == UnitSkillType::Passive || (robot && skillType == UnitSkillType::Skill2));
    if (!graded) {
        if (GradeToggleGroup) GradeToggleGroup->SetActive(false);
        // An ungraded skill takes its description from the row of grade 0, but its value cells are
        // looked up with grade 1, which is also what ShownGrade then reports.
        SetSkillData(skills ? SkillTableExtension::GetBySkillIDWithGrade(*skills, skillData.SkillID, 0) : nullptr, 1);
        return;
    }
    if (GradeToggleGroup) GradeToggleGroup->SetActive(true);
    const engine::Ref<SkillInfoPanel> self(this);
    const std::int32_t skillId = skillData.SkillID;
    for (std::size_t i = 0; i < GradeToggles.size(); ++i) {
        engine::Toggle* t = GradeToggles[i].Get();
        if (t == nullptr) continue;
        // Toggle 0 stands for grade 1, toggle 2 for grade 3. The grade is captured by value in the
        // listener, so each toggle keeps its own.
        const std::int32_t grade = static_cast<std::int32_t>(i) + 1;
        const SkillTableRow* row = skills ? SkillTableExtension::GetBySkillIDWithGrade(*skills, skillId, grade) : nullptr;
        // A grade without a row is not offered.
        t->GetGameObject().SetActive(row != nullptr);
        t->SetInteractable(true);
        // Cleared silently, before the new listener is set, so that a mark left over from the
        // previous skill triggers no update while the toggles are being prepared.
        t->SetIsOnWithoutNotify(false);
        DravoUIExtensions::SetListener(t->onValueChanged, [self, skillId, grade](bool on) {
            SkillInfoPanel* p = self.Get();
            // The toggle being switched off also reports a change; only the one switched on may
            // fill the panel.
            if (p == nullptr || !on) return;
            const auto& table = Tables::Skill();
            p->SetSkillData(table ? SkillTableExtension::GetBySkillIDWithGrade(*table, skillId, grade) : nullptr, grade);
        });
    }
    if (!GradeToggles.empty())
        if (engine::Toggle* first = GradeToggles[0].Get()) {
            // The listener is invoked directly, so grade 1 is filled in whatever state the toggle
            // was in. The mark is then set without notification, which keeps SetSkillData from
            // running a second time.
            first->onValueChanged.Invoke(true);
            first->SetIsOnWithoutNotify(true);
        }
}

void SkillInfoPanel::SetSkillData(const SkillTableRow* skillData, std::int32_t grade) {
    shownGrade_ = grade;
    // A null row is allowed: the description becomes empty and, as `has` is false below, all value
    // cells are hidden.
    if (SkillDescriptionText) SkillDescriptionText->SetText(skillData != nullptr ? Strings::Get(skillData->SkillDesc) : std::string());
    SessionData* session = Session();
    std::optional<PilotData> entry;
    if (session != nullptr && session->Pilot) {
        // A robot has no level of its own here, so the selected pilot's record is used; a pilot is
        // looked up by its own id and key. Without a record the level is 1.
        if (Utilities::Unit::IsRobot(unitId))
            entry = session->Pilot->Get(session->Pilot->SelectedID, session->Pilot->SelectedNftId);
        else
            entry = session->Pilot->Get(unitId, nftId);
    }
    const std::int32_t level = entry ? std::max(entry->Lv, 1) : 1;
    SkillUITableExtension::SkillUIFullData data;
    const auto& ui = Tables::SkillUI();
    // The lookup runs only with both a skill row and the UI table; otherwise `data` stays empty
    // and no cell is read from it.
    const bool has = skillData != nullptr && ui && SkillUITableExtension::TryGetFullData(*ui, skillData->SkillID, level, grade, data);
    for (std::size_t k = 0; k < IconTypeSkillValues.size(); ++k) {
        const auto& cell = IconTypeSkillValues[k];
        // The prefab's cell count is fixed while the data's varies. With four cells and two
        // entries, k = 0 and 1 are filled and 2 and 3 are hidden; entries beyond the last cell are
        // not shown.
        const bool shown = has && k < data.IconCells.size();
        if (cell.gameObject) cell.gameObject->SetActive(shown);
        if (!shown) continue;
        if (cell.Icon) cell.Icon->SetSprite(AtlasSprite(AtlasManager::eAtlasTypes::UI_Outgame, data.IconCells[k].Title));
        if (cell.Value) cell.Value->SetText(data.IconCells[k].Value);
    }
    for (std::size_t k = 0; k < BoxTypeSkillValues.size(); ++k) {
        const auto& cell = BoxTypeSkillValues[k];
        const bool shown = has && k < data.TextCells.size();
        if (cell.box) cell.box->SetActive(shown);
        if (!shown) continue;
        if (cell.ValueType) cell.ValueType->SetText(data.TextCells[k].Title);
        if (cell.Value) cell.Value->SetText(data.TextCells[k].Value);
    }
    // Text lengths and the number of visible boxes have just changed, so the layouts are rebuilt
    // now, after all texts are set. Doing it earlier would measure the old contents.
    if (SkillDescriptionText) Rebuild(&SkillDescriptionText->GetGameObject());
    if (!BoxTypeSkillValues.empty() && BoxTypeSkillValues[0].box) Rebuild(BoxTypeSkillValues[0].box->Parent());
    for (std::size_t k = 0; k < 2 && k < BoxTypeSkillValues.size(); ++k) Rebuild(BoxTypeSkillValues[k].box.Get());
}

bool SkillInfoPanel::KeepsOpen(const engine::GameObject& hit) const {
    if (&hit == &GetGameObject() || hit.IsChildOf(GetGameObject())) return true;
    // The hit may be a graphic inside a toggle, so its parents are searched for one. A toggle of
    // the same group counts as inside: the tap that switches to another skill must not close the
    // panel which that toggle is filling.
    if (const engine::Toggle* current = currentToggle.Get(); current != nullptr && current->Group() != nullptr)
        for (const engine::GameObject* go = &hit; go != nullptr; go = go->Parent())
            if (const auto* t = go->GetComponent<engine::Toggle>(); t != nullptr && t->Group() == current->Group()) return true;
    if (const engine::GameObject* list = SkillList.Get(); list != nullptr && (&hit == list || hit.IsChildOf(*list))) return true;
    return false;
}

void SkillInfoPanel::OnUpdate() {
    engine::Input& input = GetGameObject().GetEngine().GetInput();
    // The test is made on release of the primary button. All objects under the pointer are
    // examined, not just the topmost, and a single one that belongs to the panel keeps it open.
    if (!input.GetMouseButtonUp(0)) return;
    for (const engine::RaycastResult& r : input.RaycastAll(input.MousePosition()))
        if (const engine::GameObject* go = r.gameObject.Get(); go != nullptr && KeepsOpen(*go)) return;
    ClosePanel();
}

void SkillInfoPanel::OnCloned(const engine::CloneMap& map) {
    CloseButton = map.Remap(CloseButton);
    PassiveNotice = map.Remap(PassiveNotice);
    SkillName = map.Remap(SkillName);
    GradeToggleGroup = map.Remap(GradeToggleGroup);
    // Each element is remapped in place, so the clone's vector keeps its order and toggle i still
    // means grade i + 1.
    for (auto& t : GradeToggles) t = map.Remap(t);
    SkillDescriptionText = map.Remap(SkillDescriptionText);
    PilotLevelBox = map.Remap(PilotLevelBox);
    PilotLevel = map.Remap(PilotLevel);
    PilotIcon = map.Remap(PilotIcon);
    SkillList = map.Remap(SkillList);
    DescriptionScrollRect = map.Remap(DescriptionScrollRect);
    for (auto& c : IconTypeSkillValues) {
        c.gameObject = map.Remap(c.gameObject);
        c.Icon = map.Remap(c.Icon);
        c.Value = map.Remap(c.Value);
    }
    for (auto& c : BoxTypeSkillValues) {
        c.box = map.Remap(c.box);
        c.ValueType = map.Remap(c.ValueType);
        c.Value = map.Remap(c.Value);
    }
    // The opening toggle is state of a running panel, not part of the prefab; a clone starts
    // without one until SetSkillInfo is called.
    currentToggle.Reset();
}

// ---- UnitSkillPanel ------------------------------------------------------------------------------

void UnitSkillPanel::SetUnitSkillPanel(std::int32_t unitId, const std::string& nftId) {
    // The order passive, Skill1, Skill2 is shared by the three arrays below and by UnitSkillType,
    // since the loop index is cast to that type. Changing one order means changing all of them.
    std::int32_t ids[3] = {0, 0, 0};
    // The id is tried as a pilot first and as a robot only when no pilot row exists. If neither is
    // found the ids stay 0 and the loop still runs, so the widgets do not keep the previous unit's
    // contents unnoticed.
    if (const PilotTableRow* p = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(unitId) : nullptr) {
        ids[0] = p->RakmoorPassive;
        ids[1] = p->RakmoorSkill1;
        ids[2] = p->RakmoorSkill2;
    } else if (const RobotTableRow* r = Tables::Robot() ? (*Tables::Robot())[unitId] : nullptr) {
        ids[0] = r->RobotPassive;
        ids[1] = r->RobotSkill1;
        ids[2] = r->RobotSkill2;
    } else {
        rk::Log::Warning("[UnitSkillPanel.SetUnitSkillPanel] no unit row {}", unitId);
    }
    engine::Image* icons[3] = {PassiveSkillIcon.Get(), Skill1Icon.Get(), Skill2Icon.Get()};
    engine::Text* names[3] = {PassiveNameText.Get(), Skill1NameText.Get(), Skill2NameText.Get()};
    engine::Toggle* toggles[3] = {PassiveToggle.Get(), Skill1Toggle.Get(), Skill2Toggle.Get()};
    const auto& skills = Tables::Skill();
    const engine::Ref<UnitSkillPanel> self(this);
    for (int i = 0; i < 3; ++i) {
        const SkillTableRow* row = skills ? skills->GetBySkillID(ids[i]) : nullptr;
        if (icons[i] != nullptr)
            icons[i]->SetSprite(row != nullptr ? AtlasSprite(AtlasManager::eAtlasTypes::UI_SkillIcon, std::string(row->SkillThum)) : nullptr);
        if (names[i] != nullptr) names[i]->SetText(row != nullptr ? Strings::Get(row->SkillName) : std::string());
        if (toggles[i] == nullptr) continue;
        const engine::Ref<engine::Toggle> toggle(toggles[i]);
        // The listener captures the skill id, not the row, and looks the row up again on each tap,
        // so it holds no pointer into the table.
        const std::int32_t skillId = ids[i];
        const auto type = static_cast<UnitSkillType>(i);
        DravoUIExtensions::SetListener(toggles[i]->onValueChanged, [self, toggle, skillId, type, unitId, nftId](bool on) {
            UnitSkillPanel* s = self.Get();
            if (s == nullptr) return;
            SkillInfoPanel* panel = s->InfoPanel.Get();
            if (panel == nullptr) return;
            if (!on) {
                panel->GetGameObject().SetActive(false);
                return;
            }
            const auto& table = Tables::Skill();
            const SkillTableRow* skill = table ? table->GetBySkillID(skillId) : nullptr;
            if (skill == nullptr) {
                rk::Log::Warning("[UnitSkillPanel] no skill row {}", skillId);
                return;
            }
            // The panel is shown before it is filled, so the layout rebuilds in SetSkillData work
            // on active objects.
            panel->GetGameObject().SetActive(true);
            panel->SetSkillInfo(*skill, type, unitId, nftId, toggle.Get(), std::nullopt);
        });
    }
}

void UnitSkillPanel::OnDisable() {
    if (InfoPanel) InfoPanel->GetGameObject().SetActive(false);
    // Reset without notification: the panel has already been hidden above, and the next time the
    // page is enabled no skill appears selected.
    for (auto* t : {&PassiveToggle, &Skill1Toggle, &Skill2Toggle})
        if (engine::Toggle* x = t->Get()) x->SetIsOnWithoutNotify(false);
}

void UnitSkillPanel::OnCloned(const engine::CloneMap& map) {
    for (auto* i : {&PassiveSkillIcon, &Skill1Icon, &Skill2Icon}) *i = map.Remap(*i);
    for (auto* t : {&PassiveToggle, &Skill1Toggle, &Skill2Toggle}) *t = map.Remap(*t);
    for (auto* t : {&PassiveNameText, &Skill1NameText, &Skill2NameText}) *t = map.Remap(*t);
    InfoPanel = map.Remap(InfoPanel);
}
