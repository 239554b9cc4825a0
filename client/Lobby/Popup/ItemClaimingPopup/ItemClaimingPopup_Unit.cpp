/*
 * Reveals a new pilot or robot in two scenes. SetData has Initialize load the model and fill the
 * texts, then starts Phase_2_Process, which shows a black silhouette between moving doors while a
 * second routine blinks the screen, and then moves the same model into the lit Phase_3 scene.
 * modelObject_ links the scenes: it is fetched into the first renderer and handed to the second.
 * OnOpen lowers the music and OnClose restores it unless another unit popup is active.
 */
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Unit.h"

#include "client/Lobby/LobbyModelView.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/GameSettings.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "platform/base/Log.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/EngineTweens.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// Leaves the mixer alone while the music setting is off, so closing the popup doesn't raise the
// level to the default for a player who turned music off.
void SetMusic(float level) {
    if (!GameSettings::BGMEnabled()) return;
    SoundManager* sound = SoundManager::Exists() ? SoundManager::Instance() : nullptr;
    if (sound != nullptr && sound->MusicMixer) sound->MusicMixer->SetFloat("BGMVolume", level);
}

}  // namespace

void ItemClaimingPopup_Unit::OnCloned(const engine::CloneMap& map) {
    ItemClaimingPopup::OnCloned(map);
    for (auto* ref : {&Phase_2, &Moon, &LeftDoor, &RightDoor, &BlackBlink, &Phase_3, &WhiteOut}) *ref = map.Remap(*ref);
    for (auto& door : RobotDoors) door = map.Remap(door);
    Phase_2_ModelRenderer = map.Remap(Phase_2_ModelRenderer);
    Phase_3_ModelRenderer = map.Remap(Phase_3_ModelRenderer);
    EnglishName = map.Remap(EnglishName);
    NameText = map.Remap(NameText);
}

void ItemClaimingPopup_Unit::OnOpen() {
    HideExchanged();
    SetMusic(LoweredMusic);
    ItemClaimingPopup::OnOpen();
}

// Both renderers are released, because the model may be under either one, depending on how far the
// reveal got.
void ItemClaimingPopup_Unit::OnClose() {
    for (ModelRenderer* renderer : {Phase_2_ModelRenderer.Get(), Phase_3_ModelRenderer.Get()})
        if (renderer) renderer->Release();
    modelObject_.Reset();
    // The next reward's popup opened before this one's close: a unit after a unit keeps the music low.
    bool nextIsUnit = false;
    // This popup can itself still be in the active list, hence the test against `this`; otherwise
    // it could find itself and leave the music low.
    if (PopupManager::Exists())
        for (const auto& entry : PopupManager::Instance()->ActivePopups())
            if (auto* other = dynamic_cast<ItemClaimingPopup_Unit*>(entry.Popup.Get()); other && other != this) nextIsUnit = true;
    if (!nextIsUnit) SetMusic(Constants::BGM_DefaultVolume);
    PopupBase::OnClose();
}

// The blink speeds up in three steps: phases of five frames, then three from 0.75 s, then one from
// 1.5 s. At a frameRate of 60 these last about 0.083, 0.05 and 0.017 s.
float ItemClaimingPopup_Unit::BlinkInterval(float t, float frameRate) {
    if (t < 0.75f) return 5 / frameRate;
    if (t < 1.5f) return 3 / frameRate;
    return 1 / frameRate;
}

// Prepares the popup for one unit and returns false if the id has no row, which makes SetData
// close it instead of starting the reveal.
bool ItemClaimingPopup_Unit::Initialize(std::int32_t unitId) {
    for (auto* go : {&Phase_2, &Phase_3, &WhiteOut})
        if (*go) (*go)->SetActive(false);
    IsSkippable = false;
    IsAnimationEnded = false;
    isPilot_ = Utilities::Unit::IsPilot(unitId);
    const auto& pilots = Tables::Pilot();
    const auto& robots = Tables::Robot();
    const PilotTableRow* pilot = isPilot_ && pilots ? (*pilots)[unitId] : nullptr;
    const RobotTableRow* robot = !isPilot_ && robots ? (*robots)[unitId] : nullptr;
    // Past this test the row that matches isPilot_ is non-null, and the code below relies on that
    // when it reads `pilot` or `robot` without checking.
    if (pilot == nullptr && robot == nullptr) {
        rk::Log::Error("[ItemClaimingPopup_Unit.SetData] unit {} is neither a pilot nor a robot; nothing to reveal", unitId);
        return false;
    }
    for (ModelRenderer* renderer : {Phase_2_ModelRenderer.Get(), Phase_3_ModelRenderer.Get()})
        if (renderer) renderer->Initialize(true);
    const std::optional<std::string> path =
        isPilot_ ? Paths::PilotOutgame(unitId, pilot->DefaultSkinId) : Paths::RobotOutgame(unitId, robot->DefaultSkinId);
    // Cleared first, so a missing path or a failed fetch leaves no model from an earlier unit.
    // Phase_2_Process copes with an empty reference.
    modelObject_.Reset();
    if (path && Phase_2_ModelRenderer)
        if (engine::GameObject* model = LobbyModelView::FetchModel(*Phase_2_ModelRenderer, *path, false)) modelObject_ = model;
    // Robots get an empty line here; their name appears in NameText alone.
    if (EnglishName) EnglishName->SetText(std::string(isPilot_ ? pilot->EnglishName.view() : std::string_view()));
    if (NameText) NameText->SetText(Strings::Get(isPilot_ ? pilot->Name.view() : robot->Name.view()));
    if (Moon)
        if (auto* image = Moon->GetComponent<engine::Image>()) image->SetSprite(isPilot_ ? MoonPilot : MoonRobot);
    for (auto& door : RobotDoors)
        if (door) door->SetActive(!isPilot_);
    return true;
}

void ItemClaimingPopup_Unit::SetData(std::int32_t unitId) {
    StopAllRoutines();
    if (!Initialize(unitId)) {
        Close();
        return;
    }
    StartRoutine(Phase_2_Process(), "reveal");
}

// Prefers the canvas, then the popup's own rectangle, and falls back to 1280 if neither has one.
float ItemClaimingPopup_Unit::CanvasWidth() const {
    if (auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>(true))
        if (auto* rt = canvas->GetGameObject().GetComponent<engine::RectTransform>()) return rt->GetRect().width;
    if (auto* rt = GetGameObject().GetComponent<engine::RectTransform>()) return rt->GetRect().width;
    return 1280;
}

// The silhouette scene lasts LeadSeconds + SilhouetteSeconds. Then the scenes swap, the model
// moves over after FlashSeconds, and LitSeconds later the animation counts as ended.
engine::Routine ItemClaimingPopup_Unit::Phase_2_Process() {
    if (Phase_2) Phase_2->SetActive(true);
    ClaimingReveal::PlaySfx(DropContainerSfx);
    if (engine::GameObject* model = modelObject_.Get()) {
        engine::Transform& t = model->GetTransform();
        if (isPilot_) {
            t.SetLocalScale({1, 1, 1});
            t.SetLocalPosition({0.1f, 0, 0});
            t.SetLocalEulerAngles({0, 0, 0});
        } else {
            t.SetLocalScale({1.1f, 1.1f, 1.1f});
            t.SetLocalPosition({0, 0.375f, 0});
            t.SetLocalEulerAngles({0, 10, 0});
        }
    }
    // Black with full alpha turns the rendered model into a silhouette.
    if (Phase_2_ModelRenderer) Phase_2_ModelRenderer->SetColor({0, 0, 0, 1});
    // The doors mirror each other around the centre. On a canvas 1280 wide, LeftDoor goes from 640
    // - DoorInset to -50 and RightDoor from the negative of that start to 50.
    const float start = CanvasWidth() / 2 - DoorInset;
    for (auto [door, from, to] : {std::tuple{LeftDoor.Get(), start, -50.0f}, std::tuple{RightDoor.Get(), -start, 50.0f}}) {
        if (door == nullptr) continue;
        if (auto* rt = door->GetComponent<engine::RectTransform>()) {
            rt->SetAnchoredPosition({from, 0});
            // InQuint starts slowly and rushes at the end. The doors set off before the lead wait,
            // so they arrive LeadSeconds before the scenes swap.
            tween::DOAnchorPosX(*rt, to, SilhouetteSeconds).SetEase(tween::Ease::InQuint);
        }
    }
    co_await engine::WaitForSeconds(LeadSeconds);
    // Runs beside this routine and isn't awaited; the wait below covers the same SilhouetteSeconds
    // that the blinking is timed for.
    StartRoutine(Phase_2_BlackBlinkProcess(), "blink");
    co_await engine::WaitForSeconds(SilhouetteSeconds);
    if (Phase_2) Phase_2->SetActive(false);
    if (Phase_3) Phase_3->SetActive(true);
    if (WhiteOut) WhiteOut->SetActive(true);
    co_await engine::WaitForSeconds(FlashSeconds);
    if (engine::Text* name = EnglishName.Get()) {
        engine::Transform& t = name->GetGameObject().GetTransform();
        t.SetLocalScale({1, 1, 1});
        // This slow shrink takes 5 s and isn't awaited, so its length doesn't affect when the
        // animation counts as ended.
        tween::DOScale(t, 0.85f, 5.0f);
        name->SetColor(isPilot_ ? pilotNameColor : robotNameColor);
    }
    if (engine::GameObject* model = modelObject_.Get()) {
        if (ModelRenderer* lit = Phase_3_ModelRenderer.Get(); lit && lit->ModelTransform()) {
            // The model is moved rather than loaded again, and takes the layer of its new
            // renderer. This comes before the Phase_2 renderer is released, so the model is no
            // longer under it by then.
            model->SetParent(&lit->ModelTransform()->GetGameObject(), false);
            model->SetLayerRecursively(lit->Layer());
        }
        if (Phase_2_ModelRenderer) Phase_2_ModelRenderer->Release();
        engine::Transform& t = model->GetTransform();
        // The silhouette pose differed between pilots and robots, so scale, position and angle are
        // all set again for the lit scene.
        t.SetLocalScale({1, 1, 1});
        t.SetLocalPosition({0, isPilot_ ? -0.35f : -0.2f, 0});
        t.SetLocalEulerAngles({0, 15, 0});
        LobbyModelView::PlaySignature(*model);
    } else if (Phase_2_ModelRenderer) {
        Phase_2_ModelRenderer->Release();
    }
    if (ShowExchanged() && NameText) NameText->SetText("");
    co_await engine::WaitForSeconds(LitSeconds);
    IsSkippable = false;
    IsAnimationEnded = true;
}

engine::Routine ItemClaimingPopup_Unit::Phase_2_BlackBlinkProcess() {
    float t = 0;
    while (t < SilhouetteSeconds) {
        const float i = BlinkInterval(t, frame);
        // Time is counted by the planned waits, one dark and one clear phase per pass. At a
        // frameRate of 60, five slow passes of about 0.167 s bring t to about 0.83, where the
        // three-frame phases begin. The last pass may run a little beyond SilhouetteSeconds,
        // because t is tested before each pass.
        t += 2 * i;
        if (BlackBlink) BlackBlink->SetActive(true);
        co_await engine::WaitForSeconds(i);
        if (BlackBlink) BlackBlink->SetActive(false);
        co_await engine::WaitForSeconds(i);
    }
}
