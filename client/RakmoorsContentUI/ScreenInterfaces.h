#pragma once
// What the content UI asks of screens built elsewhere: the lobby's currency bar (its count-up
// refresh), the shop's goods tab and the battle pass's current step. The screens register
// themselves while they are shown; with none registered the calls do nothing.
#include <cstdint>
#include <functional>

class HeadUpDisplay {
public:
    virtual ~HeadUpDisplay() = default;
    // Counts the shown balances up to the account's, after `delay` seconds over `duration`.
    virtual void RefreshText(float delay, float duration) = 0;
    // Shows only the given linked-account currency (an awakening core) among the linked ones.
    virtual void EnableDesignatedMintingTicket(std::int32_t dunmothCurrencyType) { (void)dunmothCurrencyType; }
    // The currency bar shown now, or null.
    static HeadUpDisplay*& Current() {
        static HeadUpDisplay* current = nullptr;
        return current;
    }
};

class ShopScreenGoods {
public:
    virtual ~ShopScreenGoods() = default;
    // Switches the shown shop to its goods tab (ShopScreen::GoToGoods).
    virtual void GoToGoods() = 0;
    // Opens the shop as a new page on its goods category (installed by the shop).
    static std::function<void()>& OpenOnGoods() {
        static std::function<void()> open;
        return open;
    }
};

// The current season's pass: the step reached, the number of pass rewards and when the
// progression expires (UTC ticks).
struct SeasonPassProgress {
    std::int32_t currentStep = 0;
    std::int32_t passRewardCount = 0;
    std::int64_t expiryUtcTicks = 0;
};
class SeasonPassSource {
public:
    virtual ~SeasonPassSource() = default;
    virtual SeasonPassProgress Current() const = 0;
    static SeasonPassSource*& Installed() {
        static SeasonPassSource* source = nullptr;
        return source;
    }
};
