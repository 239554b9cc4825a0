/*
 * Looks a reward up in its table, lays out its icon, frame and texts in their starting state, then
 * plays a timed coroutine that brings them in. SetData is the entry: it stops an earlier reveal,
 * resets the picture, fetches the still hidden model for a skin or kill marker, and starts Reveal
 * last. Reveal and Complete both finish with IsSkippable false and IsAnimationEnded true, after
 * which a press closes the popup. They share rewardType_ and the model refs, which ReleaseModels
 * gives up on close and before the next reward.
 */
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Collections.h"

#include "client/Lobby/LobbyModelView.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/UI/UIColorPalette.h"
#include "platform/base/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UIEffects.h"
#include "platform/tween/EngineTweens.h"
#include "tables/CosmeticsTables.h"
#include "tables/GrowthTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using Atlas = AtlasManager::eAtlasTypes;

// Null without an AtlasManager; the reward is then still shown, just without its icon.
std::shared_ptr<engine::Sprite> FromAtlas(Atlas atlas, std::string_view name) {
    return AtlasManager::Instance() ? AtlasManager::Instance()->GetSpriteFromAtlasType(atlas, std::string(name)) : nullptr;
}

// Gives null for an absent table as well as for an absent row, so callers need a single check. The
// return type comes from the table's own index operator, which has to yield a pointer.
template <typename TablePtr>
auto RowOf(const TablePtr& table, std::int32_t id) -> decltype((*table)[id]) {
    return table ? (*table)[id] : nullptr;
}

engine::Color GradeColor(std::int32_t grade) {
    const UIColorPalette* palette = UIColorPalette::instance();
    return palette ? palette->GetGradeColor(grade) : engine::Color::White();
}

}  // namespace

// Grade 0 is given for the kinds whose case reads no grade, and makes SetData hide the frame.
// NameKey is a string key still to be looked up, not display text. A found row gives a result even
// if its icon is null, so nullopt means an unhandled kind or a missing row.
std::optional<ItemClaimingPopup_Collections::RewardInformation> ItemClaimingPopup_Collections::GetRewardInformation(::RewardType type,
                                                                                                                   std::int32_t id) {
    switch (type) {
        case RewardType::Frame:
            if (const auto* row = RowOf(Tables::Frame(), id))
                return RewardInformation{row->Grade, std::string(row->Name.view()), FromAtlas(Atlas::UI_UnitFrame, row->Thumbnail.view())};
            break;
        case RewardType::Emoticon:
            if (const auto* row = RowOf(Tables::Emoticon(), id))
                return RewardInformation{row->Grade, std::string(row->Name.view()), FromAtlas(Atlas::UI_Emoticon, row->Stop_Frame.view())};
            break;
        case RewardType::Skin:
            if (const auto* row = RowOf(Tables::Skin(), id))
                return RewardInformation{row->Grade, std::string(row->Name.view()), FromAtlas(Atlas::UI_UnitSkin, row->Thumbnail.view())};
            break;
        case RewardType::ProfileIcon:
            if (const auto* row = RowOf(Tables::ProfileIcon(), id))
                return RewardInformation{0, std::string(row->Name.view()), FromAtlas(Atlas::UI_Profile, row->ProfileIcon_Resource.view())};
            break;
        case RewardType::KillMarker:
            if (const auto* row = RowOf(Tables::KillMarker(), id))
                return RewardInformation{row->Grade, std::string(row->Name.view()), FromAtlas(Atlas::UI_Profile, row->Thumbnail.view())};
            break;
        case RewardType::RandPowerStone:
            // The power stone's picture is a resource under "Sprites/", not an atlas entry like
            // the other kinds here.
            if (const auto* row = RowOf(Tables::PowerStone(), id))
                return RewardInformation{0, std::string(row->Name.view()),
                                         InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + std::string(row->Thumbnail.view()))};
            break;
        case RewardType::Badge:
            if (const auto* row = RowOf(Tables::Badge(), id))
                return RewardInformation{0, std::string(row->Name.view()), FromAtlas(Atlas::UI_UnitFrame, row->Thumbnail.view())};
            break;
        default:
            break;
    }
    // A case whose row is missing breaks out to here and ends like an unhandled kind.
    return std::nullopt;
}

std::string ItemClaimingPopup_Collections::GetCollectionItemTypeName(::RewardType type) {
    switch (type) {
        case RewardType::Frame: return Strings::Get("TypeName_32");
        case RewardType::Emoticon: return Strings::Get("TypeName_51");
        case RewardType::Skin: return Strings::Get("TypeName_31");
        case RewardType::ProfileIcon: return Strings::Get("TypeName_41");
        case RewardType::KillMarker: return Strings::Get("TypeName_34");
        case RewardType::Badge: return Strings::Get("TypeName_35");
        default: return "Unknown Name";
    }
}

// The skin's UnitId may belong to either unit table, so both are tried in turn; an id found in
// both would give the pilot's name.
std::string ItemClaimingPopup_Collections::GetUnitName(std::int32_t skinId) {
    const SkinTableRow* skin = RowOf(Tables::Skin(), skinId);
    if (skin == nullptr) return {};
    if (const PilotTableRow* pilot = RowOf(Tables::Pilot(), skin->UnitId)) return Strings::Get(pilot->Name.view());
    if (const RobotTableRow* robot = RowOf(Tables::Robot(), skin->UnitId)) return Strings::Get(robot->Name.view());
    return {};
}

// Refs copied from the prefab would still point at the prefab's objects, and Remap turns them into
// the clone's own. A new scene ref has to be added here too. The loops group refs of one type,
// because a braced list of pointers needs a single element type.
void ItemClaimingPopup_Collections::OnCloned(const engine::CloneMap& map) {
    ItemClaimingPopup::OnCloned(map);
    for (auto* ref : {&WhiteOut, &ItemHolder, &ItemGroup, &TwinkleParticle}) *ref = map.Remap(*ref);
    for (auto* ref : {&ItemIcon, &ItemIconFrame, &ItemIconWhite}) *ref = map.Remap(*ref);
    ModelRenderer_Skin = map.Remap(ModelRenderer_Skin);
    ModelRenderer_KillMarer = map.Remap(ModelRenderer_KillMarer);
    for (auto* ref : {&TypeNameText, &SubNameText, &NameText}) *ref = map.Remap(*ref);
}

void ItemClaimingPopup_Collections::OnOpen() {
    HideExchanged();
    ItemClaimingPopup::OnOpen();
}

// Runs on close and before a new reward is laid out. Both refs are reset, so a second call does
// not hand the kill marker to its pool again.
void ItemClaimingPopup_Collections::ReleaseModels() {
    // The skin model goes with its renderer's root; the kill marker goes back to its pool first.
    if (killmarkerModelObject_) InstancePool::Release(killmarkerModelObject_.Get());
    killmarkerModelObject_.Reset();
    skinModelObject_.Reset();
    for (ModelRenderer* renderer : {ModelRenderer_Skin.Get(), ModelRenderer_KillMarer.Get()})
        if (renderer) renderer->Release();
}

void ItemClaimingPopup_Collections::OnClose() {
    PopupBase::OnClose();
    ReleaseModels();
}

UIShiny* ItemClaimingPopup_Collections::ShineOf(engine::Image* image) const {
    return image ? image->GetGameObject().GetComponent<UIShiny>() : nullptr;
}

// The order matters. The old routine is stopped first so that it cannot go on switching parts
// while they are reset, the lookup comes before the icon and texts change, and the new reveal
// starts once everything is in place.
void ItemClaimingPopup_Collections::SetData(::RewardType rewardType, std::int32_t masterId, bool useWhiteout) {
    StopAllRoutines();
    HideExchanged();
    const std::optional<RewardInformation> info = GetRewardInformation(rewardType, masterId);
    if (!info) {
        rk::Log::Error("[ItemClaimingPopup_Collections.SetData] reward type {} id {} has nothing to show; closed",
                       static_cast<int>(rewardType), masterId);
        Close();
        return;
    }
    ReleaseModels();
    rewardType_ = rewardType;
    if (ItemIcon) ItemIcon->SetSprite(info->Icon);
    if (NameText) NameText->SetText(Strings::Get(info->NameKey));
    if (TypeNameText) TypeNameText->SetText(GetCollectionItemTypeName(rewardType));
    if (engine::Image* frame = ItemIconFrame.Get()) {
        // Grade 0 hides the frame; grade 3, say, shows it in GradeColor(3).
        frame->GetGameObject().SetActive(info->Grade >= 1);
        if (info->Grade >= 1) frame->SetColor(GradeColor(info->Grade));
    }
    // Other kinds get an empty string, which clears a unit name left by an earlier skin.
    if (SubNameText) SubNameText->SetText(rewardType == RewardType::Skin ? GetUnitName(masterId) : std::string());

    if (WhiteOut) WhiteOut->SetActive(false);
    IsSkippable = false;
    IsAnimationEnded = false;
    // An earlier skin or kill marker leaves the holder at x -400, so it is brought back to the
    // centre.
    if (ItemHolder) ItemHolder->GetTransform().SetLocalPosition({0, 0, 0});
    if (ItemGroup) {
        ItemGroup->SetActive(false);
        // Reveal shrinks the group from 1.25 to 1 as it lands.
        ItemGroup->GetTransform().SetLocalScale({1.25f, 1.25f, 1.25f});
    }
    if (ItemIconWhite) ItemIconWhite->SetColor(engine::Color::White());
    if (TwinkleParticle) TwinkleParticle->SetActive(false);
    for (engine::Image* image : {ItemIcon.Get(), ItemIconFrame.Get()})
        if (UIShiny* shine = ShineOf(image)) shine->Stop();
    for (engine::Text* text : {TypeNameText.Get(), SubNameText.Get(), NameText.Get()}) ClaimingReveal::ResetText(text);
    // Both renderers stay hidden until Reveal or Complete switches on the one that fits
    // rewardType_.
    for (ModelRenderer* renderer : {ModelRenderer_Skin.Get(), ModelRenderer_KillMarer.Get()})
        if (renderer) renderer->GetGameObject().SetActive(false);

    // The model is fetched before the reveal starts, so it is ready when its step comes. If no
    // path or model is found, the ref stays empty and the reveal keeps the same timing, since
    // WithModel looks at the kind alone.
    if (rewardType == RewardType::Skin && ModelRenderer_Skin) {
        ModelRenderer_Skin->Initialize(false);
        const SkinTableRow* skin = RowOf(Tables::Skin(), masterId);
        const std::optional<std::string> path = skin ? Paths::UnitOutgame(skin->UnitId, masterId) : std::nullopt;
        if (path)
            if (engine::GameObject* model = LobbyModelView::FetchModel(*ModelRenderer_Skin, *path, false)) {
                model->GetTransform().SetLocalEulerAngles({0, 10, 0});
                skinModelObject_ = model;
            }
    } else if (rewardType == RewardType::KillMarker && ModelRenderer_KillMarer) {
        ModelRenderer_KillMarer->Initialize(true);
        const KillMarkerTableRow* row = RowOf(Tables::KillMarker(), masterId);
        const std::optional<std::string> path = Paths::KillMarker(masterId);
        if (path)
            if (engine::GameObject* model = LobbyModelView::FetchModel(*ModelRenderer_KillMarer, *path, true)) {
                model->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
                // Hidden by itself as well as through its renderer, so Reveal and Complete have to
                // switch on both.
                model->SetActive(false);
                LobbyModelView::ApplyPilotPicture(*model, LobbyModelView::Unlit::EveryMesh);
                killmarkerModelObject_ = model;
            }
        killmarkerSoundPath_ = row ? std::string(row->Sound.view()) : std::string();
        // Covers a missing row as well as a row without a sound.
        if (killmarkerSoundPath_.empty()) killmarkerSoundPath_ = std::string(LobbyModelView::DefaultKillMarkerSound);
    }
    StartRoutine(Reveal(useWhiteout), "reveal");
}

// Nominal times without the flash: the group lands at 0, its white cover starts to fade at 0.1,
// the texts start at 0.25, 0.30 and 0.35 seconds, and the shine starts at 0.45, where a kind
// without a model ends. With a model, the holder slides at 1.45, the model appears at 1.65 and
// both kinds end at 2.35. The flash adds 0.15 to each of these.
engine::Routine ItemClaimingPopup_Collections::Reveal(bool useWhiteout) {
    if (useWhiteout) {
        if (WhiteOut) WhiteOut->SetActive(true);
        co_await engine::WaitForSeconds(WhiteOutSeconds);
    }
    // Set after the flash, so a press during the flash does not skip the reveal.
    IsSkippable = true;
    if (ItemGroup) {
        ItemGroup->SetActive(true);
        tween::DOScale(ItemGroup->GetTransform(), 1.0f, 0.2f);
    }
    ClaimingReveal::PlaySfx(ClaimingReveal::GetItemSfx);
    co_await engine::WaitForSeconds(0.1);
    if (ItemIconWhite) tween::DOFade(*ItemIconWhite, 0, 0.25f);
    co_await engine::WaitForSeconds(0.15);
    ClaimingReveal::SlideIn(TypeNameText.Get(), 0.2f);
    co_await engine::WaitForSeconds(0.05);
    ClaimingReveal::SlideIn(SubNameText.Get(), 0.2f);
    co_await engine::WaitForSeconds(0.05);
    ClaimingReveal::SlideIn(NameText.Get(), 0.1f);
    // Showing the notice clears its pending flag, so a later Complete does not show it a second
    // time.
    ShowExchanged();
    co_await engine::WaitForSeconds(0.1);
    if (ItemGroup) ItemGroup->SetActive(true);
    for (engine::Image* image : {ItemIcon.Get(), ItemIconFrame.Get()})
        if (UIShiny* shine = ShineOf(image)) shine->Play();
    if (TwinkleParticle) TwinkleParticle->SetActive(true);
    if (WithModel()) {
        co_await engine::WaitForSeconds(1.0);
        // The slide takes 0.3 seconds but the wait after it is 0.2, so the model appears while the
        // icon is still moving.
        if (ItemHolder)
            if (auto* rt = ItemHolder->GetComponent<engine::RectTransform>()) tween::DOAnchorPosX(*rt, ModelSlideX, 0.3f);
        co_await engine::WaitForSeconds(0.2);
        if (rewardType_ == RewardType::KillMarker) {
            if (ModelRenderer_KillMarer) ModelRenderer_KillMarer->GetGameObject().SetActive(true);
            if (killmarkerModelObject_) killmarkerModelObject_->SetActive(true);
            if (!killmarkerSoundPath_.empty()) ClaimingReveal::PlaySfx("Audios/" + killmarkerSoundPath_ + ".ogg");
            auto* effect = ModelRenderer_KillMarer ? ModelRenderer_KillMarer->GetGameObject().GetComponent<engine::UIEffect>() : nullptr;
            // The marker appears at full effect colour; after 0.2 seconds the helper takes the
            // factor down to 0 over 0.5 seconds, which the last wait covers.
            if (effect) effect->SetColorFactor(1);
            co_await engine::WaitForSeconds(0.2);
            if (ModelRenderer_KillMarer)
                if (auto* helper = ModelRenderer_KillMarer->GetGameObject().GetComponent<UIEffect_AddModeHelper>()) helper->Play(0, 0.5f);
            co_await engine::WaitForSeconds(0.5);
        } else {
            if (ModelRenderer_Skin) ModelRenderer_Skin->GetGameObject().SetActive(true);
            if (skinModelObject_) LobbyModelView::PlaySignature(*skinModelObject_);
            co_await engine::WaitForSeconds(0.7);
        }
    }
    IsSkippable = false;
    IsAnimationEnded = true;
}

// The base call comes first: it stops Reveal and finishes the running tweens, so neither can
// overwrite the values set below. A step that Reveal had not reached has no tween to finish, which
// is why positions and visibility are set outright. The skin's signature and the kill marker's
// sound belong to Reveal and are not played from here.
void ItemClaimingPopup_Collections::Complete() {
    ItemClaimingPopup::Complete();
    if (WhiteOut) WhiteOut->SetActive(false);
    if (ItemGroup) ItemGroup->SetActive(true);
    for (engine::Text* text : {NameText.Get(), SubNameText.Get(), TypeNameText.Get()}) ClaimingReveal::Final(text);
    if (WithModel()) {
        if (ItemHolder)
            if (auto* rt = ItemHolder->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({ModelSlideX, 0});
        if (rewardType_ == RewardType::KillMarker) {
            if (ModelRenderer_KillMarer) {
                ModelRenderer_KillMarer->GetGameObject().SetActive(true);
                // Reveal may have been stopped between setting the factor to 1 and starting the
                // fade, so the factor is set to 0 by hand, after the helper is stopped.
                if (auto* helper = ModelRenderer_KillMarer->GetGameObject().GetComponent<UIEffect_AddModeHelper>()) helper->Stop();
                if (auto* effect = ModelRenderer_KillMarer->GetGameObject().GetComponent<engine::UIEffect>()) effect->SetColorFactor(0);
            }
            if (killmarkerModelObject_) killmarkerModelObject_->SetActive(true);
        } else if (ModelRenderer_Skin) {
            ModelRenderer_Skin->GetGameObject().SetActive(true);
        }
    } else if (ItemHolder) {
        ItemHolder->GetTransform().SetLocalPosition({0, 0, 0});
    }
    IsSkippable = false;
    IsAnimationEnded = true;
}
