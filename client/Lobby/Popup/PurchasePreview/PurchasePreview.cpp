/*
 * Shows what is on sale as a 3D model beside its price, one popup for skins and kill markers and
 * another for units. The data call fills the texts, settles the sale window, wires the price
 * button and starts a preview routine, which fetches a pooled model one frame later. Each popup
 * remembers its model and must hand it back before showing another product and when it closes. The
 * routines read the ids from the popup's fields or their arguments, so those are set before a
 * routine starts.
 */
#include "client/Lobby/Popup/PurchasePreview/PurchasePreview.h"

#include "client/Lobby/LobbyModelView.h"
#include "client/Lobby/LobbyUnitInfo.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Animator.h"
#include "tables/CosmeticsTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using Atlas = AtlasManager::eAtlasTypes;

// Gives a null sprite when there is no atlas manager.
std::shared_ptr<engine::Sprite> FromAtlas(Atlas atlas, std::string_view name) {
    return AtlasManager::Instance() ? AtlasManager::Instance()->GetSpriteFromAtlasType(atlas, std::string(name)) : nullptr;
}

engine::Color GradeColor(std::int32_t grade) {
    const UIColorPalette* palette = UIColorPalette::instance();
    return palette ? palette->GetGradeColor(grade) : engine::Color::White();
}

using session_access::Session;

// The unit's model one frame later, pooled, under the renderer; a robot turned by `robotYaw`.
engine::GameObject* ShowUnitModel(ModelRenderer* renderer, std::int32_t unitId, std::int32_t skinId, float robotYaw) {
    if (renderer == nullptr) return nullptr;
    // The renderer is switched on before the path is known, so a unit without a model path leaves
    // it active but empty.
    renderer->GetGameObject().SetActive(true);
    renderer->Initialize(true);
    const std::optional<std::string> path = Paths::UnitOutgame(unitId, skinId);
    engine::GameObject* model = path ? LobbyModelView::FetchModel(*renderer, *path, true) : nullptr;
    if (model == nullptr) return nullptr;
    // Only robots are turned; a pilot keeps the rotation it was fetched with.
    if (Utilities::Unit::IsRobot(unitId)) model->GetTransform().SetLocalEulerAngles({0, robotYaw, 0});
    LobbyModelView::PlaySignature(*model);
    return model;
}

}  // namespace

// ---- PurchaseSkinPopup -----------------------------------------------------------------------------

void PurchaseSkinPopup::OnCloned(const engine::CloneMap& map) {
    PurchasePopupBase::OnCloned(map);
    // Loops over the addresses of the fields, so that the remapped reference is written back into
    // each one.
    for (auto* ref : {&SkinName, &SkinDesc, &SkinGrade, &NeedUnitText}) *ref = map.Remap(*ref);
    for (auto* ref : {&SkinFrame, &SkinThumbnail, &NeedUnitIcon}) *ref = map.Remap(*ref);
    NeedUnitButton = map.Remap(NeedUnitButton);
    SkinCurrencyButton = map.Remap(SkinCurrencyButton);
    SkinModelrenderer = map.Remap(SkinModelrenderer);
}

// A missing table or row falls back to the default sound, so the caller always gets a path to try.
std::string PurchaseSkinPopup::KillMarkerSound(std::int32_t killmarkerId) {
    const auto& markers = Tables::KillMarker();
    const KillMarkerTableRow* row = markers ? (*markers)[killmarkerId] : nullptr;
    return row ? LobbyModelView::KillMarkerSoundPath(*row) : "Audios/" + std::string(LobbyModelView::DefaultKillMarkerSound) + ".ogg";
}

// Handles type 7, a kill marker, and type 6, a skin. A record without a table row is logged and
// closes the popup before any button is wired.
void PurchaseSkinPopup::SetDataPurchase(const ShopPurchaseInfo& info, std::function<void()> onSucceed) {
    IsPurchasePossible = true;
    SetPeriodProduct(info);
    // Must come before isSkin_ changes below: the old value decides how the old model goes back to
    // the pool.
    ReleaseModel();
    if (info.Type == 7) {
        const auto& markers = Tables::KillMarker();
        const KillMarkerTableRow* row = markers ? (*markers)[info.ItemId] : nullptr;
        if (row == nullptr) {
            rk::Log::Error("[PurchaseSkinPopup.SetDataPurchase] no KillMarker row {}; closed", info.ItemId);
            Close();
            return;
        }
        isSkin_ = false;
        skinId_ = info.ItemId;
        if (SkinName) SkinName->SetText(Strings::Get(row->Name.view()));
        // Kill markers have no description line; the skin branch switches it on again, because the
        // same popup serves both.
        if (SkinDesc) SkinDesc->GetGameObject().SetActive(false);
        const engine::Color color = GradeColor(row->Grade);
        if (SkinGrade) {
            // The text key ends in the grade, so grade 3 looks up RndUnlock_KillMarker_3.
            SkinGrade->SetText(Strings::Get("RndUnlock_KillMarker_" + std::to_string(row->Grade)));
            SkinGrade->SetColor(color);
        }
        if (SkinFrame) SkinFrame->SetColor(color);
        if (SkinThumbnail) SkinThumbnail->SetSprite(FromAtlas(Atlas::UI_Profile, row->Thumbnail.view()));
        // Comes after SetPeriodProduct, whose verdict on the sale window decides which click
        // action is assigned.
        SetPopupCurrencyButton(SkinCurrencyButton.Get(), info, std::move(onSucceed));
        if (NeedUnitButton) NeedUnitButton->SetActive(false);
        StartRoutine(ShowKillmarkerModelRenderer(info.ItemId), "preview");
    } else if (info.Type == 6) {
        const auto& skins = Tables::Skin();
        const SkinTableRow* row = skins ? (*skins)[info.ItemId] : nullptr;
        if (row == nullptr) {
            rk::Log::Error("[PurchaseSkinPopup.SetDataPurchase] no Skin row {}; closed", info.ItemId);
            Close();
            return;
        }
        isSkin_ = true;
        skinId_ = info.ItemId;
        // Kept in a field because the preview routine reads it a frame later.
        unitId_ = row->UnitId;
        const bool pilot = Utilities::Unit::IsPilot(unitId_);
        const auto shown = Utilities::Unit::UnitUIDisplayData::Get(unitId_);
        if (SkinName) SkinName->SetText(Strings::Get(row->Name.view()));
        if (SkinDesc) {
            SkinDesc->GetGameObject().SetActive(true);
            SkinDesc->SetText(shown->Name.empty() ? std::string() : Strings::Get(shown->Name));
        }
        const engine::Color color = GradeColor(row->Grade);
        if (SkinGrade) {
            // Pilots and robots have separate grade names: grade 2 gives RndUnlock_PilotSkin_2 or
            // RndUnlock_RobotSkin_2.
            SkinGrade->SetText(Strings::Get((pilot ? "RndUnlock_PilotSkin_" : "RndUnlock_RobotSkin_") + std::to_string(row->Grade)));
            SkinGrade->SetColor(color);
        }
        if (SkinFrame) SkinFrame->SetColor(color);
        if (SkinThumbnail) SkinThumbnail->SetSprite(FromAtlas(Atlas::UI_UnitSkin, row->Thumbnail.view()));
        SetPopupCurrencyButton(SkinCurrencyButton.Get(), info, std::move(onSucceed));
        SessionData* session = Session();
        // Pilots and robots are owned in separate records. Without a session the unit counts as
        // not owned, so the notice appears.
        const bool owned = pilot ? session && session->Pilot && session->Pilot->Exists(unitId_)
                                 : session && session->Robot && session->Robot->Exists(unitId_);
        // The notice only informs: the skin can be bought either way.
        if (!owned) {
            if (NeedUnitIcon) NeedUnitIcon->SetSprite(FromAtlas(Atlas::UI_UnitSkin, shown->IconPath));
            if (NeedUnitText) NeedUnitText->SetText(Strings::Get(pilot ? "GetMessage_NoRakmoor" : "GetMessage_NoRobot"));
        }
        if (NeedUnitButton) NeedUnitButton->SetActive(!owned);
        StartRoutine(ShowSkinModelRenderer(), "preview");
    }
}

// Waits a frame, then shows whatever unit and skin the fields hold at that moment. The remembered
// model changes only if one was fetched.
engine::Routine PurchaseSkinPopup::ShowSkinModelRenderer() {
    co_await engine::NextFrame();
    if (engine::GameObject* model = ShowUnitModel(SkinModelrenderer.Get(), unitId_, skinId_, modelRendererRobotAngleY)) skinModelObject_ = model;
}

// Without a renderer neither picture nor sound follows. With one, the sound plays even when no
// model could be fetched, but the repeat starts only if the model has an animator.
engine::Routine PurchaseSkinPopup::ShowKillmarkerModelRenderer(std::int32_t killmarkerId) {
    co_await engine::NextFrame();
    ModelRenderer* renderer = SkinModelrenderer.Get();
    if (renderer == nullptr) co_return;
    renderer->GetGameObject().SetActive(true);
    renderer->Initialize(true);
    const std::optional<std::string> path = Paths::KillMarker(killmarkerId);
    engine::GameObject* model = path ? LobbyModelView::FetchModel(*renderer, *path, true) : nullptr;
    if (model != nullptr) {
        skinModelObject_ = model;
        LobbyModelView::ApplyPilotPicture(*model, LobbyModelView::Unlit::PictureMaterial);
        if (auto* animator = model->GetComponentInChildren<engine::Animator>(true)) {
            // The state's name is taken now, at the first showing, so that each replay can restart
            // that same state.
            const std::string state = animator->GetCurrentAnimatorStateInfo(0).name;
            StartRoutine(RefreshPreviewAnimation(engine::Ref<engine::Animator>(animator), state, killmarkerId), "replay");
        }
    }
    RefreshSound(killmarkerId);
}

// Runs until it is stopped from outside, by ReleaseModel under its name or by the base class when
// the popup closes.
engine::Routine PurchaseSkinPopup::RefreshPreviewAnimation(engine::Ref<engine::Animator> animator, std::string state, std::int32_t killmarkerId) {
    while (true) {
        co_await engine::WaitForSeconds(ReplaySeconds);
        // The animator may be gone after the wait, so it is fetched again each round. An empty
        // state name skips the animation but not the sound.
        if (engine::Animator* a = animator.Get(); a && !state.empty()) a->Play(state, 0, 0);
        RefreshSound(killmarkerId);
    }
}

// Stays silent when there is no sound manager or the clip cannot be loaded.
void PurchaseSkinPopup::RefreshSound(std::int32_t killmarkerId) {
    if (!SoundManager::Exists()) return;
    if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>(KillMarkerSound(killmarkerId)))
        SoundManager::Instance()->PlayEffect(clip, 1, MixerType::Sfx2D);
}

// Can be called with no model held. A skin's model is released together with its children, a kill
// marker's on its own, so isSkin_ must still describe the model being returned.
void PurchaseSkinPopup::ReleaseModel() {
    if (engine::GameObject* model = skinModelObject_.Get()) {
        if (isSkin_)
            InstancePool::ReleaseWithChildren(model);
        else
            InstancePool::Release(model);
    }
    skinModelObject_.Reset();
    // The replay drives the animator of the model just handed back, so it must not go on running.
    StopRoutine("replay");
    if (ModelRenderer* renderer = SkinModelrenderer.Get()) renderer->Release();
}

// The base class stops the routines first, so a preview still waiting for its frame cannot fetch a
// model after this release.
void PurchaseSkinPopup::OnClose() {
    PurchasePopupBase::OnClose();
    ReleaseModel();
}

// ---- PurchaseUnitPopup -----------------------------------------------------------------------------

void PurchaseUnitPopup::OnCloned(const engine::CloneMap& map) {
    PurchasePopupBase::OnCloned(map);
    for (auto* ref : {&UnitType, &UnitName, &UnitDesc}) *ref = map.Remap(*ref);
    UnitDetailButton = map.Remap(UnitDetailButton);
    UnitCurrencyButton = map.Remap(UnitCurrencyButton);
    UnitModelrenderer = map.Remap(UnitModelrenderer);
}

void PurchaseUnitPopup::OnCreate() {
    PurchasePopupBase::OnCreate();
    if (engine::Button* detail = UnitDetailButton.Get()) {
        // Cleared before subscribing, so one click leads to one call of OnClickDetail.
        detail->onClick.Clear();
        const engine::Ref<PurchaseUnitPopup> self(this);
        detail->onClick.Subscribe([self] {
            if (PurchaseUnitPopup* p = self.Get()) p->OnClickDetail();
        });
    }
}

// Expects a pilot or robot id in ItemId. Any other id is logged and closes the popup before the
// timer, button or preview is touched.
void PurchaseUnitPopup::SetData(const ShopPurchaseInfo& info, std::function<void()> onSucceed) {
    IsPurchasePossible = true;
    // The popup may be given a new product without having closed, so the previous unit's model
    // goes back first.
    if (unitModelObject_) InstancePool::ReleaseWithChildren(unitModelObject_.Get());
    unitModelObject_.Reset();
    unitId_ = info.ItemId;
    if (!Utilities::Unit::IsUnit(unitId_)) {
        rk::Log::Error("[PurchaseUnitPopup.SetData] {} is neither a pilot nor a robot; closed", unitId_);
        Close();
        return;
    }
    const auto shown = Utilities::Unit::UnitUIDisplayData::Get(unitId_);
    if (UnitType) UnitType->SetText(Strings::Get(Utilities::Unit::IsPilot(unitId_) ? "ButtonPilot" : "ButtonRobot"));
    if (UnitName) UnitName->SetText(Strings::Get(shown->Name));
    if (UnitDesc) {
        // A unit without a feature text hides the line, so the text of the unit shown before does
        // not remain.
        UnitDesc->GetGameObject().SetActive(!shown->Desc_Feature.empty());
        if (!shown->Desc_Feature.empty()) UnitDesc->SetText(Strings::Get(shown->Desc_Feature));
    }
    SetPeriodProduct(info);
    // The detail button leads to the unit page, so it is hidden when that page is already showing.
    if (UnitDetailButton) UnitDetailButton->GetGameObject().SetActive(!LobbyUnitInfo::IsShown());
    SetPopupCurrencyButton(UnitCurrencyButton.Get(), info, std::move(onSucceed));
    StartRoutine(ShowModelRenderer(), "preview");
}

engine::Routine PurchaseUnitPopup::ShowModelRenderer() {
    co_await engine::NextFrame();
    // Skin id 0 is passed, as the product here is the unit and not one of its skins.
    if (engine::GameObject* model = ShowUnitModel(UnitModelrenderer.Get(), unitId_, 0, modelRendererRobotAngleY)) unitModelObject_ = model;
}

// Closes the popup first and then opens the unit page, so an id of unknown type still closes it
// but opens nothing. The id is copied beforehand so that the page does not depend on the popup's
// state after closing.
void PurchaseUnitPopup::OnClickDetail() {
    const std::int32_t id = unitId_;
    Close();
    Utilities::Unit::UnitType type = Utilities::Unit::UnitType::None;
    if (!Utilities::Unit::TryGetUnitType(id, type) || type == Utilities::Unit::UnitType::None) {
        rk::Log::Error("[PurchaseUnitPopup.OnClickDetail] {} is not a unit id; no page opens", id);
        return;
    }
    LobbyUnitInfo::Open(id, type == Utilities::Unit::UnitType::Pilot ? LobbyUnitType::Pilot : LobbyUnitType::Robot);
}

// Stops the routines through the base class, then returns the model to the pool, and releases the
// renderer last.
void PurchaseUnitPopup::OnClose() {
    PurchasePopupBase::OnClose();
    if (unitModelObject_) InstancePool::ReleaseWithChildren(unitModelObject_.Get());
    unitModelObject_.Reset();
    if (ModelRenderer* renderer = UnitModelrenderer.Get()) renderer->Release();
}
