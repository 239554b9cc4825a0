/*
 * Exercises the popup manager, its blockers, toasts and the back key against a real engine that
 * moves only when a test steps it. Popups are closed through buttons, taps, keys or events, and
 * the tests then read the popup's result, the manager's active list and the handler stack. Closed
 * popups go back to a pool, so a pointer kept from an earlier popup may later denote a newly
 * opened one; several checks allow for that.
 */
#include <gtest/gtest.h>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Popup/SelectableSound.h"
#include "client/System/Popup/SystemNoticePopup.h"
#include "platform/engine/Device.h"
#include "protocol/records/MatchRecords.h"

namespace {

class PopupTest : public clienttest::CoreFixture {
protected:
    PopupTest() {
        static const bool registered = (RegisterPopup(), RegisterSound(), true);
        (void)registered;
        // The handler stack is reached through static functions rather than the fixture, so it is
        // emptied before and after each test to keep one test's entries from answering another's
        // back key.
        BackButtonOverrideHandler::ClearStack();
        eng.GetDevice().SetScreen(800, 600, 160);
        manager = PopupManager::Instance();
    }
    ~PopupTest() override { BackButtonOverrideHandler::ClearStack(); }
    void Frame(double dt = 0.05) { eng.Step(dt); }
    // Down and up each get a frame of their own, so the press is seen and then released, and the
    // next call counts as a new press.
    void PressBack() {
        eng.GetInput().KeyDown(engine::KeyCode::Escape);
        Frame();
        eng.GetInput().KeyUp(engine::KeyCode::Escape);
        Frame();
    }
    PopupManager* manager = nullptr;
};

TEST_F(PopupTest, PopupsStackAboveTheirOwnBlockersAndStackingFalseClosesEverything) {
    ASSERT_NE(manager, nullptr);
    CommonPopup* first = manager->ShowCommonPopup("Title", "Caption");
    CommonPopup* second = manager->ShowCommonPopupTwoButton("T2", "");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    ASSERT_EQ(manager->ActivePopupCount(), 2u);
    const auto& stack = manager->ActivePopups();
    EXPECT_EQ(stack[0].Popup.Get(), first);
    EXPECT_EQ(first->Blocker(), stack[0].Blocker.Get());
    ASSERT_NE(first->Blocker(), nullptr);
    EXPECT_EQ(first->Blocker()->Image->GetColor(), PopupBlocker::DimmedColor);
    // Drawing order: blocker 1, popup 1, blocker 2, popup 2.
    const int b1 = first->Blocker()->GetGameObject().GetSiblingIndex();
    EXPECT_EQ(first->GetGameObject().GetSiblingIndex(), b1 + 1);
    EXPECT_EQ(second->Blocker()->GetGameObject().GetSiblingIndex(), b1 + 2);
    EXPECT_EQ(second->GetGameObject().GetSiblingIndex(), b1 + 3);
    EXPECT_FALSE(second->CaptionText->GetGameObject().ActiveSelf());  // an empty caption hides the label
    EXPECT_FALSE(second->OneConfirmButton->GetGameObject().ActiveSelf());

    manager->ShowToast("hello");
    EXPECT_EQ(manager->ActivePopupCount(), 3u);
    CommonPopup* alone = manager->ShowCommonPopup("Alone", {}, {}, {}, true, /*stacking*/ false);
    ASSERT_EQ(manager->ActivePopupCount(), 1u);
    EXPECT_EQ(manager->ActivePopups()[0].Popup.Get(), alone);
    EXPECT_EQ(manager->ToastPopup(), nullptr);
    // The first popup may have been closed, destroyed, or taken from the pool again as the new
    // one, which clears its result; each of these is accepted.
    ASSERT_TRUE(first->Result().has_value() || !first->IsAlive() || first == alone);
}

TEST_F(PopupTest, ConfirmClosesFirstAndAPooledPopupReopensClean) {
    int calls = 0;
    // A start value that no real count here gives, so the check for 0 also proves that the
    // callback ran and stored something.
    std::size_t countInCallback = 99;
    CommonPopup* popup = manager->ShowCommonPopup("Title", "Caption", "Yes", [&] {
        ++calls;
        countInCallback = manager->ActivePopupCount();
    });
    popup->OneConfirmButton->onClick.Invoke();
    EXPECT_EQ(calls, 1);
    // The popup has already left the active list when its callback runs, so a callback sees the
    // manager without it.
    EXPECT_EQ(countInCallback, 0u);
    ASSERT_TRUE(popup->Result().has_value());
    EXPECT_EQ(*popup->Result(), PopupBase::ResultType::Discard);

    // The pool hands the same object out again: no result, a fresh open, one listener.
    CommonPopup* again = manager->ShowCommonPopup("Again");
    EXPECT_EQ(again, popup);
    EXPECT_FALSE(again->Result().has_value());
    again->OneConfirmButton->onClick.Invoke();
    // The count staying at 1 shows that reopening dropped the captured lambda, which refers to
    // locals of this test.
    EXPECT_EQ(calls, 1);  // the old callback is gone
    EXPECT_EQ(again->OneConfirmButton->onClick.Count(), 1u);
}

TEST_F(PopupTest, ToastsReplaceEachOtherAndFadeWithinTheirDuration) {
    SystemNoticePopup* first = manager->ShowToast("one");
    Frame();
    SystemNoticePopup* second = manager->ShowToast("two", 0.3f);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager->ActivePopupCount(), 1u);
    // The second toast may be the first one's object reused, in which case the old result is gone
    // and only the identity can be checked.
    EXPECT_TRUE(first == second || first->Result().has_value());
    float peak = 0;
    int frames = 0;
    // Alpha is read before each step, so the state at opening is sampled too. The limit of 20
    // frames ends the loop if the toast does not close.
    while (manager->ActivePopupCount() > 0 && frames < 20) {
        peak = std::max(peak, second->AlphaGroup->Alpha());
        Frame(0.05);
        ++frames;
    }
    // In a 0.3 s toast the two 0.2 s ramps overlap. At e = 0.15 fade-in gives 0.15 / 0.2 = 0.75
    // and fade-out (0.3 - 0.15) / 0.2 = 0.75, and their product is 0.5625; at 0.1 and 0.2 it is
    // only 0.5.
    EXPECT_NEAR(peak, 0.5625f, 1e-4f);
    EXPECT_EQ(frames, 7);  // e = 0.35 is the first past 0.3
    EXPECT_EQ(manager->ToastPopup(), nullptr);

    // CloseLast closes a toast on top of a dialog, not the dialog.
    CommonPopup* dialog = manager->ShowCommonPopup("Dialog");
    manager->ShowToast("over");
    manager->CloseLast();
    ASSERT_EQ(manager->ActivePopupCount(), 1u);
    EXPECT_EQ(manager->ActivePopups()[0].Popup.Get(), dialog);
}

TEST_F(PopupTest, TheBackKeyPressesOnlyTheTopHandler) {
    engine::GameObject& screen = engine::GameObject::Create("Screen");
    auto& screenButton = screen.AddComponent<engine::Button>();
    screen.AddComponent<BackButtonOverrideHandler>();
    int screenPresses = 0;
    screenButton.onClick.Subscribe([&] { ++screenPresses; });
    CommonPopup* popup = manager->ShowCommonPopup("Quit?");
    // The screen's handler lies below the popup's, so the first press goes to the popup and the
    // second, after its entry is gone, to the screen.
    EXPECT_EQ(BackButtonOverrideHandler::StackSize(), 2u);
    PressBack();
    EXPECT_TRUE(popup->Result().has_value());  // the close button closed it
    EXPECT_EQ(screenPresses, 0);
    EXPECT_EQ(BackButtonOverrideHandler::StackSize(), 1u);
    PressBack();
    EXPECT_EQ(screenPresses, 1);

    // A tap on a blocker presses its popup's handler; without one the tap does nothing.
    CommonPopup* tapped = manager->ShowCommonPopup("Tap");
    auto click = std::make_shared<engine::AudioClip>();
    click->name = "click";
    click->length = 0.1;
    // The component takes the close button on the same object as its selectable when it is
    // created. The clip is set afterwards, as it is read only when the sound plays.
    tapped->CloseButton->GetGameObject().AddComponent<SelectableSound>().Clip = click;
    engine::PointerEventData e;
    // Drops the sounds played so far, so that the count below covers this one tap.
    eng.Audio().ClearPlayed();
    tapped->Blocker()->OnPointerClick(e);
    EXPECT_TRUE(tapped->Result().has_value());
    ASSERT_EQ(eng.Audio().PlayedSounds().size(), 1u);  // the button's click sound
    EXPECT_EQ(eng.Audio().PlayedSounds()[0].clip, "click");
    CommonPopup* noClose = manager->ShowCommonPopup("No close");
    noClose->CloseButton->GetGameObject().GetComponent<BackButtonOverrideHandler>()->SetEnabled(false);
    noClose->Blocker()->OnPointerClick(e);
    EXPECT_FALSE(noClose->Result().has_value());
    // Switched on again because the pool may hand this popup out for the next dialog, which needs
    // a working handler.
    noClose->CloseButton->GetGameObject().GetComponent<BackButtonOverrideHandler>()->SetEnabled(true);
    manager->CloseAll();

    // Out of order: the screen's handler is disabled while a popup's is on top; the popup's entry
    // is popped, the screen's stays on top and neither acts.
    CommonPopup* over = manager->ShowCommonPopup("Over");
    screen.GetComponent<BackButtonOverrideHandler>()->SetEnabled(false);
    // By now only the screen's disabled entry is left on the stack, so the key finds nothing to
    // press and the open popup stays.
    PressBack();
    EXPECT_FALSE(over->Result().has_value());
    EXPECT_EQ(screenPresses, 1);
    // A destroyed handler left on top is never touched.
    eng.DestroyImmediate(&screen);
    PressBack();
    EXPECT_FALSE(over->Result().has_value());
}

TEST_F(PopupTest, CloseAllEndsWhenAClosedPopupOpensAnother) {
    CommonPopup* a = manager->ShowCommonPopup("A", {}, {}, {}, true, true);
    int reopened = 0;
    a->OnClosed = [&] {
        ++reopened;
        manager->ShowToast("again");
    };
    manager->ShowCommonPopup("B");
    // Closing A runs its callback, which opens a toast while the manager is still closing. Had the
    // toast been closed as well, the count below would be 0.
    manager->CloseAll();
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(manager->ActivePopupCount(), 1u);  // the toast opened while closing stays
    // The callback is cleared with the close, so a later user of the pooled object does not run
    // it.
    EXPECT_FALSE(a->OnClosed);
}

TEST_F(PopupTest, MatchmakingSuccessClosesDialogsButNotToasts) {
    CommonPopup* dialog = manager->ShowCommonPopup("closes");
    manager->ShowToast("toast", 5);
    MatchManagerEvents::OnMatchmakingSuccess.Invoke(CompletedMatchInfo{});
    EXPECT_TRUE(dialog->Result().has_value());
    EXPECT_EQ(manager->ActivePopupCount(), 1u);
    // A closed popup no longer listens.
    dialog->CleanupResult();
    MatchManagerEvents::OnMatchmakingSuccess.Invoke(CompletedMatchInfo{});
    EXPECT_FALSE(dialog->Result().has_value());
}

}  // namespace
