/*
 * Fills the package, skin and unit previews from the tables and runs the live model that the last
 * two share. Each SetData finds the rows it needs before it touches a widget; if they are missing
 * it logs, closes the popup and returns. The skin and unit previews then pass their ids to
 * StartModel, whose routine fetches the model a frame later and keeps it in modelObject_ until
 * OnClose gives it back. Buttons are wired in OnCreate, so the widget references have to be bound
 * by then. Most widget references are tested before use, so a prefab may lack a part.
 */
#include "client/Lobby/Popup/RewardPreview/RewardPreview.h"

#include "client/Lobby/LobbyModelView.h"
#include "client/Lobby/LobbyUnitInfo.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/UI/UIColorPalette.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "tables/RewardTables.h"
#include "tables/ShopTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// Falls back to white when no palette is loaded, which leaves the tinted text and frame visible.
engine::Color GradeColor(std::int32_t grade) {
    const UIColorPalette* palette = UIColorPalette::instance();
    return palette ? palette->GetGradeColor(grade) : engine::Color::White();
}

// Clearing first means a button that is wired twice still closes the popup once per click. The
// handler holds a Ref rather than the reference it was given, because the click can come long
// after this call; the Ref is asked for the popup at that moment and a null answer does nothing.
void CloseOn(engine::Button* button, PopupBase& popup) {
    if (button == nullptr) return;
    button->onClick.Clear();
    const engine::Ref<PopupBase> self(&popup);
    button->onClick.Subscribe([self] {
        if (PopupBase* p = self.Get()) p->Close();
    });
}

// Pilots are searched before robots, and a table that is not loaded counts as having no row. An id
// found in neither gives an empty string, so the label goes blank instead of showing a raw key.
std::string UnitName(std::int32_t unitId) {
    const auto& pilots = Tables::Pilot();
    const auto& robots = Tables::Robot();
    if (const PilotTableRow* p = pilots ? (*pilots)[unitId] : nullptr) return Strings::Get(p->Name.view());
    if (const RobotTableRow* r = robots ? (*robots)[unitId] : nullptr) return Strings::Get(r->Name.view());
    return {};
}

}  // namespace

// ---- RewardItemPopup ----------------------------------------------------------------------------

void RewardItemPopup::OnCloned(const engine::CloneMap& map) {
    // A cloned popup starts with references to the source's widgets. Remap swaps each for its
    // counterpart in the clone; a widget field added to the class needs a line here too, or the
    // clone would write to the source's widget.
    PopupBase::OnCloned(map);
    ItemThumnail = map.Remap(ItemThumnail);
    ItemNameText = map.Remap(ItemNameText);
    ItemDescText = map.Remap(ItemDescText);
    for (auto* ref : {&ItemRateButton, &ItemConfirmButtonSmall, &ItemConfirmButtonBig}) *ref = map.Remap(*ref);
}

void RewardItemPopup::OnCreate() {
    PopupBase::OnCreate();
    CloseOn(ItemConfirmButtonSmall.Get(), *this);
    CloseOn(ItemConfirmButtonBig.Get(), *this);
}

void RewardItemPopup::SetData(std::int32_t itemId) {
    std::shared_ptr<const Utilities::Item::ItemUIDisplayData> shown;
    // An unknown item only leaves shown null. That case then joins the missing-row branch below,
    // so there is a single place that closes the popup.
    try {
        shown = Utilities::Item::ItemUIDisplayData::Get(itemId, 1);
    } catch (const std::out_of_range& e) {
        rk::Log::Error("[RewardItemPopup.SetData] item {}: {}", itemId, e.what());
    }
    const auto& packages = Tables::Package();
    const PackageTableRow* package = shown && packages ? (*packages)[shown->Id] : nullptr;
    if (package == nullptr) {
        rk::Log::Error("[RewardItemPopup.SetData] item {} has no package row of the same id; closed", itemId);
        Close();
        return;
    }
    if (ItemNameText) ItemNameText->SetText(Strings::Get(shown->Name));
    if (ItemDescText) ItemDescText->SetText(Strings::Get(package->InfoPopupDesc.view()));
    if (ItemThumnail) ItemThumnail->SetSprite(InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + shown->ThumbnailPath));
    // One flag picks between two button layouts: rates and small confirm together, or the big
    // confirm alone. All three are set on each call, so a second SetData cannot leave a button
    // over from the previous package.
    const bool rates = package->RatePopup;
    if (ItemRateButton) ItemRateButton->GetGameObject().SetActive(rates);
    if (ItemConfirmButtonSmall) ItemConfirmButtonSmall->GetGameObject().SetActive(rates);
    if (ItemConfirmButtonBig) ItemConfirmButtonBig->GetGameObject().SetActive(!rates);
}

// ---- the live model -------------------------------------------------------------------------------

void RewardModelPopup::StartModel(std::int32_t unitId, std::int32_t skinId) {
    // Stopping the named routine first keeps at most one fetch pending. If SetData runs twice
    // within a frame, only the later unit and skin are fetched.
    StopRoutine("model");
    StartRoutine(ModelStep(unitId, skinId), "model");
}

// The ids are taken by value because the coroutine outlives the call that started it; references
// to the caller's variables could dangle after the wait.
engine::Routine RewardModelPopup::ModelStep(std::int32_t unitId, std::int32_t skinId) {
    co_await engine::NextFrame();
    ModelRenderer* renderer = Renderer();
    if (renderer == nullptr) co_return;
    // The previous model goes back before another is fetched, since modelObject_ can track just
    // one and overwriting it would lose the only handle for its release.
    if (modelObject_) LobbyModelView::ReleaseModel(modelObject_.Get());
    modelObject_.Reset();
    // The prefab leaves the view inactive, so it is switched on before it is initialised and given
    // a model.
    renderer->GetGameObject().SetActive(true);
    renderer->Initialize(true);
    const std::optional<std::string> path = Paths::UnitOutgame(unitId, skinId);
    if (!path) {
        rk::Log::Warning("[RewardModelPopup.ModelStep] no model of unit {} skin {}", unitId, skinId);
        co_return;
    }
    engine::GameObject* model = LobbyModelView::FetchModel(*renderer, *path, true);
    if (model == nullptr) co_return;
    modelObject_ = model;
    if (Utilities::Unit::IsRobot(unitId)) model->GetTransform().SetLocalEulerAngles({0, modelRendererRobotAngleY, 0});
    LobbyModelView::PlaySignature(*model);
}

// The model is released before the renderer that shows it. Resetting the reference makes
// ModelObject() null at once and keeps a later close from releasing the same model again.
void RewardModelPopup::OnClose() {
    PopupBase::OnClose();
    if (modelObject_) LobbyModelView::ReleaseModel(modelObject_.Get());
    modelObject_.Reset();
    if (ModelRenderer* renderer = Renderer()) {
        renderer->Release();
        renderer->GetGameObject().SetActive(false);
    }
}

// ---- RewardSkinPopup -------------------------------------------------------------------------------

void RewardSkinPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    for (auto* ref : {&SkinName, &SkinDesc, &SkinGrade}) *ref = map.Remap(*ref);
    SkinFrame = map.Remap(SkinFrame);
    SkinThumbnail = map.Remap(SkinThumbnail);
    ConfirmButton = map.Remap(ConfirmButton);
    SkinModelrenderer = map.Remap(SkinModelrenderer);
}

void RewardSkinPopup::OnCreate() {
    PopupBase::OnCreate();
    CloseOn(ConfirmButton.Get(), *this);
}

void RewardSkinPopup::SetData(std::int32_t itemId) {
    std::shared_ptr<const Utilities::Item::ItemUIDisplayData> shown;
    try {
        shown = Utilities::Item::ItemUIDisplayData::Get(itemId, 1);
    } catch (const std::out_of_range& e) {
        rk::Log::Error("[RewardSkinPopup.SetData] item {}: {}", itemId, e.what());
    }
    // Unlike the package preview, this one can do without display data: the item id itself then
    // serves as the skin id, and only a missing skin row closes the popup.
    skinId_ = shown ? shown->Id : itemId;
    const auto& skins = Tables::Skin();
    const SkinTableRow* row = skins ? (*skins)[skinId_] : nullptr;
    if (row == nullptr) {
        rk::Log::Error("[RewardSkinPopup.SetData] item {} has no skin row of the same id; closed", itemId);
        Close();
        return;
    }
    unitId_ = row->UnitId;
    const bool pilot = Utilities::Unit::IsPilot(unitId_);
    if (SkinName) SkinName->SetText(Strings::Get(row->Name.view()));
    if (SkinDesc) SkinDesc->SetText(UnitName(unitId_));
    const engine::Color color = GradeColor(row->Grade);
    if (SkinGrade) {
        // The text key is built from the kind of unit and the grade: a pilot's skin of grade 2
        // looks up "RndUnlock_PilotSkin_2".
        SkinGrade->SetText(Strings::Get((pilot ? "RndUnlock_PilotSkin_" : "RndUnlock_RobotSkin_") + std::to_string(row->Grade)));
        SkinGrade->SetColor(color);
    }
    if (SkinFrame) SkinFrame->SetColor(color);
    if (SkinThumbnail)
        SkinThumbnail->SetSprite(AtlasManager::Instance() != nullptr ? AtlasManager::Instance()->GetSpriteFromAtlasType(
                                                              AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(row->Thumbnail.view()))
                                                        : nullptr);
    StartModel(unitId_, skinId_);
}

// ---- RewardUnitPopup -------------------------------------------------------------------------------

void RewardUnitPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    for (auto* ref : {&UnitType, &UnitName, &UnitDesc}) *ref = map.Remap(*ref);
    UnitDetailButton = map.Remap(UnitDetailButton);
    UnitConfirmButton = map.Remap(UnitConfirmButton);
    UnitModelrenderer = map.Remap(UnitModelrenderer);
}

void RewardUnitPopup::OnCreate() {
    PopupBase::OnCreate();
    CloseOn(UnitConfirmButton.Get(), *this);
    if (engine::Button* detail = UnitDetailButton.Get()) {
        detail->onClick.Clear();
        const engine::Ref<RewardUnitPopup> self(this);
        detail->onClick.Subscribe([self] {
            if (RewardUnitPopup* p = self.Get()) p->OnClickDetail();
        });
    }
}

void RewardUnitPopup::SetData(std::int32_t itemId) {
    const auto& groups = Tables::RewardGroup();
    const auto* rows = groups ? groups->GetByID(itemId) : nullptr;
    // The id is used as a reward group id, not looked up as an item. A missing or empty group
    // gives 0, which goes through the same IsUnit test as a wrong SubType. Group 203 whose first
    // row has SubType 203 shows unit 203; later rows are ignored.
    unitId_ = rows != nullptr && !rows->empty() ? (*rows)[0]->SubType : 0;
    if (!Utilities::Unit::IsUnit(unitId_)) {
        rk::Log::Error("[RewardUnitPopup.SetData] reward group {} names no unit (first SubType {}); closed", itemId, unitId_);
        Close();
        return;
    }
    const auto shown = Utilities::Unit::UnitUIDisplayData::Get(unitId_);
    if (UnitType) UnitType->SetText(Strings::Get(Utilities::Unit::IsPilot(unitId_) ? "ButtonPilot" : "ButtonRobot"));
    if (UnitName) UnitName->SetText(Strings::Get(shown->Name));
    // An empty key is not looked up. The label is hidden when the resulting text is empty, so a
    // key with an empty text hides it as well.
    const std::string feature = shown->Desc_Feature.empty() ? std::string() : Strings::Get(shown->Desc_Feature);
    if (UnitDesc) {
        UnitDesc->GetGameObject().SetActive(!feature.empty());
        UnitDesc->SetText(feature);
    }
    StartModel(unitId_, 0);
}

void RewardUnitPopup::OnClickDetail() {
    // The id is copied before Close, so nothing after it reads this popup's members, whatever
    // closing does to the object.
    const std::int32_t unitId = unitId_;
    Close();
    Utilities::Unit::UnitType type = Utilities::Unit::UnitType::None;
    if (!Utilities::Unit::TryGetUnitType(unitId, type) || type == Utilities::Unit::UnitType::None) {
        rk::Log::Error("[RewardUnitPopup.OnClickDetail] {} is not a unit id; no page opens", unitId);
        return;
    }
    LobbyUnitInfo::Open(unitId, type == Utilities::Unit::UnitType::Pilot ? LobbyUnitType::Pilot : LobbyUnitType::Robot);
}
