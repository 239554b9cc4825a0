/*
 * Runs the trial page: it shows a pilot and a robot, lets the player change and dress them, and
 * starts the practice scene with them. OnEnter forces UpdateExperienceScreen, which writes the
 * pair into the view data and the trial record, then redraws each changed side through
 * ReplaceModel and UnitInfo::UpdateData. A confirmed unit choice comes back through the same
 * method without force. UpdateData puts a SkillDataHandler on the skill buttons, and
 * ShowSkillDetail reads it back when the page's radio group changes its selection. OnExit gives
 * the pooled models back and undoes the skin mode.
 */
#include "client/Lobby/Screen/Experience/ExperienceScreen.h"

#include <exception>

#include "client/Common/MaterialController.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/UnitSelectPopup/UnitSelectPopup.h"
#include "client/Lobby/ShopCommon.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using session_access::Session;

// Null without a session or without a trial record, so callers test it before use. The pointer is
// borrowed from the session, which keeps ownership.
SessionData::ExperienceModeStructure* Trial() {
    SessionData* session = Session();
    return session != nullptr ? session->ExperienceMode.get() : nullptr;
}

// An empty reference is skipped, so optional parts of the page need no test at the call.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
// The same for a component reference: what is switched is the whole game object the component sits
// on, not the component alone.
template <typename C>
void ShowOwner(const engine::Ref<C>& c, bool on) {
    if (C* x = c.Get()) x->GetGameObject().SetActive(on);
}

// The owned pilot under that key; an entry still at level 0 (not unlocked) counts as not owned.
std::optional<PilotData> OwnedPilot(std::int32_t pilotId, const std::string& nftKeyId) {
    // Without a session or a pilot list nothing counts as owned. The result is a copy, so changing
    // it does not touch the account's data.
    SessionData* session = Session();
    if (session == nullptr || !session->Pilot) return std::nullopt;
    std::optional<PilotData> owned = session->Pilot->Get(pilotId, nftKeyId);
    if (owned && owned->Lv < 1) return std::nullopt;
    return owned;
}

// The owned unit's selected skin, else the table's default; an id that is no unit keeps `fallback`.
std::int32_t UserSkin(std::int32_t unitId, std::int32_t fallback) {
    try {
        return Utilities::Unit::GetUserUnitSkinID(unitId);
    } catch (const std::exception& e) {
        rk::Log::Warning("[ExperienceScreen.OpenUnitSelectPopup] {}", e.what());
        return fallback;
    }
}

}  // namespace

// ---- UnitInfo.SkillDataHandler -------------------------------------------------------------------

void UnitInfo::SkillDataHandler::OnCloned(const engine::CloneMap& map) {
    // The references are passed through the clone map so that the copy works on its own toggle,
    // icon and label rather than on those it was copied from.
    toggle = map.Remap(toggle);
    iconImage = map.Remap(iconImage);
    skillNameText = map.Remap(skillNameText);
}

// The row is copied into the handler, so what SkillData returns stays valid until the next
// SetSkillData, independent of the table. The three references are looked up anew on each call,
// because UpdateData may have just added this component to a bare button.
void UnitInfo::SkillDataHandler::SetSkillData(const SkillTableRow* row) {
    if (row != nullptr)
        skillData = *row;
    else
        skillData.reset();
    engine::GameObject& go = GetGameObject();
    toggle = engine::Ref<engine::Toggle>(go.GetComponent<engine::Toggle>());
    engine::GameObject* name = go.Find("SkillName");
    skillNameText = engine::Ref<engine::Text>(name != nullptr ? name->GetComponent<engine::Text>() : nullptr);
    engine::Toggle* t = toggle.Get();
    // The icon is whatever image the toggle uses as its target graphic. Without a toggle, or with
    // a target that is not an Image, the reference stays null and the icon step below is skipped.
    iconImage = engine::Ref<engine::Image>(t != nullptr ? dynamic_cast<engine::Image*>(t->targetGraphic.Get()) : nullptr);
    if (engine::Image* icon = iconImage.Get())
        icon->SetSprite(row != nullptr ? ShopCommon::AtlasSprite(AtlasManager::eAtlasTypes::UI_SkillIcon, std::string(row->SkillThum)) : nullptr);
    if (engine::Text* text = skillNameText.Get()) text->SetText(row != nullptr ? Strings::Get(row->SkillName) : std::string());
}

// ---- UnitInfo ------------------------------------------------------------------------------------

void UnitInfo::OnCloned(const engine::CloneMap& map) {
    screen = map.Remap(screen);
    UnitChangeButton = map.Remap(UnitChangeButton);
    button_skinButton = map.Remap(button_skinButton);
    UnitThumbnail = map.Remap(UnitThumbnail);
    UnitName = map.Remap(UnitName);
    for (auto& t : skillIconToggles) t = map.Remap(t);
    // The clone starts uncreated with no rows, so its first EnsureCreated sizes skillDatas from
    // its own buttons and looks for its page if none is set.
    skillDatas.clear();
    created_ = false;
}

void UnitInfo::OnCreate() { EnsureCreated(); }

// Runs once per instance. Both OnCreate and UpdateData call it, so the block can be filled before
// the engine has created it.
void UnitInfo::EnsureCreated() {
    if (created_) return;
    created_ = true;
    // The search passes true to GetComponentInParent; a page that was already assigned is kept.
    if (!screen)
        if (auto* s = GetGameObject().GetComponentInParent<ExperienceScreen>(true)) screen = engine::Ref<ExperienceScreen>(s);
    // The size is taken only here, and UpdateData later indexes skillDatas with positions in
    // skillIconToggles. The button list must therefore be complete before the first call and must
    // not grow afterwards.
    skillDatas.assign(skillIconToggles.size(), nullptr);
}

// Collects the name, default skin and three skill ids from the robot or the pilot table, then
// fills the texts, the picture and the buttons from these common values. A missing row does not
// end the method: the later steps still run and clear what the previous unit left in the name and
// the skills.
void UnitInfo::UpdateData(std::int32_t unitId, std::int32_t skinId) {
    EnsureCreated();
    std::string name;
    std::int32_t skills[3] = {0, 0, 0};
    std::int32_t defaultSkin = 0;
    bool found = false;
    // Any type other than 2 is read as a pilot. The pilot table is searched by unit id through
    // GetByUnitId, the robot table by its index operator.
    if (unitType == 2) {
        const auto& robots = Tables::Robot();
        const RobotTableRow* row = robots ? (*robots)[unitId] : nullptr;
        if (row != nullptr) {
            found = true;
            name = Strings::Get(row->Name);
            defaultSkin = row->DefaultSkinId;
            // The order matches the buttons and becomes unitSkillType below: position 0 is the
            // passive, 1 and 2 are the skills.
            skills[0] = row->RobotPassive, skills[1] = row->RobotSkill1, skills[2] = row->RobotSkill2;
        }
    } else {
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* row = pilots ? pilots->GetByUnitId(unitId) : nullptr;
        if (row != nullptr) {
            found = true;
            name = Strings::Get(row->Name);
            defaultSkin = row->DefaultSkinId;
            skills[0] = row->RakmoorPassive, skills[1] = row->RakmoorSkill1, skills[2] = row->RakmoorSkill2;
        }
    }
    if (!found) rk::Log::Warning("[UnitInfo.UpdateData] no {} row for unit {}", unitType == 2 ? "robot" : "pilot", unitId);
    if (engine::Text* t = UnitName.Get()) t->SetText(name);
    const auto& skillTable = Tables::Skill();
    // A button beyond the third gets id 0, which keeps the read inside the array of three. With
    // four buttons, k = 3 looks up skill 0 instead of reading skills[3].
    for (std::size_t k = 0; k < skillDatas.size(); ++k) {
        const std::int32_t id = k < 3 ? skills[k] : 0;
        skillDatas[k] = found && skillTable ? skillTable->GetBySkillID(id) : nullptr;
        if (found && skillDatas[k] == nullptr) rk::Log::Warning("[UnitInfo.UpdateData] unit {} has no skill row {}", unitId, id);
    }
    if (engine::Image* thumb = UnitThumbnail.Get()) {
        const auto& skins = Tables::Skin();
        const SkinTableRow* skin = skins ? skins->GetById(skinId) : nullptr;
        // A skin id without a row (an owned unit whose skin the server left unset) shows the
        // unit's default skin.
        if (skin == nullptr && found && skins) {
            rk::Log::Warning("[UnitInfo.UpdateData] unit {}: no skin row {}, its default skin shown", unitId, skinId);
            skin = skins->GetById(defaultSkin);
        }
        ShopCommon::SetPicture(thumb, skin != nullptr ? ShopCommon::AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(skin->Thumbnail))
                                                      : nullptr);
    }
    // Both blocks register with the one group of the page, so a skill chosen in the pilot's block
    // and one in the robot's share a single selection. Without a page the buttons are still filled
    // but belong to no group.
    ExperienceScreen* page = screen.Get();
    RadioButtonGroup* group = page != nullptr ? page->SkillButtonGroup.Get() : nullptr;
    for (std::size_t k = 0; k < skillIconToggles.size(); ++k) {
        engine::GameObject* button = skillIconToggles[k].Get();
        if (button == nullptr) continue;
        // The handler is added on the first update and reused on later ones, so a button carries
        // one handler however often the unit changes.
        auto* handler = button->GetComponent<SkillDataHandler>();
        if (handler == nullptr) handler = &button->AddComponent<SkillDataHandler>();
        // SetSkillData has to come before the registration below, as it is what finds the
        // handler's toggle.
        handler->SetSkillData(skillDatas[k]);
        handler->unitSkillType = static_cast<std::int32_t>(k);
        handler->unitId = unitId;
        if (group != nullptr && handler->toggle) group->RegisterToggle(*handler->toggle);
    }
}

// Used for the unit being dressed: its block stays visible, but without the skin button and the
// skill row. The change button remains in view and only stops reacting.
void UnitInfo::HideAndDeactivateButtons() {
    ShowOwner(button_skinButton, false);
    // The row is hidden through the parent of the first button. This relies on all skill buttons
    // sharing a parent that holds nothing else which must stay visible, as the prefab's
    // "SkillButtons" box does.
    if (!skillIconToggles.empty())
        if (engine::GameObject* first = skillIconToggles.front().Get())
            if (engine::GameObject* parent = first->Parent()) parent->SetActive(false);
    if (engine::Button* b = UnitChangeButton.Get()) b->SetInteractable(false);
}

void UnitInfo::ShowAndActivateButtons() {
    ShowOwner(button_skinButton, true);
    if (!skillIconToggles.empty())
        if (engine::GameObject* first = skillIconToggles.front().Get())
            if (engine::GameObject* parent = first->Parent()) parent->SetActive(true);
    if (engine::Button* b = UnitChangeButton.Get()) b->SetInteractable(true);
}

// ---- ExperienceScreen ----------------------------------------------------------------------------

void ExperienceScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    BackButton = map.Remap(BackButton);
    ExperienceStartButton = map.Remap(ExperienceStartButton);
    Title_Normal = map.Remap(Title_Normal);
    Title_Skin = map.Remap(Title_Skin);
    UnitImageGroup = map.Remap(UnitImageGroup);
    PilotModelRenderer = map.Remap(PilotModelRenderer);
    RobotModelRenderer = map.Remap(RobotModelRenderer);
    UnitSkinPanel = map.Remap(UnitSkinPanel);
    UnitInfos_pilot = map.Remap(UnitInfos_pilot);
    UnitInfos_robot = map.Remap(UnitInfos_robot);
    SkillButtonGroup = map.Remap(SkillButtonGroup);
    SkillInfo = map.Remap(SkillInfo);
    // The model slots are emptied, not remapped: a pooled model belongs to the page that fetched
    // it, and a clone holding the same reference would release it a second time.
    pilotModel_.Reset();
    robotModel_.Reset();
    created_ = false;
}

// OnEnter calls this too, so the flag keeps the group's subscriptions from being added twice,
// which would run each handler twice per change.
void ExperienceScreen::OnCreate() {
    if (created_) return;
    created_ = true;
    // The callbacks hold a checked reference instead of this, so one that fires after the page is
    // gone finds null and does nothing.
    const engine::Ref<ExperienceScreen> self(this);
    if (engine::Button* start = ExperienceStartButton.Get())
        DravoUIExtensions::SetListener(start->onClick, [self] {
            if (ExperienceScreen* s = self.Get()) s->OnExperienceStart();
        });
    if (RadioButtonGroup* group = SkillButtonGroup.Get()) {
        // The blocks register their own toggles in UpdateData, so the group must not collect
        // children itself. Having nothing selected is a valid state, and the detail panel is
        // hidden while it lasts.
        group->autoRegisterChildTogglesAtStart = false;
        group->allowSwitchOff = true;
        group->isSwitchOff = true;
        group->onSwitchOn.Subscribe([self](RadioButtonGroup&) {
            if (ExperienceScreen* s = self.Get()) ShowOwner(s->SkillInfo, true);
        });
        group->onSwitchOff.Subscribe([self](RadioButtonGroup&) {
            if (ExperienceScreen* s = self.Get()) ShowOwner(s->SkillInfo, false);
        });
        group->onSelectionChanged.Subscribe([self](engine::Toggle* toggle) {
            if (ExperienceScreen* s = self.Get()) s->ShowSkillDetail(toggle);
        });
    }
    EnsureSkinPanel();
}

// Called at creation and again before each opening, so a panel that could not be fetched the first
// time is tried again. An existing panel skips the fetch and is only bound to this page anew.
void ExperienceScreen::EnsureSkinPanel() {
    UnitSelectPopupSkinPanel* panel = UnitSkinPanel.Get();
    if (panel == nullptr) {
        // The panel becomes a sibling of the model group; without that group, or if it has no
        // parent, it goes directly under the page.
        engine::GameObject* parent = UnitImageGroup ? UnitImageGroup->Parent() : nullptr;
        panel = InstancePool::FetchUnmanaged<UnitSelectPopupSkinPanel>(UnitSelectPopupSkinPanel::ResourcePath,
                                                                       parent != nullptr ? parent : &GetGameObject());
        if (panel == nullptr) {
            rk::Log::Error("[ExperienceScreen] no skin panel at '{}'", UnitSelectPopupSkinPanel::ResourcePath);
            return;
        }
        // Below the models, over the start button, which the skin mode hides.
        if (engine::RectTransform* rt = panel->GetGameObject().GetRectTransform()) rt->SetAnchoredPosition({0, -215});
        panel->GetGameObject().GetTransform().SetLocalScale({0.75f, 0.75f, 1});
        panel->GetGameObject().SetActive(false);
        UnitSkinPanel = engine::Ref<UnitSelectPopupSkinPanel>(panel);
    }
    panel->SetScreen(*this, *this);
}

// Turns view data of another type into a logged null instead of an exception, so callers have one
// failure to test for.
std::shared_ptr<ExperienceScreen::Data> ExperienceScreen::TrialData() {
    try {
        return GetViewData<Data>();
    } catch (const std::bad_cast&) {
        rk::Log::Error("[ExperienceScreen] the view data is not the trial page's");
        return nullptr;
    }
}

// The shared pointer made here is gone on return, so the result is only borrowed. It stays valid
// as long as the page's view data is kept elsewhere, and callers should not store it.
ExperienceScreenData* ExperienceScreen::ExperienceData() { return TrialData().get(); }

void ExperienceScreen::OnEnter() {
    ScreenBase::OnEnter();
    OnCreate();
    const auto data = TrialData();
    if (!data) return;
    // The copy separates the input from the view data, which the update writes to. Force is needed
    // because both hold equal values, so neither side would count as changed and nothing would be
    // drawn.
    const Data copy = *data;
    UpdateExperienceScreen(copy, true);
}

// The two sides are compared and applied independently. If only the robot's skin goes from 2010001
// to 2010002, the pilot's model is neither released nor fetched again. Without view data nothing
// is done; without a trial record the page is still drawn.
void ExperienceScreen::UpdateExperienceScreen(const Data& newData, bool forceUpdate) {
    const auto view = TrialData();
    SessionData::ExperienceModeStructure* trial = Trial();
    if (!view) return;
    const engine::Ref<ExperienceScreen> self(this);
    // The unit id is captured by value, so the skin button must be bound again whenever the unit
    // changes. After a change from 101 to another pilot, the old listener would still open the
    // panel for 101.
    auto bind = [self](UnitInfo* info, std::int32_t unitId) {
        if (info == nullptr) return;
        if (engine::Button* skin = info->button_skinButton.Get())
            DravoUIExtensions::SetListener(skin->onClick, [self, unitId] {
                if (ExperienceScreen* s = self.Get()) s->OpenUnitSkinPanel(unitId);
            });
    };
    auto bindChange = [self](UnitInfo* info) {
        if (info == nullptr) return;
        if (engine::Button* change = info->UnitChangeButton.Get())
            DravoUIExtensions::SetListener(change->onClick, [self] {
                if (ExperienceScreen* s = self.Get()) s->OpenUnitSelectPopup();
            });
    };
    // The key is part of the pilot's comparison: the same pilot under another key may have another
    // level, which the record has to take over.
    if (forceUpdate || newData.pilotId != view->pilotId || newData.nftKeyId != view->nftKeyId || newData.pilotSkin != view->pilotSkin) {
        PilotData p(newData.pilotId);
        view->pilotId = newData.pilotId;
        view->nftKeyId = newData.nftKeyId;
        if (newData.pilotSkin > 0) {
            view->pilotSkin = newData.pilotSkin;
            p.SelectedSkinId = newData.pilotSkin;
        }
        // An owned pilot brings its level into the trial; one that is not owned keeps the level
        // PilotData starts with.
        if (const auto owned = OwnedPilot(p.Id, newData.nftKeyId)) p.Lv = owned->Lv;
        bind(UnitInfos_pilot.Get(), p.Id);
        if (trial != nullptr)
            trial->PilotData = p;
        else
            rk::Log::Warning("[ExperienceScreen] no trial record to write");
        rk::Log::Info("[ExperienceMode.PilotData] {}", p.Lv);
        UpdateUnitImage_Pilot(p.Id, p.SelectedSkinId);
        if (UnitInfo* info = UnitInfos_pilot.Get()) info->UpdateData(view->pilotId, view->pilotSkin);
        bindChange(UnitInfos_pilot.Get());
    }
    if (forceUpdate || newData.robotId != view->robotId || newData.robotSkin != view->robotSkin) {
        RobotData r(newData.robotId);
        view->robotId = newData.robotId;
        if (newData.robotSkin > 0) {
            view->robotSkin = newData.robotSkin;
            r.SelectedSkinId = newData.robotSkin;
        }
        // The trial robot stays at level 1 whatever the account owns.
        bind(UnitInfos_robot.Get(), r.Id);
        if (trial != nullptr) trial->RobotData = r;
        UpdateUnitImage_Robot(r.Id, r.SelectedSkinId);
        if (UnitInfo* info = UnitInfos_robot.Get()) info->UpdateData(view->robotId, view->robotSkin);
        bindChange(UnitInfos_robot.Get());
    }
}

engine::GameObject* ExperienceScreen::ReplaceModel(ModelRenderer* renderer, engine::Ref<engine::GameObject>& slot,
                                                   const std::optional<std::string>& path) {
    // The old model goes back to the pool and the slot is cleared before anything can fail, so
    // every early return leaves an empty slot and never a reference to a released model.
    if (engine::GameObject* old = slot.Get()) InstancePool::ReleaseWithChildren(old);
    slot.Reset();
    if (renderer == nullptr) return nullptr;
    // Whatever else a previous page left under the holder goes back as well.
    if (engine::Transform* holder = renderer->ModelTransform()) {
        // The list is copied because releasing a child changes the holder's children during the
        // loop. Only children that contain an OutgameUnitModel are released; others stay.
        const std::vector<engine::GameObject*> left = holder->GetGameObject().Children();
        for (engine::GameObject* child : left)
            if (child->GetComponentInChildren<OutgameUnitModel>(true) != nullptr) InstancePool::ReleaseWithChildren(child);
    }
    renderer->Initialize(true);
    // The holder is asked for again after Initialize, so the check and the fetch below use the one
    // the view has now.
    engine::Transform* holder = renderer->ModelTransform();
    if (!path || holder == nullptr) {
        rk::Log::Warning("[ExperienceScreen.UpdateUnitImage] no model path");
        return nullptr;
    }
    engine::GameObject* model = InstancePool::Fetch(*path, InstancePool::Category::Outgame, &holder->GetGameObject());
    if (model == nullptr) {
        rk::Log::Warning("[ExperienceScreen.UpdateUnitImage] no model at '{}'", *path);
        return nullptr;
    }
    slot = engine::Ref<engine::GameObject>(model);
    model->GetTransform().SetLocalPosition({0, 0, 0});
    // A pooled model may come back with the controller from an earlier use, so it is added only
    // when missing.
    if (model->GetComponent<MaterialController>() == nullptr) model->AddComponent<MaterialController>();
    // A camera draws only the layers in its culling mask, so the model and all its children have
    // to be on the view's layer to appear.
    model->SetLayerRecursively(renderer->Layer());
    if (auto* unit = model->GetComponentInChildren<OutgameUnitModel>()) unit->PlaySignature(true, true);
    return model;
}

void ExperienceScreen::UpdateUnitImage_Pilot(std::optional<std::int32_t> unitId, std::optional<std::int32_t> skinId, bool, bool) {
    const SessionData::ExperienceModeStructure* trial = Trial();
    const bool record = trial != nullptr && trial->PilotData.has_value();
    // Either argument may be missing, but then the record must exist to supply it. Given both, no
    // record is needed. This test is what makes reading the record through trial below valid.
    if ((!unitId || !skinId) && !record) {
        rk::Log::Warning("[ExperienceScreen.UpdateUnitImage_Pilot] no trial pilot");
        return;
    }
    const std::int32_t id = unitId ? *unitId : trial->PilotData->Id;
    const std::int32_t skin = skinId ? *skinId : trial->PilotData->SelectedSkinId;
    ReplaceModel(PilotModelRenderer.Get(), pilotModel_, Paths::PilotOutgame(id, skin));
}

void ExperienceScreen::UpdateUnitImage_Robot(std::optional<std::int32_t> unitId, std::optional<std::int32_t> skinId, bool, bool) {
    const SessionData::ExperienceModeStructure* trial = Trial();
    const bool record = trial != nullptr && trial->RobotData.has_value();
    if ((!unitId || !skinId) && !record) {
        rk::Log::Warning("[ExperienceScreen.UpdateUnitImage_Robot] no trial robot");
        return;
    }
    const std::int32_t id = unitId ? *unitId : trial->RobotData->Id;
    const std::int32_t skin = skinId ? *skinId : trial->RobotData->SelectedSkinId;
    // The same fallback as for the pilot; in addition the holder is turned after ReplaceModel has
    // initialized the view. Only the vertical angle is set, the other two are kept, and it is set
    // even when no model could be loaded.
    ModelRenderer* renderer = RobotModelRenderer.Get();
    ReplaceModel(renderer, robotModel_, Paths::RobotOutgame(id, skin));
    if (engine::Transform* holder = renderer != nullptr ? renderer->ModelTransform() : nullptr) {
        const engine::Vector3 e = holder->LocalEulerAngles();
        holder->SetLocalEulerAngles({e.x, RobotYaw, e.z});
    }
}

void ExperienceScreen::UpdateUnitImage_Pilot(const PilotData* unit, std::optional<std::int32_t> skinId) {
    // A null unit becomes an empty id, which the other overload fills from the trial record. The
    // explicit optional type also selects that overload, so this does not call itself.
    UpdateUnitImage_Pilot(unit != nullptr ? std::optional<std::int32_t>(unit->Id) : std::nullopt, skinId);
}

void ExperienceScreen::UpdateUnitImage_Robot(const RobotData* unit, std::optional<std::int32_t> skinId) {
    UpdateUnitImage_Robot(unit != nullptr ? std::optional<std::int32_t>(unit->Id) : std::nullopt, skinId);
}

void ExperienceScreen::SetPilotInfoThumbnail(std::shared_ptr<engine::Sprite> sprite) {
    if (UnitInfo* info = UnitInfos_pilot.Get())
        ShopCommon::SetPicture(info->UnitThumbnail.Get(), std::move(sprite));
}

void ExperienceScreen::SetRobotInfoThumbnail(std::shared_ptr<engine::Sprite> sprite) {
    if (UnitInfo* info = UnitInfos_robot.Get())
        ShopCommon::SetPicture(info->UnitThumbnail.Get(), std::move(sprite));
}

void ExperienceScreen::OpenUnitSelectPopup() { StartRoutine(RunUnitSelectPopup(), "UnitSelectPopup"); }

// Waits for the popup as a coroutine and applies the choice only on Confirm; any other result
// leaves the pair as it was.
engine::Routine ExperienceScreen::RunUnitSelectPopup() {
    const auto data = TrialData();
    if (!data) co_return;
    auto* popup = dynamic_cast<UnitSelectPopup*>(LobbyPages::OpenPopup(UnitSelectPopup::ResourcePath));
    if (popup == nullptr) co_return;
    popup->Initialize(data->pilotId, "", data->robotId, false);
    // The popup can be destroyed during the wait, so it is held by reference and looked up again
    // afterwards. The view data is fetched again for the same reason.
    const engine::Ref<UnitSelectPopup> ref(popup);
    co_await popup->WaitForResultEnumerator();
    UnitSelectPopup* shown = ref.Get();
    if (shown == nullptr || shown->Result() != PopupBase::ResultType::Confirm) co_return;
    const auto view = TrialData();
    if (!view) co_return;
    Data next;
    next.pilotId = shown->SelectedPilot();
    // A unit that stays keeps the skin tried on this page; a new one starts with the account's
    // skin. With pilot 101 in skin 1010001 and only the robot changed, the pilot side compares
    // equal and is not redrawn, provided its key is the same.
    next.pilotSkin = next.pilotId == view->pilotId ? view->pilotSkin : UserSkin(next.pilotId, 0);
    next.nftKeyId = shown->SelectedNftId();
    next.robotId = shown->SelectedRobot();
    next.robotSkin = next.robotId == view->robotId ? view->robotSkin : UserSkin(next.robotId, 0);
    UpdateExperienceScreen(next, false);
}

// Enters the skin mode for one unit. For a pilot the robot's model is dimmed and its block hidden,
// while the pilot's own block stays without its buttons; for a robot the sides are swapped.
void ExperienceScreen::OpenUnitSkinPanel(std::int32_t unitId) {
    EnsureSkinPanel();
    ShowOwner(BackButton, false);
    ShowOwner(ExperienceStartButton, false);
    Show(Title_Normal, false);
    Show(Title_Skin, true);
    if (UnitSelectPopupSkinPanel* panel = UnitSkinPanel.Get()) panel->Set(unitId);
    const bool pilot = Utilities::Unit::IsPilot(unitId);
    if (ModelRenderer* other = (pilot ? RobotModelRenderer : PilotModelRenderer).Get()) other->SetColor(DimmedModel);
    if (UnitInfo* own = (pilot ? UnitInfos_pilot : UnitInfos_robot).Get()) own->HideAndDeactivateButtons();
    ShowOwner(pilot ? UnitInfos_robot : UnitInfos_pilot, false);
}

// Restores both sides without asking which one was dressed, so it needs no record of the opening.
// OnExit also calls it when the panel was never open, so each step must stay harmless when
// repeated.
void ExperienceScreen::CloseUnitSkinPanel() {
    ShowOwner(BackButton, true);
    ShowOwner(ExperienceStartButton, true);
    Show(Title_Normal, true);
    Show(Title_Skin, false);
    ShowOwner(UnitSkinPanel, false);
    for (ModelRenderer* r : {PilotModelRenderer.Get(), RobotModelRenderer.Get()})
        if (r != nullptr) r->SetColor(engine::Color::White());
    for (UnitInfo* info : {UnitInfos_pilot.Get(), UnitInfos_robot.Get()})
        if (info != nullptr) {
            info->ShowAndActivateButtons();
            info->GetGameObject().SetActive(true);
        }
}

// The toggle is null when no button is selected, and then the panel's content is left alone;
// hiding it is the work of the switch-off callback.
void ExperienceScreen::ShowSkillDetail(engine::Toggle* toggle) {
    auto* handler = toggle != nullptr ? toggle->GetGameObject().GetComponent<UnitInfo::SkillDataHandler>() : nullptr;
    SkillInfoPanel* panel = SkillInfo.Get();
    const auto view = TrialData();
    if (handler == nullptr || panel == nullptr || !view) return;
    const SkillTableRow* skill = handler->SkillData();
    if (skill == nullptr) {
        rk::Log::Warning("[ExperienceScreen] the skill button of unit {} has no skill row", handler->unitId);
        return;
    }
    // A pilot that is not owned is described by a fresh PilotData of the same id. The pilot and
    // its key are passed along for a robot's skill button too.
    std::optional<PilotData> pilot = OwnedPilot(view->pilotId, view->nftKeyId);
    if (!pilot) pilot = PilotData(view->pilotId);
    panel->SetSkillInfo(*skill, static_cast<UnitSkillType>(handler->unitSkillType), handler->unitId, view->nftKeyId, toggle, pilot);
}

void ExperienceScreen::OnExperienceStart() {
    // The flag is raised before the scene change is requested, so the record is already marked
    // when the new scene reads it. Without a session the scene is still changed.
    if (SessionData::ExperienceModeStructure* trial = Trial()) trial->IsEnabled = true;
    if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene(std::string(SceneName), SceneBridgeCanvas::Background::Default);
}

void ExperienceScreen::OnExit() {
    ScreenBase::OnExit();
    // The models sit under the views' holders, so they are returned to the pool before the views
    // themselves are released.
    for (engine::Ref<engine::GameObject>* slot : {&pilotModel_, &robotModel_}) {
        if (engine::GameObject* model = slot->Get()) InstancePool::ReleaseWithChildren(model);
        slot->Reset();
    }
    for (ModelRenderer* r : {PilotModelRenderer.Get(), RobotModelRenderer.Get()})
        if (r != nullptr) r->Release();
    // The page's own restore: the panel's close would draw the models again.
    CloseUnitSkinPanel();
    // Drops the chosen skill, so the page is not entered again with a button of the previous visit
    // still selected.
    if (RadioButtonGroup* group = SkillButtonGroup.Get()) group->Off();
}
