/*
 * Turns session data, table rows and localised strings into tooltip text. The recharge timer
 * rebuilds its label on each update through a static function that gets all its inputs as
 * arguments, while the season summary is written on enable and the bubble one frame after its
 * start. Labels are engine references tested before use, so an unassigned one is skipped. The shop
 * shortcut and the season summary reach other screens through the interfaces those screens
 * register, and both cope with nothing being registered.
 */
#include "client/RakmoorsContentUI/Tooltips.h"

#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsContentUI/ScreenInterfaces.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "tables/RewardTables.h"
#include "tables/Tables.h"

namespace {
// Each cast keeps the low byte after the shift, so 0xC71E14 gives 199, 30 and 20.
engine::Color Hex(std::uint32_t rgb) {
    return engine::Color::FromBytes(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                    static_cast<std::uint8_t>(rgb));
}
}  // namespace

// ---- TooltipBattleToken ------------------------------------------------------------------------

TooltipBattleToken::Label TooltipBattleToken::Compute(bool isMaximum, std::int64_t lastRechargedTicks,
                                                       std::int32_t chargePeriodSeconds, std::int64_t nowTicks,
                                                       const Texts& texts, engine::Color red, engine::Color blue) {
    // Tested first, so a full token shows no countdown even when its period is valid.
    if (isMaximum) return {texts.fullyCharged, blue};
    if (chargePeriodSeconds <= 0) return {texts.untilNextCharge, red};
    constexpr std::int64_t tps = 10'000'000;
    // Widened before multiplying: 300 seconds are already 3,000,000,000 ticks, too many for 32
    // bits.
    const std::int64_t period = static_cast<std::int64_t>(chargePeriodSeconds) * tps;
    std::int64_t next = lastRechargedTicks + period;
    // Jumps over all missed periods at once. With a 600 s period, the last charge at 0 and now at
    // 1500 s, next starts at 600 and gains (900 / 600 + 1) = 2 periods, giving 1800 s. When now
    // falls exactly on a boundary, next moves on to the following one, so the wait is above zero.
    if (next <= nowTicks) next += ((nowTicks - next) / period + 1) * period;
    const std::int64_t seconds = (next - nowTicks) / tps;
    const std::int64_t h = (seconds / 3600) % 24, m = (seconds / 60) % 60, s = seconds % 60;
    std::string time;
    // The two largest useful units are shown: 3700 s gives 1 h 1 m, 125 s gives 2 m 5 s, and 45 s
    // gives seconds alone. The minute test is reached with h at 0.
    if (h >= 1)
        time = Strings::FormatText("TextDuration2", texts.moreThanOneH, {h, m});
    else if (m < 1)
        time = Strings::FormatText("TextDuration4", texts.lessThanOneM, {s});
    else
        time = Strings::FormatText("TextDuration3", texts.lessThanOneH, {m, s});
    return {texts.untilNextCharge + " " + time, red};
}

void TooltipBattleToken::OnStart() {
    // Looked up once here, so the per-frame update does no string lookups. The strings are matched
    // to the members of Texts by position, so reordering that struct reassigns them silently.
    texts_ = {Strings::Get("BattleChip_UI_Max"), Strings::Get("BattleChip_UI_FullCharge"), Strings::Get("TextDuration2"),
              Strings::Get("TextDuration3"), Strings::Get("TextDuration4")};
    // Overwrites whatever colours were set on the component before it started.
    redColor = Hex(0xC71E14);
    blueColor = Hex(0x1B53CB);
}

void TooltipBattleToken::OnUpdate() {
    engine::Text* label = RemainingTimeText.Get();
    SessionData* session = SessionData::Instance();
    // Until the session has both currency and time, the label keeps its present text.
    if (!label || !session || !session->Currency || !session->Time) return;
    CurrencyInfo& entry = session->Currency->GetEntry(CurrencyType::BattleToken);
    const bool full = session->Currency->IsMaximum(CurrencyType::BattleToken);
    const auto& table = Tables::DefCurrency();
    // A missing table or row leaves the period at 0, and Compute then gives the text without a
    // time.
    const DefCurrencyTableRow* row = table ? (*table)[CurrencyType::BattleToken] : nullptr;
    const std::int32_t period = row ? row->ChargePeriod : 0;
    // The flag limits this to one log entry per component; without it the error would repeat every
    // frame.
    if (!full && period <= 0 && !loggedPeriod_) {
        loggedPeriod_ = true;
        rk::Log::Error("{}the battle token's ChargePeriod is {}: no next charge time",
                       rk::Log::Prefix("TooltipBattleToken", "Update"), period);
    }
    const Label l = Compute(full, entry.LastRechargedDate.UtcTicks(), period, session->Time->UtcNowTicks(), texts_, redColor,
                            blueColor);
    label->SetText(l.text);
    label->SetColor(l.color);
}

// ---- TooltipBubble -----------------------------------------------------------------------------

void TooltipBubble::OnCreate() {
    uiGroup_ = GetGameObject().GetComponent<TooltipBubbleUIGroup>();
    // A virtual call, made after the group is looked up so that an override can already use
    // Group().
    SetTooltip();
}

void TooltipBubble::SetTooltip() {
    TooltipBubbleUIGroup* g = uiGroup_.Get();
    if (!g) return;
    for (engine::GameObject* o : {g->TitleImage.Get(), g->Season.Get(), g->ExtraInfo.Get()})
        if (o) o->SetActive(false);
}

void TooltipBubble::OnStart() { StartRoutine(FillTexts(), "fill"); }

engine::Routine TooltipBubble::FillTexts() {
    // Title and Content are read after this wait, so values assigned in the frame the bubble
    // starts still count. The group is fetched after it too, as it may have gone meanwhile.
    co_await engine::NextFrame();
    TooltipBubbleUIGroup* g = uiGroup_.Get();
    if (!g) co_return;
    // An empty string leaves the label's existing text in place.
    if (!Title.empty())
        if (engine::Text* t = g->TitleText.Get()) t->SetText(Title);
    if (!Content.empty())
        if (engine::Text* t = g->DescText.Get()) t->SetText(Content);
}

// ---- TooltipCurrency ---------------------------------------------------------------------------

void TooltipCurrency::OnCreate() {
    if (engine::Button* b = PurchaseCurrencyButton.Get()) {
        // Drops every handler the button had, so one click leads to a single OpenShop.
        b->onClick.Clear();
        const engine::Ref<engine::Object> self(this);
        // The first lambda holds a raw this; the second tells the event whether the tooltip still
        // exists, so a later click does not reach a destroyed object.
        b->onClick.Subscribe([this] { OpenShop(); }, [self] { return !self.IsGone(); });
    }
}

void TooltipCurrency::OpenShop() {
    const auto* page = static_cast<const UIController::History*>(UIController::CurrentPage());
    // Null for a page of another kind as well as for a screen that has gone; both cases fall
    // through to opening the shop anew.
    auto* shop = page ? dynamic_cast<ShopScreenGoods*>(page->screen.Get()) : nullptr;
    if (shop)
        shop->GoToGoods();
    else if (ShopScreenGoods::OpenOnGoods())
        ShopScreenGoods::OpenOnGoods()();
    // Read after the navigation, which may itself have removed the popup. Clearing the reference
    // stops a second click from closing it again.
    if (PopupBase* popup = currentPopup_.Get()) {
        popup->Close();
        currentPopup_ = nullptr;
    }
}

// ---- TooltipSeason -----------------------------------------------------------------------------

void TooltipSeason::OnEnable() {
    const SeasonPassSource* source = SeasonPassSource::Installed();
    const SeasonPassProgress p = source ? source->Current() : SeasonPassProgress{};
    // Steps count from 0 and are shown from 1: with 30 rewards, steps 0 to 28 read as phases 1 to
    // 29, and step 29 reads as complete.
    if (engine::Text* t = RakmoorPassText.Get())
        t->SetText(p.currentStep < p.passRewardCount - 1 ? Strings::Format("Season_UI_PassPhase", p.currentStep + 1)
                                                         : Strings::Get("Season_UI_PassComplete"));
    if (engine::Text* t = SeasonEndText.Get())
        t->SetText(Strings::Get("RakmoarPass_UI_EndTime") + " : " +
                   TimeFormatter::ToTintColoredTime(rk::tables::DateTime(p.expiryUtcTicks, rk::tables::DateTimeKind::Utc)));
}

// ---- TooltipTextChanger ------------------------------------------------------------------------

void TooltipTextChanger::OnCreate() {
    // Gives null for an unassigned text as well as for one without a LocaleText; Change accepts
    // both.
    auto locale = [](const engine::Ref<engine::Text>& t) -> LocaleText* {
        return t ? t->GetGameObject().GetComponent<LocaleText>() : nullptr;
    };
    TitleLocale = locale(TitleText);
    BubbleTitleLocale = locale(BubbleTitleText);
    BubbleDescLocale = locale(BubbleDescText);
}

void TooltipTextChanger::Change(engine::Text* text, LocaleText* locale, const std::string& key) {
    // The LocaleText's key is kept in step with the shown string, and ChangeKey is skipped when
    // nothing changes. The text is set directly as well, which covers labels that have no
    // LocaleText.
    if (locale && locale->Key != key) locale->ChangeKey(key);
    if (text) text->SetText(Strings::Get(key));
}

void TooltipTextChanger::Rebuild() {
    // Runs the layout at once, so it has to follow the text changes it is meant to measure.
    if (engine::RectTransform* rt = GetGameObject().GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void TooltipTextChanger::ChangeScreenTitle(const std::string& titleKey) {
    Change(TitleText.Get(), TitleLocale.Get(), titleKey);
    Rebuild();
}

void TooltipTextChanger::ChangeTitleAndBubble(const std::string& titleKey, const std::string& descKey) {
    // The screen title and the bubble's heading share one key, and a single rebuild serves all
    // three changes.
    Change(TitleText.Get(), TitleLocale.Get(), titleKey);
    Change(BubbleTitleText.Get(), BubbleTitleLocale.Get(), titleKey);
    Change(BubbleDescText.Get(), BubbleDescLocale.Get(), descKey);
    Rebuild();
}
