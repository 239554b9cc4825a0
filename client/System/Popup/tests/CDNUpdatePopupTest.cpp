/*
 * Drives the update popup through open, network change, close and reopening from the pool, with a
 * simulated device and hand-stepped time. The two indicator objects are the visible outcome:
 * exactly one is active in each network state checked here.
 */
#include <gtest/gtest.h>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Popup/CDNUpdatePopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "platform/engine/Device.h"

namespace {

using Net = engine::NetworkReachability;

class CDNUpdatePopupTest : public clienttest::CoreFixture {
protected:
    CDNUpdatePopupTest() {
        // The comma expression registers the prefabs once per process, however many fixtures are
        // built.
        static const bool registered = (RegisterPopup(), RegisterSound(), RegisterCDNUpdatePopup(), true);
        (void)registered;
    }
    bool Lan(CDNUpdatePopup& p) const { return p.ConnectWifi->ActiveSelf() && !p.NotConnectWifi->ActiveSelf(); }
    bool Mobile(CDNUpdatePopup& p) const { return !p.ConnectWifi->ActiveSelf() && p.NotConnectWifi->ActiveSelf(); }
};

TEST_F(CDNUpdatePopupTest, TheIndicatorFollowsTheNetworkWhileOpenAndStopsWithTheClose) {
    eng.GetDevice().SetReachability(Net::ReachableViaCarrierDataNetwork);
    auto* popup = PopupManager::Instance()->ShowPopup<CDNUpdatePopup>();
    ASSERT_NE(popup, nullptr);
    popup->SetData(52428800);
    // 52428800 bytes are 50 x 1048576, so the text expected is "50.0MB".
    EXPECT_EQ(popup->PatchSizeText->GetText(), Strings::SizeFromBytes(52428800));
    EXPECT_TRUE(Mobile(*popup));
    eng.GetDevice().SetReachability(Net::ReachableViaLocalAreaNetwork);
    eng.Step(0.05);
    EXPECT_TRUE(Mobile(*popup));  // not yet: every 0.1 s
    eng.Step(0.05);
    // The two 0.05 steps only just reach 0.1 s; the extra millisecond puts the time clearly past
    // the interval.
    eng.Step(0.001);
    EXPECT_TRUE(Lan(*popup));

    popup->ConfirmButton->onClick.Invoke();
    ASSERT_TRUE(popup->Result().has_value());
    EXPECT_EQ(*popup->Result(), PopupBase::ResultType::Discard);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    // Thirty more frames without a network would switch the indicator to mobile if the routine
    // were still running.
    eng.GetDevice().SetReachability(Net::NotReachable);
    Frames(30);
    EXPECT_TRUE(Lan(*popup));  // the routine ended with the close

    // The pooled copy opens again with a running indicator.
    auto* again = PopupManager::Instance()->ShowPopup<CDNUpdatePopup>();
    EXPECT_EQ(again, popup);
    again->SetData(1);
    // The network is still unreachable, and that counts as mobile. No step has run since opening,
    // so the indicator is set at once.
    EXPECT_TRUE(Mobile(*again));
    again->Close(PopupBase::ResultType::Confirm);
    EXPECT_EQ(*again->Result(), PopupBase::ResultType::Confirm);
}

}  // namespace
