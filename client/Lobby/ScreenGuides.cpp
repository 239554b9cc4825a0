/*
 * Decides from the account's state which lobby hint to show, and builds the dimmed overlay and
 * pointer that the hints use. The fact functions read the session and tables afresh on each call
 * and answer false when data is missing. Each guide combines those facts, shows or hides its panel
 * and passes a pointer and a target to the shared base. The guides keep no progress of their own,
 * so a page has to refresh them after the account changes; the attendance guide does so itself
 * through an event.
 */
#include "client/Lobby/ScreenGuides.h"

#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/Strings.h"
#include "client/User/EventStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TrophyStructure.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

// ---- account facts -------------------------------------------------------------------------------

namespace {

using session_access::Session;

// Null covers a missing session, missing pilot data and a missing entry alike. An entry may still
// be at level 0, so finding one does not mean that the pilot is unlocked.
const PilotData* FirstPilotEntry() {
    SessionData* session = Session();
    return session != nullptr && session->Pilot ? session->Pilot->TryGet(Constants::FirstRakmoorId) : nullptr;
}

}  // namespace

bool ScreenGuideFacts::FirstPilotOwned() {
    SessionData* session = Session();
    return session != nullptr && session->Pilot && session->Pilot->Exists(Constants::FirstRakmoorId);
}

bool ScreenGuideFacts::FirstPilotHasEntry() { return FirstPilotEntry() != nullptr; }

// True between collecting the last piece and unlocking: with a cost of 50, a level-0 entry with 50
// points passes and one with 49 does not. A missing table or row counts as not collected.
bool ScreenGuideFacts::FirstPilotPiecesCollected() {
    const PilotData* entry = FirstPilotEntry();
    if (entry == nullptr || entry->Lv != 0) return false;
    const PilotTableRow* row = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(Constants::FirstRakmoorId) : nullptr;
    return row != nullptr && entry->Point >= row->AcquirePiecesPilot;
}

bool ScreenGuideFacts::FirstTrophyRewardWaiting() {
    SessionData* session = Session();
    if (session == nullptr || !session->Trophy) return false;
    // Both parts are needed. Once the reward step has moved past 0, other rewards still waiting no
    // longer count as the first.
    return session->Trophy->CountRemainingTrophyRewards(-1) > 0 && session->Trophy->PlayerTrophyRewardStep() == 0;
}

bool ScreenGuideFacts::VeryFirstAttendanceRewardAvailable() {
    SessionData* session = Session();
    return session != nullptr && session->Event && session->Event->IsVeryFirstAttendanceRewardAvailable();
}

// ---- ScreenGuideBase ---------------------------------------------------------------------------

void ScreenGuideBase::ShowPanel() {
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
}

// Accepts null, so guides can pass a reference that was not set without checking it.
void ScreenGuideBase::HidePointer(engine::RectTransform* pointer) {
    if (pointer != nullptr) pointer->GetGameObject().SetActive(false);
}

// ---- TrophyScreenGuide -------------------------------------------------------------------------

void TrophyScreenGuide::OnCloned(const engine::CloneMap& map) {
    ScreenGuideBase::OnCloned(map);
    // The copied references still name the template's objects. Without the remap a cloned guide
    // would move and hide the template's pointers instead of its own.
    RewardGuideTransform = map.Remap(RewardGuideTransform);
    HomeButtonTransform = map.Remap(HomeButtonTransform);
    HomeButtonGuideTransform = map.Remap(HomeButtonGuideTransform);
}

void TrophyScreenGuide::Refresh(engine::RectTransform* targetObject, const std::function<void()>& guideStartCallback,
                                const std::function<void()>& guideEndCallback) {
    // Both pointers are hidden before anything is decided, so a change from the reward hint to the
    // home hint cannot leave two on screen.
    HidePointer(RewardGuideTransform.Get());
    HidePointer(HomeButtonGuideTransform.Get());
    if (!ScreenGuideFacts::FirstTrophyRewardWaiting()) {
        // The first reward is behind the player: lead home once the first pilot can be unlocked.
        if (ScreenGuideFacts::FirstPilotOwned()) {
            if (guideEndCallback) guideEndCallback();
        } else if (ScreenGuideFacts::FirstPilotPiecesCollected()) {
            ShowPanel();
            ShowGuideStaticTarget(HomeButtonGuideTransform.Get(), HomeButtonTransform.Get(), true);
        }
        return;
    }
    // An entry for the first pilot suppresses the reward hint even while the reward is waiting.
    // The start callback runs just when the hint is really shown, before the panel appears.
    if (!ScreenGuideFacts::FirstPilotHasEntry()) {
        if (guideStartCallback) guideStartCallback();
        ShowPanel();
        ShowGuideDynamicTarget(RewardGuideTransform.Get(), targetObject, Offset, true);
    }
}

void TrophyScreenGuide::Hide() {
    HidePointer(RewardGuideTransform.Get());
    HidePointer(HomeButtonGuideTransform.Get());
    HideGuidePanel();
}

// ---- UnitListScreenGuide -----------------------------------------------------------------------

void UnitListScreenGuide::OnCloned(const engine::CloneMap& map) {
    ScreenGuideBase::OnCloned(map);
    GuideTransform = map.Remap(GuideTransform);
}

// Checks ownership but not pieces, so the caller must pick a target that deserves the hint. When
// the pilot is owned, the end callback runs before the panel closes; this is how the list gets its
// dragging back.
void UnitListScreenGuide::Refresh(engine::RectTransform* targetObject, const std::function<void()>& /*guideStartCallback*/,
                                  const std::function<void()>& guideEndCallback) {
    if (ScreenGuideFacts::FirstPilotOwned()) {
        if (guideEndCallback) guideEndCallback();
        HideGuidePanel();
        return;
    }
    ShowPanel();
    ShowGuideDynamicTarget(GuideTransform.Get(), targetObject, Offset, true);
}

void UnitListScreenGuide::Hide() {
    HidePointer(GuideTransform.Get());
    HideGuidePanel();
}

// ---- UnitInfoScreenGuide -----------------------------------------------------------------------

void UnitInfoScreenGuide::OnCloned(const engine::CloneMap& map) {
    ScreenGuideBase::OnCloned(map);
    GuideTransform = map.Remap(GuideTransform);
    TargetTransform = map.Remap(TargetTransform);
    SelectButtonTransform = map.Remap(SelectButtonTransform);
}

// Unlocking and selecting share one pointer, so the later call replaces the earlier hint. The
// pointer is switched on here because Hide turns it off and BuildGuidePointer creates it inactive.
void UnitInfoScreenGuide::ShowAt(engine::RectTransform* target) {
    ShowPanel();
    if (engine::RectTransform* pointer = GuideTransform.Get()) pointer->GetGameObject().SetActive(true);
    ShowGuideStaticTarget(GuideTransform.Get(), target, true);
}

void UnitInfoScreenGuide::ShowUnlockGuide() { ShowAt(TargetTransform.Get()); }
void UnitInfoScreenGuide::ShowSelectGuide() { ShowAt(SelectButtonTransform.Get()); }

void UnitInfoScreenGuide::Hide() {
    HidePointer(GuideTransform.Get());
    HideGuidePanel();
}

// ---- EventAttendancePageGuide ------------------------------------------------------------------

void EventAttendancePageGuide::OnCloned(const engine::CloneMap& map) {
    ScreenGuideBase::OnCloned(map);
    FirstRewardButtonTransform = map.Remap(FirstRewardButtonTransform);
    GuideTransform = map.Remap(GuideTransform);
}

void EventAttendancePageGuide::OnEnable() {
    // Drops an earlier link first, so enabling again cannot leave two subscriptions. When there is
    // no session the guide simply stays unlinked.
    rewardLink_.Unsubscribe();
    SessionData* session = Session();
    if (session == nullptr || !session->Event) return;
    // The callback holds a reference that is checked on each call instead of a bare this, so an
    // event arriving after the guide is gone does nothing.
    rewardLink_ = session->Event->OnEventRewardReceived.SubscribeLinked([self = engine::Ref<EventAttendancePageGuide>(this)] {
        if (EventAttendancePageGuide* guide = self.Get()) guide->Refresh();
    });
}

void EventAttendancePageGuide::OnDisable() { rewardLink_.Unsubscribe(); }

void EventAttendancePageGuide::Refresh() {
    // Both ends of the hint are required; if either is unset, the panel is left as it was.
    if (!FirstRewardButtonTransform || !GuideTransform) return;
    HidePointer(GuideTransform.Get());
    // After the first reward is received, the event leads back here, the fact turns false and the
    // panel closes.
    if (!ScreenGuideFacts::VeryFirstAttendanceRewardAvailable()) {
        HideGuidePanel();
        return;
    }
    ShowPanel();
    ShowGuideStaticTarget(GuideTransform.Get(), FirstRewardButtonTransform.Get(), true);
}

// ---- prefab pieces -------------------------------------------------------------------------------

namespace {

// Anchors at opposite corners with no extra size make the object follow its parent's size. A
// rectangle is created if the object has none yet.
void Stretch(engine::GameObject& go) {
    engine::RectTransform& rect = go.GetRectTransform() != nullptr ? *go.GetRectTransform() : go.MakeRect();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

}  // namespace

// Contents is a sibling of the blocker, not its child, so the dimming can be switched off while
// the contents stay. The returned pointers refer to objects that belong to the parent's hierarchy,
// so the caller must not delete them.
OutGameGuidePanel BuildOutGameGuidePanel(engine::GameObject& parent, const std::string& name) {
    using namespace engine::uibuild;
    engine::GameObject& root = parent.CreateChild(name);
    Stretch(root);
    auto& controller = root.AddComponent<OutGameGuideController>();
    engine::GameObject& blocker = root.CreateChild("Blocker");
    Stretch(blocker);
    Fill(blocker, engine::Color{0, 0, 0, 0.6f});
    blocker.AddComponent<engine::Mask>();
    engine::GameObject& hole = blocker.CreateChild("Unmask");
    hole.MakeRect();
    auto& unmask = hole.AddComponent<engine::Unmask>();
    // The filter and the controller refer to the same hole, so fitting it to a target moves the
    // visible gap and the area that lets taps through together.
    blocker.AddComponent<engine::UnmaskRaycastFilter>().targetUnmask = engine::Ref<engine::Unmask>(&unmask);
    blocker.SetActive(false);
    engine::GameObject& contents = root.CreateChild("Contents");
    Stretch(contents);
    controller.Unmask = engine::Ref<engine::Unmask>(&unmask);
    controller.Blocker = engine::Ref<engine::GameObject>(&blocker);
    controller.Contents = engine::Ref<engine::GameObject>(&contents);
    return {&root, &controller};
}

// The pointer starts hidden, and its text is looked up once here, so a later change of language
// does not reach it.
engine::RectTransform& BuildGuidePointer(engine::GameObject& parent, const std::string& name, const std::string& key,
                                         engine::Vector2 at, bool arrowDown) {
    using namespace engine::uibuild;
    engine::GameObject& pointer = Box(parent, name, at, {260, 56});
    // The graphic takes no raycasts, so the pointer does not catch taps meant for what lies
    // beneath it.
    Fill(pointer, engine::Color::FromBytes(255, 236, 120)).SetRaycastTarget(false);
    engine::Text& text = Label(pointer, "Text", {0, 0}, 17, {250, 50});
    text.SetText(Strings::Get(key));
    text.SetColor(engine::Color::FromBytes(40, 30, 0));
    // Half the box's height of 56 plus half the arrow's 16 is 28 + 8 = 36, which sets the arrow
    // flush against the lower or upper edge. Changing either height means changing this offset.
    engine::GameObject& arrow = Box(pointer, "Arrow", {0, arrowDown ? -36.0f : 36.0f}, {22, 16});
    Fill(arrow, engine::Color::FromBytes(255, 236, 120)).SetRaycastTarget(false);
    pointer.SetActive(false);
    return *pointer.GetRectTransform();
}
