/*
 * Shows one lobby unit, a pilot or a robot, and slides between three panels for it: info, story
 * and skins. The shared view data holds the unit's position in a sorted list. OnEnter and Page
 * lead to Setup, which turns that position or a requested id into a valid entry and passes it to
 * ScreenSetUp to fill the widgets. SwitchPanel builds one tween sequence per change and blocks
 * further changes until it completes. Leaving runs ExitSteps once, which stops the sequence,
 * closes the panels and hands the shown unit back to the list page.
 */
#include "client/Lobby/Screen/UnitSelect/UnitInfoScreen.h"

#include <algorithm>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/UnitSelect/UnitListScreen.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/tween/EngineTweens.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;

// Changes x only, so a panel keeps its vertical position when it is put at the start of a slide.
void SetX(engine::RectTransform* rect, float x) {
    if (rect == nullptr) return;
    engine::Vector2 p = rect->AnchoredPosition();
    p.x = x;
    rect->SetAnchoredPosition(p);
}
void ShowRect(engine::RectTransform* rect, bool on) {
    if (rect != nullptr) rect->GetGameObject().SetActive(on);
}
// The model view's camera faces the model from its front. The lobby models are flat stand-ins
// that show their face towards -z, so the camera stands on that side of the model (the placement
// mirrored through the model's plane) looking along +z, instead of behind it turned half round.
engine::Vector3 ModelCamera(engine::Vector3 placement) { return {placement.x, placement.y, -placement.z}; }
engine::Vector3 ModelCameraAngles() { return {0, 0, 0}; }

tween::Tween MoveX(engine::RectTransform* rect, float x, float time, bool defaultEase = false) {
    // A missing rect still yields a tween of the same length. Steps appended after it in a
    // sequence therefore start at the same moment as they would with the rect present.
    if (rect == nullptr) return tween::Manager::Global().DelayedCall(time, [] {});
    tween::Tween t = tween::DOAnchorPosX(*rect, x, time);
    // OutCubic is used unless the caller asks for the tween library's own default ease.
    if (!defaultEase) t.SetEase(tween::Ease::OutCubic);
    return t;
}
// Collects the skin ids of one unit in table order. The result is empty when the skin table is
// absent or has no row for the unit.
std::vector<std::int32_t> SkinsOf(std::int32_t unitId) {
    std::vector<std::int32_t> ids;
    if (const auto& skins = Tables::Skin())
        for (const SkinTableRow& s : skins->Rows())
            if (s.UnitId == unitId) ids.push_back(s.Id);
    return ids;
}

}  // namespace

// Turns a view data type mismatch into a logged null, so callers need only one null test before
// they use the data.
std::shared_ptr<UnitInfoScreen::Data> UnitInfoScreen::InfoData() {
    try {
        return GetViewData<Data>();
    } catch (const std::bad_cast&) {
        rk::Log::Error("[UnitInfoScreen] view data of another page");
        return nullptr;
    }
}

void UnitInfoScreen::OnCreate() {
    descPanel_ = engine::Ref<UnitDescPanel>(GetGameObject().GetComponentInChildren<UnitDescPanel>(true));
    // The resting positions are read here, before a slide has moved the panels. SwitchPanel uses
    // them as the end points when the skin panel or the story comes back in.
    if (engine::RectTransform* r = SkinRect()) skinPanelOrigin_ = r->AnchoredPosition();
    if (engine::RectTransform* r = StoryScroll()) storyScrollOrigin_ = r->AnchoredPosition();
}

void UnitInfoScreen::OnEnable() {
    // Half the story view's width: where the model stands while the story is shown.
    const engine::RectTransform* story = StoryScroll();
    const engine::RectTransform* self = GetGameObject().GetRectTransform();
    const float width = self != nullptr ? self->GetRect().width : 1280.0f;
    const float storyWidth = story != nullptr ? story->GetRect().width : 0.0f;
    // The screen width cancels out. With a width of 1280 and a story 700 wide, this is 640 - 290 =
    // 350, half of 700, so the 1280 fallback has no real influence on the result.
    renderImageRightMovePosX = width / 2 - (width - storyWidth) / 2;
}

engine::RectTransform* UnitInfoScreen::StoryScroll() const {
    const UnitStoryPanel* story = StoryPanel.Get();
    return story != nullptr ? story->ScrollRect.Get() : nullptr;
}
engine::RectTransform* UnitInfoScreen::SkinRect() const {
    const UnitSkinPanel* skin = SkinPanel.Get();
    return skin != nullptr ? skin->GetGameObject().GetRectTransform() : nullptr;
}
void UnitInfoScreen::ShowStoryScroll(bool on) { ShowRect(StoryScroll(), on); }
void UnitInfoScreen::ShowSkinPanel(bool on) {
    if (UnitSkinPanel* skin = SkinPanel.Get()) skin->GetGameObject().SetActive(on);
}

// Puts the page back on the info panel whatever was open before. The panels get their OnEnter
// before Setup, which then fills them with the unit's data.
void UnitInfoScreen::OnEnter() {
    ScreenBase::OnEnter();
    // Arms ExitSteps, which does nothing unless this flag is set.
    entered_ = true;
    sequence_.Kill();
    // The flag is normally cleared when a sequence completes. After a kill it has to be cleared by
    // hand, or SwitchPanel could go on refusing every change.
    isPanelChanging = false;
    activatedPanel = ActivatedPanel::UnitInfo;
    ShowStoryScroll(false);
    ShowSkinPanel(false);
    if (UnitStoryPanel* story = StoryPanel.Get()) story->HideMask();
    if (UnitSkinPanel* skin = SkinPanel.Get()) skin->OnEnter();
    if (UnitDescPanel* desc = DescPanel()) desc->OnEnter();
    Setup();
}

// The list is fetched anew on each call, so an index has meaning only against the list it is
// checked with. Null view data gives an empty list.
std::vector<SortedUnitIdList::Entry> UnitInfoScreen::UnitIdList() {
    const auto data = InfoData();
    if (!data) return {};
    return SortedUnitIdList::GetIncludingNFT(static_cast<std::int32_t>(data->unitType), data->sort, true);
}

std::int32_t UnitInfoScreen::CurrentUnitId() {
    const auto data = InfoData();
    const auto list = UnitIdList();
    // An index outside the list falls back to the id stored in the view data, and absent view data
    // gives -1.
    if (!data || data->index < 0 || data->index >= static_cast<std::int32_t>(list.size())) return data ? data->unitId : -1;
    return list[static_cast<std::size_t>(data->index)].first;
}

// Settles which entry is shown. A non-negative index takes precedence and unitId is overwritten
// from it; a negative index means that unitId, and nftKeyId if it matches, must be looked up. Each
// early return leaves the widgets as they were.
void UnitInfoScreen::Setup() {
    const auto data = InfoData();
    if (!data) return;
    const auto list = UnitIdList();
    if (data->index < 0) {
        if (data->unitId < 0) {
            rk::Log::Error("[UnitInfoScreen.Setup] Invalid View Data exception. 'index' or 'unitId' requires.");
            return;
        }
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == data->unitId && e.second == data->nftKeyId; });
        // The exact pair of id and key is tried first, then the id alone. For entries (3, ""), (7,
        // "k"), (7, "") a request for 7 with an empty key finds index 2, while 7 with the unlisted
        // key "x" settles for index 1.
        if (it == list.end()) it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == data->unitId; });
        if (it == list.end()) {
            if (list.empty()) {
                rk::Log::Error("[UnitInfoScreen.Setup] unit {} is not listed and the list is empty", data->unitId);
                return;
            }
            rk::Log::Warning("[UnitInfoScreen.Setup] unit {} ('{}') is not listed; showing the first entry", data->unitId, data->nftKeyId);
            it = list.begin();
        }
        data->index = static_cast<std::int32_t>(it - list.begin());
    } else if (data->index >= static_cast<std::int32_t>(list.size())) {
        if (list.empty()) {
            rk::Log::Error("[UnitInfoScreen.Setup] index {} of an empty list", data->index);
            return;
        }
        rk::Log::Warning("[UnitInfoScreen.Setup] index {} past the {} entries; showing the first", data->index, list.size());
        // An index can be past the end when the list is shorter than the one it was taken from.
        // Index 9 with 5 entries becomes 0.
        data->index = 0;
    }
    // Writes the chosen entry back, so that index, unitId and nftKeyId agree from here on, even
    // after one of the fallbacks above.
    data->unitId = list[static_cast<std::size_t>(data->index)].first;
    data->nftKeyId = list[static_cast<std::size_t>(data->index)].second;
    try {
        data->skinId = Utilities::Unit::GetUserUnitSkinID(data->unitId);
    } catch (const std::exception& e) {
        rk::Log::Warning("[UnitInfoScreen.Setup] {}", e.what());
        // A failed skin lookup does not stop the page from opening; the unit is shown with skin id
        // 0.
        data->skinId = 0;
    }
    // The branch depends on whether the pilot table has a row for the id, not on unitType. Units
    // without one are looked up as robots and have their feature text hidden.
    if (const PilotTableRow* pilot = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(data->unitId) : nullptr) {
        if (UnitNameText) UnitNameText->SetText(Strings::Get(pilot->Name));
        if (UnitFeatureText) {
            UnitFeatureText->GetGameObject().SetActive(true);
            UnitFeatureText->SetText(Strings::Get(pilot->Desc_Feature));
        }
    } else {
        const RobotTableRow* robot = Tables::Robot() ? (*Tables::Robot())[data->unitId] : nullptr;
        if (UnitNameText) UnitNameText->SetText(robot != nullptr ? Strings::Get(robot->Name) : std::string());
        if (UnitFeatureText) UnitFeatureText->GetGameObject().SetActive(false);
    }
    ScreenSetUp(data);
}

// Fills the widgets for the unit that Setup has settled. It relies on unitId, nftKeyId and skinId
// being final, and it respects the open panel, so paging while the story or skins are open does
// not jump back to the info panel.
void UnitInfoScreen::ScreenSetUp(const std::shared_ptr<Data>& data) {
    UnitDescPanel* desc = DescPanel();
    if (desc != nullptr) {
        // Set before SetUp runs, so the description panel already knows whether it is the one in
        // front.
        desc->isMainPanel = activatedPanel == ActivatedPanel::UnitInfo;
        desc->SetUp();
    }
    SessionData* session = Session();
    // Owning the unit as a pilot or as a robot is enough. Without a session nothing counts as
    // owned, and the model is drawn at half brightness.
    const bool owned = session != nullptr && ((session->Pilot && session->Pilot->Exists(data->unitId)) ||
                                              (session->Robot && session->Robot->Exists(data->unitId)));
    ModelRenderer* renderer = desc != nullptr ? desc->UnitModelRenderer.Get() : nullptr;
    if (renderer != nullptr) renderer->SetColor(owned ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1});
    if (UnitSkinPanel* skin = SkinPanel.Get()) skin->SetUnitSkinPanel(data->unitId);
    auto iconOf = [](const std::string& name) -> std::shared_ptr<engine::Sprite> {
        // Gives a null sprite when there is no atlas manager, so the icon is cleared instead of
        // keeping the previous unit's picture.
        return AtlasManager::Exists() ? AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, name) : nullptr;
    };
    const bool robot = data->unitType == LobbyUnitType::Robot;
    const bool pilot = data->unitType == LobbyUnitType::Pilot;
    if (robot) {
        // ModelCamera flips the sign of z, so the 18 given here puts the camera at z = -18.
        if (renderer != nullptr) renderer->SetCameraValues(30, ModelCamera({0, 1.25f, 18}), ModelCameraAngles());
        const RobotTableRow* row = Tables::Robot() ? (*Tables::Robot())[data->unitId] : nullptr;
        if (desc != nullptr && desc->UnitIcon) desc->UnitIcon->SetSprite(row != nullptr ? iconOf(std::string(row->Icon)) : nullptr);
        if (desc != nullptr && desc->StoryButton) desc->StoryButton->GetGameObject().SetActive(false);
        if (pilotBackgroundNormal) pilotBackgroundNormal->SetActive(false);
        if (pilotBackgroundSuper) pilotBackgroundSuper->SetActive(false);
        if (robotBackground) robotBackground->SetActive(true);
    } else if (pilot) {
        if (renderer != nullptr) renderer->SetCameraValues(30, ModelCamera({0, 1.3f, 19}), ModelCameraAngles());
        const PilotTableRow* row = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(data->unitId) : nullptr;
        if (desc != nullptr && desc->UnitIcon) desc->UnitIcon->SetSprite(row != nullptr ? iconOf(std::string(row->Icon)) : nullptr);
        if (desc != nullptr && desc->StoryButton) desc->StoryButton->GetGameObject().SetActive(true);
        if (robotBackground) robotBackground->SetActive(false);
        // A non-empty key selects the super background and the tinted floor. The else values
        // matter too: they undo the tints when paging from such a pilot to an ordinary one.
        const bool super = !data->nftKeyId.empty();
        if (pilotBackgroundNormal) pilotBackgroundNormal->SetActive(!super);
        if (pilotBackgroundSuper) pilotBackgroundSuper->SetActive(super);
        if (FloorBack) FloorBack->SetColor(super ? floorBackColor : engine::Color::White());
        if (FloorFront) FloorFront->SetColor(super ? floorFrontColor : engine::Color::White());
        if (BgDown) BgDown->SetColor(super ? bgDownColorSuper : bgDownColorNormal);
        if (UnitStoryPanel* story = StoryPanel.Get()) story->SetUnitStoryPopup(data->unitId, data->skinId);
    }
    // Sets the background alphas at once, without a fade, to match the open panel. SwitchPanel
    // reaches the same end values through tweens.
    if (activatedPanel == ActivatedPanel::UnitInfo) {
        if (desc != nullptr) {
            ShowRect(desc->LeftDesc.Get(), true);
            ShowRect(desc->RightDesc.Get(), true);
            if (desc->BottomGroup) desc->BottomGroup->SetActive(true);
        }
        if (BackgroundObjects) BackgroundObjects->SetAlpha(1);
        if (FireBackground) FireBackground->SetAlpha(0);
    } else {
        if (BackgroundObjects) BackgroundObjects->SetAlpha(0);
        if (FireBackground) FireBackground->SetAlpha(1);
    }
    const auto skins = SkinsOf(data->unitId);
    // Anything that is not a pilot is counted under the robot skin notices.
    const NewNoticeType kind = pilot ? NewNoticeType::PilotSkin : NewNoticeType::RobotSkin;
    if (activatedPanel == ActivatedPanel::Skin) {
        // Having the skin panel open counts as having seen this unit's skins, so their notices are
        // removed. On the other panels the badge only reflects whether notices remain.
        Prefs::RemoveNewNotice(kind, std::span<const std::int32_t>(skins));
        if (desc != nullptr && desc->SkinNoticeNew) desc->SkinNoticeNew->SetActive(false);
    } else if (desc != nullptr && desc->SkinNoticeNew) {
        desc->SkinNoticeNew->SetActive(Prefs::HasNewNotice(kind, std::span<const std::int32_t>(skins)));
    }
}

// Steps to the neighbouring entry and wraps at both ends. A negative direction goes back; zero or
// a positive one goes forward.
void UnitInfoScreen::Page(std::int32_t direction) {
    const auto data = InfoData();
    if (!data) return;
    const auto list = UnitIdList();
    const auto n = static_cast<std::int32_t>(list.size());
    if (n == 0) return;
    const std::int32_t index = std::clamp(data->index, 0, n - 1);
    // Adding n before the modulo keeps the result from going negative. With 5 entries, going back
    // from 0 gives (0 + 5 - 1) % 5 = 4, and going forward from 4 gives 5 % 5 = 0.
    data->index = direction < 0 ? (index + n - 1) % n : (index + 1) % n;
    data->nftKeyId = list[static_cast<std::size_t>(data->index)].second;
    Setup();
}

// Brings the skin panel's selection back in line with the skin id in the view data by selecting
// the matching button. If no button has that id, the selection stays as it is.
void UnitInfoScreen::CheckSkinChanged() {
    const auto data = InfoData();
    UnitSkinPanel* skin = SkinPanel.Get();
    if (!data || skin == nullptr || data->skinId == skin->SelectedSkinId()) return;
    for (const auto& b : skin->ItemButtonList())
        if (b && b->data.Id == data->skinId && skin->RadioButtonGroup && b->Toggle) {
            skin->RadioButtonGroup->Select(b->Toggle.Get());
            return;
        }
}

// These fades are not part of sequence_, so killing the sequence does not stop them.
void UnitInfoScreen::FadeInBackground(float fadeTime) {
    if (BackgroundObjects) tween::DOFade(*BackgroundObjects, 1, fadeTime);
    if (FireBackground) tween::DOFade(*FireBackground, 0, fadeTime);
}
void UnitInfoScreen::FadeOutBackground(float fadeTime) {
    if (BackgroundObjects) tween::DOFade(*BackgroundObjects, 0, fadeTime);
    if (FireBackground) tween::DOFade(*FireBackground, 1, fadeTime);
}

void UnitInfoScreen::OnClickUnitInfoButton() { SwitchPanel(ActivatedPanel::UnitInfo); }
void UnitInfoScreen::OnClickStoryButton() { SwitchPanel(ActivatedPanel::Story); }
void UnitInfoScreen::OnClickSkinButton() { SwitchPanel(ActivatedPanel::Skin); }

// Moves between two panels. The target decides what comes in and the previous panel decides what
// has to go out, so each pair has its own steps. Requests made during a running change, or for the
// panel already open, are dropped.
void UnitInfoScreen::SwitchPanel(ActivatedPanel to) {
    if (isPanelChanging || activatedPanel == to) return;
    UnitDescPanel* desc = DescPanel();
    isPanelChanging = true;
    if (desc != nullptr) desc->ChangeTogglesInteractable(false);
    const ActivatedPanel from = activatedPanel;
    // Set before the slide starts, so a Setup that runs during the animation already treats the
    // target as the open panel.
    activatedPanel = to;
    engine::RectTransform* left = desc != nullptr ? desc->LeftDesc.Get() : nullptr;
    engine::RectTransform* right = desc != nullptr ? desc->RightDesc.Get() : nullptr;
    engine::RectTransform* model = desc != nullptr ? desc->RenderImageRect() : nullptr;
    engine::RectTransform* story = StoryScroll();
    engine::RectTransform* skin = SkinRect();
    UnitStoryPanel* storyPanel = StoryPanel.Get();
    UnitSkinPanel* skinPanel = SkinPanel.Get();
    auto bottom = [desc](bool on) {
        if (desc != nullptr && desc->BottomGroup) desc->BottomGroup->SetActive(on);
    };
    const float t = panelMoveTime;
    tween::Sequence seq = tween::Manager::Global().NewSequence();
    // Inserted at time 0, the fades run alongside the first slide and do not lengthen the
    // sequence. These lambdas capture locals by reference, so they may only be called within this
    // function.
    auto fadeIn = [&] {
        if (BackgroundObjects) seq.Insert(0, tween::DOFade(*BackgroundObjects, 1, t / 2));
        if (FireBackground) seq.Insert(0, tween::DOFade(*FireBackground, 0, t / 2));
    };
    auto fadeOut = [&] {
        if (BackgroundObjects) seq.Insert(0, tween::DOFade(*BackgroundObjects, 0, t / 2));
        if (FireBackground) seq.Insert(0, tween::DOFade(*FireBackground, 1, t / 2));
    };
    std::function<void()> done;
    // The callbacks run after this function has returned, when objects may have been destroyed.
    // They hold Refs and test Get() instead of keeping the raw pointers above.
    const engine::Ref<UnitInfoScreen> self(this);
    const engine::Ref<UnitSkinPanel> skinRef(skinPanel);
    const engine::Ref<UnitStoryPanel> storyRef(storyPanel);
    const engine::Ref<engine::RectTransform> leftRef(left), rightRef(right), storyRectRef(story);
    if (to == ActivatedPanel::UnitInfo) {
        CheckSkinChanged();
        // The side panels were deactivated at the end of the slide that took them out, so they
        // must be active again before they move back.
        ShowRect(left, true);
        ShowRect(right, true);
        bottom(true);
        ShowStoryScroll(false);
        if (from == ActivatedPanel::Skin) {
            ShowSkinPanel(true);
            // The skin panel leaves first and the rest follows. If panelMoveTime were 0.4, this
            // slide would take 0.2 and the return of the side panels 0.4, 0.6 in total.
            seq.Append(MoveX(skin, unitSkinPanelMovePosX, t / 2));
            seq.AppendCallback([skinRef] {
                if (UnitSkinPanel* s = skinRef.Get()) s->GetGameObject().SetActive(false);
            });
            seq.Append(MoveX(left, desc->LeftPanelOriginPosition().x, t));
            seq.Join(MoveX(right, desc->RightPanelOriginPosition().x, t));
            seq.Join(MoveX(model, desc->RenderImagePanelOriginPosition().x, t));
            fadeIn();
            done = [skinRef] {
                if (UnitSkinPanel* s = skinRef.Get()) s->ResetSkinButtonNotice();
            };
        } else {
            // Coming from the story, nothing has to slide out first: the story is already hidden,
            // and all three parts return together.
            if (storyPanel != nullptr) storyPanel->HideMask();
            ShowSkinPanel(false);
            seq.Append(MoveX(left, desc != nullptr ? desc->LeftPanelOriginPosition().x : 0, t));
            seq.Join(MoveX(right, desc != nullptr ? desc->RightPanelOriginPosition().x : 0, t));
            seq.Join(MoveX(model, desc != nullptr ? desc->RenderImagePanelOriginPosition().x : 0, t));
            fadeIn();
        }
    } else if (to == ActivatedPanel::Story) {
        CheckSkinChanged();
        if (storyPanel != nullptr) storyPanel->ShowMask();
        if (from == ActivatedPanel::Skin) {
            // The story starts from its off position and slides in while the skin panel slides
            // out. The background is not faded, because it was already faded out when the info
            // panel was left.
            SetX(story, unitStoryScrollMovePosX);
            ShowStoryScroll(true);
            ShowSkinPanel(true);
            seq.Append(MoveX(model, renderImageRightMovePosX, t));
            seq.Join(MoveX(story, storyScrollOrigin_.x, t));
            seq.Join(MoveX(skin, unitSkinPanelMovePosX, t));
            done = [skinRef] {
                if (UnitSkinPanel* s = skinRef.Get()) {
                    s->ResetSkinButtonNotice();
                    s->GetGameObject().SetActive(false);
                }
            };
        } else {
            // From the info panel the story does not slide. It waits hidden at its resting
            // position and appears only when the side panels have gone.
            if (story != nullptr) story->SetAnchoredPosition(storyScrollOrigin_);
            ShowStoryScroll(false);
            ShowSkinPanel(false);
            bottom(false);
            seq.Append(MoveX(left, leftPanelMovePosX, t, true));
            seq.Join(MoveX(right, rightPanelMovePosX, t, true));
            seq.Join(MoveX(model, renderImageRightMovePosX, t, true));
            fadeOut();
            done = [storyRectRef, leftRef, rightRef] {
                ShowRect(storyRectRef.Get(), true);
                ShowRect(leftRef.Get(), false);
                ShowRect(rightRef.Get(), false);
            };
        }
    } else {
        // The skin panel is activated and put at its off position first, so that it is seen
        // sliding in from there.
        ShowSkinPanel(true);
        if (desc != nullptr) desc->ResetNewSkinNotice();
        SetX(skin, unitSkinPanelMovePosX);
        if (from == ActivatedPanel::UnitInfo) {
            ShowStoryScroll(false);
            bottom(false);
            seq.Append(MoveX(left, leftPanelMovePosX, t));
            seq.Join(MoveX(right, rightPanelMovePosX, t));
            seq.Join(MoveX(model, renderImageLeftMovePosX, t));
            fadeOut();
            // Runs between the two slides: the side panels are switched off once they are out, and
            // only then does the skin panel come in.
            seq.AppendCallback([leftRef, rightRef] {
                ShowRect(leftRef.Get(), false);
                ShowRect(rightRef.Get(), false);
            });
            seq.Append(MoveX(skin, skinPanelOrigin_.x, t / 2));
        } else {
            SetX(story, storyScrollOrigin_.x);
            ShowStoryScroll(true);
            const float storyWidth = story != nullptr ? story->GetRect().width : 0.0f;
            seq.Append(MoveX(skin, skinPanelOrigin_.x, t));
            seq.Join(MoveX(model, renderImageLeftMovePosX, t));
            // The target depends on the story's width so that wider stories go further left: a
            // width of 700 gives -800. It is deactivated on completion.
            seq.Join(MoveX(story, -100 - storyWidth, t));
            done = [storyRectRef, storyRef] {
                ShowRect(storyRectRef.Get(), false);
                if (UnitStoryPanel* s = storyRef.Get()) s->HideMask();
            };
        }
    }
    // Ends the change: the block is lifted and the toggles work again before the steps specific to
    // this pair of panels run. Those were copied into the callback, since the local variable is
    // gone by then.
    seq.OnComplete([self, done] {
        UnitInfoScreen* s = self.Get();
        if (s == nullptr) return;
        s->isPanelChanging = false;
        if (UnitDescPanel* d = s->DescPanel()) d->ChangeTogglesInteractable(true);
        if (done) done();
    });
    seq.SetTarget(static_cast<const engine::Object*>(this), [self] { return !self.IsGone(); });
    // Kept so that OnEnter and ExitSteps can stop a change that is still running.
    sequence_ = seq;
}

// Reached from both OnExit and OnDisable, in either order. The flag is cleared before anything
// else, so the second call returns at once, even if a panel's OnExit threw during the first.
void UnitInfoScreen::ExitSteps() {
    if (!entered_) return;
    entered_ = false;
    sequence_.Kill();
    isPanelChanging = false;
    if (UnitSkinPanel* skin = SkinPanel.Get()) skin->OnExit();
    if (UnitDescPanel* desc = DescPanel()) desc->OnExit();
    if (UnitStoryPanel* story = StoryPanel.Get()) story->OnExit();
    // Cast directly instead of through InfoData, so view data of another type simply gives null
    // here without an error in the log.
    const auto data = std::dynamic_pointer_cast<Data>(ViewData());
    if (UIController::Instance() == nullptr || !data) return;
    auto* previous = static_cast<UIController::History*>(UIController::PreviousPage());
    // Only a history entry whose type is exactly UnitListScreen is touched; any other previous
    // page is left alone.
    if (previous == nullptr || previous->screenType != typeid(UnitListScreen) || !previous->data) return;
    if (auto list = std::dynamic_pointer_cast<UnitListScreenData>(previous->data)) {
        // Stores the unit last shown, which may differ from the one the page was opened with after
        // paging. The key goes with it, because entries can share a unit id.
        list->selectedId = data->unitId;
        list->selectedNftId = data->nftKeyId;
    }
}

void UnitInfoScreen::OnExit() {
    ScreenBase::OnExit();
    ExitSteps();
}

void UnitInfoScreen::OnDisable() {
    // Also while the scene is torn down, when the pool the panels return their objects to may
    // already be gone.
    try {
        ExitSteps();
    } catch (const std::exception& e) {
        rk::Log::Info("[UnitInfoScreen.OnDisable] {}", e.what());
    }
}

// Points the copied references at the clone's own objects. A new widget reference on this class
// needs a line here too, or the clone would keep using the source's object.
void UnitInfoScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    UnitNameText = map.Remap(UnitNameText);
    UnitFeatureText = map.Remap(UnitFeatureText);
    BackgroundObjects = map.Remap(BackgroundObjects);
    FireBackground = map.Remap(FireBackground);
    pilotBackgroundNormal = map.Remap(pilotBackgroundNormal);
    pilotBackgroundSuper = map.Remap(pilotBackgroundSuper);
    robotBackground = map.Remap(robotBackground);
    FloorBack = map.Remap(FloorBack);
    FloorFront = map.Remap(FloorFront);
    BgDown = map.Remap(BgDown);
    SkinPanel = map.Remap(SkinPanel);
    StoryPanel = map.Remap(StoryPanel);
    // Dropped, not remapped, so that the clone does not hold on to the source's panel; OnCreate
    // finds the panel among the object's own children.
    descPanel_.Reset();
}
