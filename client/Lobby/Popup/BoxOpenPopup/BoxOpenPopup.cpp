/*
 * Reveals a list of rewards one at a time, with an optional box animation before it and a grid of
 * everything after it. ClaimRewards turns the server's deltas into rewardList_, which stays whole
 * for the grid, and rewardQueue_, which is used up during the reveal. LoadNextReward opens a
 * claiming popup whose closing calls it again until the queue is empty. Timed routines move step_
 * forward, and OnUpdate lets a press start or shorten the current step. Whatever ends the popup
 * must stop the routines and give the pooled grid cells back.
 */
#include "client/Lobby/Popup/BoxOpenPopup/BoxOpenPopup.h"

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Collections.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Currencies.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Pieces.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_PowerStone.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Unit.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/GameSettings.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/UI/UIColorPalette.h"
#include "platform/base/Log.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/tween/EngineTweens.h"
#include "protocol/records/RecordAccess.h"
#include "tables/CosmeticsTables.h"
#include "tables/GrowthTables.h"
#include "tables/ItemTables.h"
#include "tables/RewardTables.h"
#include "tables/ShopTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

bool PressBeganThisFrame() { return engine::Engine::Current().GetInput().GetMouseButtonDown(0); }
std::uint64_t Frame() { return engine::Engine::Current().GetClock().frameCount; }

// The kinds the reveal has a claiming popup for: every kind but items, trophies and reward groups.
bool HasClaimingPopup(::RewardType type) {
    // OpenClaiming sends every kind it does not name to the collections popup, so unsupported
    // kinds have to be stopped by this list. A new reward kind needs an entry here as well as a
    // case there.
    switch (type) {
        case RewardType::Currency:
        case RewardType::DunmothCurrency:
        case RewardType::Pilot:
        case RewardType::Robot:
        case RewardType::PilotExp:
        case RewardType::Frame:
        case RewardType::Emoticon:
        case RewardType::Skin:
        case RewardType::ProfileIcon:
        case RewardType::KillMarker:
        case RewardType::Badge:
        case RewardType::PassPoint:
        case RewardType::RandPowerStone:
        case RewardType::RobotPart:
            return true;
        default:
            return false;
    }
}

template <typename Popup>
Popup* Show() {
    // Null when the popup could not be opened or is of another type; callers test for it.
    return dynamic_cast<Popup*>(LobbyPages::OpenPopup(Popup::ResourcePath));
}

const ExchangeRatioTableRow* RatioOf(const BoxOpenPopupReward& reward) {
    const auto& table = Tables::ExchangeRatio();
    // The ratio depends on both reward type and grade. A missing table and a missing row give the
    // same null.
    return table ? ExchangeRatioTableExtension::Find(*table, reward.RewardType, reward.Grade) : nullptr;
}

std::string CurrencyThumbnail(::CurrencyType type, std::int64_t amount) {
    const auto& table = Tables::DefCurrency();
    const DefCurrencyTableRow* row = table ? (*table)[type] : nullptr;
    if (row == nullptr) return {};
    const std::int32_t index = Utilities::Item::GetCurrencyThumbnailIndexByAmount(type, amount);
    // The index comes from the amount and the list from the table, so they may not agree. The
    // negative test comes first because -1 cast to size_t would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= row->Thumbnails.size()) return {};
    return "Sprites/" + std::string(row->Thumbnails[static_cast<std::size_t>(index)].view());
}

std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
    // An empty path means that no picture was found earlier; it becomes a null sprite without a
    // load attempt.
    return path.empty() ? nullptr : engine::Engine::Current().GetResources().Load<engine::Sprite>(path);
}

std::shared_ptr<engine::Sprite> FromAtlas(AtlasManager::eAtlasTypes atlas, std::string_view name) {
    return AtlasManager::Instance() ? AtlasManager::Instance()->GetSpriteFromAtlasType(atlas, std::string(name)) : nullptr;
}

template <typename TablePtr>
auto RowOf(const TablePtr& table, std::int32_t id) -> decltype((*table)[id]) {
    // Folds a missing table and a missing row into one null, so callers need a single test.
    return table ? (*table)[id] : nullptr;
}

// The table grade of a cosmetic; 0 (logged) for an id without its row, whose popup then closes itself.
std::int32_t GradeOf(::RewardType type, std::int32_t id) {
    try {
        return Utilities::Item::GetRewardItemGrade(type, id);
    } catch (const std::out_of_range& e) {
        rk::Log::Warning("[BoxOpenPopup.ClaimRewards] reward type {} id {}: {}", static_cast<int>(type), id, e.what());
        return 0;
    }
}

}  // namespace

// ---- BoxOpenReward ---------------------------------------------------------------------------------

void BoxOpenReward::OnCloned(const engine::CloneMap& map) {
    // A cell is cloned from its prefab; without this it would draw into the template's parts.
    ItemThumbnailImage = map.Remap(ItemThumbnailImage);
    Frame = map.Remap(Frame);
    ExchangedItemIconImage = map.Remap(ExchangedItemIconImage);
    NewItemNotificationImage = map.Remap(NewItemNotificationImage);
    AmountText = map.Remap(AmountText);
    ItemNameText = map.Remap(ItemNameText);
    ExchangedItemAmountText = map.Remap(ExchangedItemAmountText);
    PowershotIcon = map.Remap(PowershotIcon);
    RobotPartIcon = map.Remap(RobotPartIcon);
    Exchanged = map.Remap(Exchanged);
    Group = map.Remap(Group);
}

// Works in three stages: everything optional is hidden, the reward's kind switches on what it
// needs, and the exchange badge is set last. Any part may be absent from the prefab, so each is
// tested before use.
void BoxOpenReward::SetData(const BoxOpenPopupReward& reward) {
    for (auto* go : {&PowershotIcon, &RobotPartIcon}) if (*go) (*go)->SetActive(false);
    if (ItemNameText) ItemNameText->GetGameObject().SetActive(false);
    if (NewItemNotificationImage) NewItemNotificationImage->GetGameObject().SetActive(false);
    if (Frame) Frame->GetGameObject().SetActive(false);
    // The cell stays invisible after filling; PlayAppear or PlaySkip shows it later.
    if (Group) Group->SetAlpha(0);
    if (ItemThumbnailImage) ItemThumbnailImage->SetSprite(nullptr);  // a pooled cell keeps nothing of an earlier reward
    if (AmountText) {
        AmountText->GetGameObject().SetActive(true);
        // The amount is the default text. Kinds that are single things, such as units and
        // cosmetics, hide it again below.
        AmountText->SetText(std::to_string(reward.Amount));
    }
    auto name = [this](std::string_view key) {
        if (!ItemNameText) return;
        ItemNameText->GetGameObject().SetActive(true);
        ItemNameText->SetText(Strings::Get(key));
    };
    auto picture = [this](std::shared_ptr<engine::Sprite> sprite) {
        if (ItemThumbnailImage) ItemThumbnailImage->SetSprite(std::move(sprite));
    };
    auto amountHidden = [this] {
        if (AmountText) AmountText->GetGameObject().SetActive(false);
    };
    auto graded = [this](std::int32_t grade) {
        if (!Frame) return;
        Frame->GetGameObject().SetActive(true);
        const UIColorPalette* palette = UIColorPalette::instance();
        // Without a palette the frame is plain white, so it still shows.
        Frame->SetColor(palette ? palette->GetGradeColor(grade) : engine::Color::White());
    };
    // A cosmetic or stone without its row keeps its amount text and nothing more.
    auto missing = [&reward] {
        rk::Log::Error("[BoxOpenReward.SetData] reward type {} id {} has no row; the cell shows its amount only",
                       static_cast<int>(reward.RewardType), reward.MasterId);
    };
    using Atlas = AtlasManager::eAtlasTypes;
    switch (reward.RewardType) {
        case RewardType::Currency:
            // The picture depends on the amount too, so a large sum may show another image than a
            // small one.
            picture(SpriteAt(CurrencyThumbnail(static_cast<::CurrencyType>(reward.MasterId), reward.Amount)));
            break;
        case RewardType::PassPoint:
            picture(SpriteAt(std::string(ItemClaimingPopup_PassPoint::IconPath)));
            name("PassPoint");
            break;
        case RewardType::DunmothCurrency: {
            const auto& table = Tables::DefDunmothCurrency();
            const auto type = static_cast<::DunmothCurrencyType>(reward.MasterId);
            const DefDunmothCurrencyTableRow* row = table ? (*table)[type] : nullptr;
            if (row != nullptr) {
                const std::int32_t index = Utilities::Item::GetDunmothCurrencyThumbnailIndexByAmount(type, reward.Amount);
                // Both ends of the range are tested; an index outside the list leaves the cell
                // without a picture.
                if (index >= 0 && static_cast<std::size_t>(index) < row->Thumbnails.size())
                    picture(SpriteAt("Sprites/" + std::string(row->Thumbnails[static_cast<std::size_t>(index)].view())));
            }
            break;
        }
        case RewardType::Pilot:
        case RewardType::Robot: {
            // The id decides between pilot and robot here, not the reward type, so the table, the
            // picture and the name always agree with each other.
            const bool pilot = Utilities::Unit::IsPilot(reward.MasterId);
            const PilotTableRow* p = pilot ? RowOf(Tables::Pilot(), reward.MasterId) : nullptr;
            const RobotTableRow* r = pilot ? nullptr : RowOf(Tables::Robot(), reward.MasterId);
            if (p || r) picture(FromAtlas(Atlas::UI_UnitSkin, p ? p->Thumbnail.view() : r->Thumbnail.view()));
            name(pilot ? "ButtonPilot" : "ButtonRobot");
            amountHidden();
            break;
        }
        case RewardType::PilotExp:
        case RewardType::RobotPart:
            // Pieces show the picture of the unit they belong to plus a small icon for their kind.
            // The amount stays visible, since several can be received at once.
            if (Utilities::Unit::IsUnit(reward.MasterId)) picture(Utilities::Unit::GetUnitIconThumnail(reward.MasterId));
            if (auto& icon = reward.RewardType == RewardType::PilotExp ? PowershotIcon : RobotPartIcon) icon->SetActive(true);
            break;
        case RewardType::Frame:
            if (const auto* row = RowOf(Tables::Frame(), reward.MasterId)) {
                picture(FromAtlas(Atlas::UI_UnitFrame, row->Thumbnail.view()));
                name("UI_Item_Frame");
                amountHidden();
                graded(row->Grade);
            } else {
                missing();
                return;
            }
            break;
        case RewardType::Emoticon:
            if (const auto* row = RowOf(Tables::Emoticon(), reward.MasterId)) {
                picture(FromAtlas(Atlas::UI_Emoticon, row->Stop_Frame.view()));
                name("Emoticon_UI_Title");
                amountHidden();
                graded(row->Grade);
            } else {
                missing();
                return;
            }
            break;
        case RewardType::Skin:
            if (const auto* row = RowOf(Tables::Skin(), reward.MasterId)) {
                picture(FromAtlas(Atlas::UI_UnitSkin, row->Thumbnail.view()));
                name("TextSkin");
                amountHidden();
                graded(row->Grade);
            } else {
                missing();
                return;
            }
            break;
        case RewardType::KillMarker:
            if (const auto* row = RowOf(Tables::KillMarker(), reward.MasterId)) {
                picture(FromAtlas(Atlas::UI_Profile, row->Thumbnail.view()));
                name("UI_Killmarker");
                amountHidden();
                graded(row->Grade);
            } else {
                missing();
                return;
            }
            break;
        case RewardType::ProfileIcon:
            if (const auto* row = RowOf(Tables::ProfileIcon(), reward.MasterId)) {
                picture(FromAtlas(Atlas::UI_Profile, row->ProfileIcon_Resource.view()));
                name("TypeName_41");
                amountHidden();
            }
            break;
        case RewardType::RandPowerStone:
            if (const auto* row = RowOf(Tables::PowerStone(), reward.MasterId)) {
                picture(SpriteAt("Sprites/" + std::string(row->Thumbnail.view())));
                name("PowerStone");
                amountHidden();
            } else {
                missing();
                return;
            }
            break;
        case RewardType::Badge:
            if (const auto* row = RowOf(Tables::Badge(), reward.MasterId)) {
                picture(FromAtlas(Atlas::UI_UnitFrame, row->Thumbnail.view()));
                name("UI_Badge");
                amountHidden();
            } else {
                missing();
                return;
            }
            break;
        default:
            break;
    }
    const bool exchanged = reward.ExchangedAmount > 0;
    if (Exchanged) Exchanged->SetActive(exchanged);
    if (!exchanged) return;
    const ExchangeRatioTableRow* ratio = RatioOf(reward);
    if (ratio == nullptr) {
        rk::Log::Error("[BoxOpenReward.SetData] no ExchangeRatio row for reward type {} grade {}; no badge",
                       static_cast<int>(reward.RewardType), reward.Grade);
        // The badge was switched on just above; without a ratio there is no amount to print, so it
        // goes off again.
        if (Exchanged) Exchanged->SetActive(false);
        return;
    }
    // The cast makes the product 64 bits wide before multiplying. With a ratio amount of 50 and 3
    // exchanged pieces the text is "+150".
    if (ExchangedItemAmountText) ExchangedItemAmountText->SetText("+" + std::to_string(static_cast<std::int64_t>(ratio->Amount) * reward.ExchangedAmount));
    if (ExchangedItemIconImage)
        ExchangedItemIconImage->SetSprite(SpriteAt(CurrencyThumbnail(ratio->ExchangeCurrencyType, reward.ExchangedAmount)));
}

void BoxOpenReward::PlayAppear() {
    if (Group) Group->SetAlpha(1);
}

// Sets the same full opacity as PlayAppear, so calling it on a cell that is already visible
// changes nothing.
void BoxOpenReward::PlaySkip() {
    if (Group) Group->SetAlpha(1);
}

// ---- BoxOpenPopup ----------------------------------------------------------------------------------

void BoxOpenPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    BoxOpenGroup = map.Remap(BoxOpenGroup);
    ResultGroup = map.Remap(ResultGroup);
    TotalRewardGroup = map.Remap(TotalRewardGroup);
    WhiteOut = map.Remap(WhiteOut);
    BoxImage = map.Remap(BoxImage);
    BoxImageSub = map.Remap(BoxImageSub);
}

void BoxOpenPopup::OnOpen() {
    if (BoxOpenGroup) BoxOpenGroup->SetActive(false);
    if (ResultGroup) ResultGroup->SetActive(false);
    // Presses are ignored in this state, so nothing advances before ClaimRewards has been called.
    step_ = Step::None;
    open_ = true;
    PopupBase::OnOpen();
}

void BoxOpenPopup::OnClose() {
    // Cleared first: the OnClosed handler of a claiming popup tests this flag, and one that closes
    // from now on must not open the next reward.
    open_ = false;
    StopAllRoutines();
    // The cells belong to the pool, so they are returned before the base class finishes closing.
    ReleaseCells();
    rewardQueue_.clear();
    PopupBase::OnClose();
}

void BoxOpenPopup::OnMatchSuccess(const CompletedMatchInfo& matchInfo) {
    (void)matchInfo;
    // A found match ends the reveal at once; rewards still in the queue are not shown.
    Finish();
}

// Makes one entry for each reward that can be shown, in the order received. Bad or unsupported
// entries are left out, so the result may be shorter than the input or empty.
std::vector<BoxOpenPopup::Reward> BoxOpenPopup::BuildQueue(const RewardDeltas& finalDeltas) {
    std::vector<Reward> out;
    for (const auto& entry : finalDeltas) {
        if (!entry || !entry->OriginDelta) {
            rk::Log::Warning("[BoxOpenPopup.ClaimRewards] an empty reward entry is skipped");
            continue;
        }
        const PRewardDelta& origin = *entry->OriginDelta;
        if (origin.ERewardType == RewardType::Skin) {
            const auto& skins = Tables::Skin();
            const SkinTableRow* skin = skins ? (*skins)[origin.MasterID] : nullptr;
            // A default skin is dropped without a log line, because this is an expected case and
            // not an error.
            if (skin != nullptr && SkinTableExtension::IsDefaultSkin(*skin)) continue;
        }
        if (!HasClaimingPopup(origin.ERewardType)) {
            rk::Log::Warning("[BoxOpenPopup.ClaimRewards] reward type {} (id {}) has no claiming popup; it is skipped",
                             static_cast<int>(origin.ERewardType), origin.MasterID);
            continue;
        }
        auto amount = static_cast<std::int32_t>(origin.DeltaValue);
        std::int32_t exchanged = 0;
        const auto& exchanges = rk::proto::OrDefault(entry->ExchangeDeltas);
        if (!exchanges.empty()) {
            // An exchange entry with the same type and id as the origin is the part that was kept.
            // For an origin of 10 and a kept value of 4, amount becomes 4 and exchanged 6. With no
            // such entry all 10 were exchanged and amount is 0.
            const PRewardDelta* kept = nullptr;
            for (const auto& e : exchanges)
                if (e && e->ERewardType == origin.ERewardType && e->MasterID == origin.MasterID) {
                    kept = &*e;
                    break;
                }
            if (kept != nullptr) {
                exchanged = amount - static_cast<std::int32_t>(kept->DeltaValue);
                amount = static_cast<std::int32_t>(kept->DeltaValue);
            } else {
                exchanged = amount;
                amount = 0;
            }
        }
        Reward r;
        r.RewardType = origin.ERewardType;
        r.MasterId = origin.MasterID;
        r.SubMasterId = origin.SubMasterID;
        r.Grade = GradeOf(origin.ERewardType, origin.MasterID);
        // AfterValue already includes the gain, so the earlier count is found by subtraction: 25
        // after a gain of 4 gives 21. The lower limit keeps a smaller AfterValue from giving a
        // negative count.
        r.Before = std::max(0, static_cast<std::int32_t>(origin.AfterValue) - amount);
        r.Amount = amount;
        r.ExchangedAmount = exchanged;
        out.push_back(r);
    }
    return out;
}

void BoxOpenPopup::ClaimRewards(std::int32_t itemId, const RewardDeltas& finalDeltas) {
    // Starts the reveal. An item whose package has an opening sequence shows the box first; all
    // others, including itemId 0, go straight to the first reward.
    rewardList_ = BuildQueue(finalDeltas);
    rewardQueue_.assign(rewardList_.begin(), rewardList_.end());
    if (itemId != 0) {
        const auto& items = Tables::Item();
        const ItemTableRow* item = items ? (*items)[itemId] : nullptr;
        const auto& packages = Tables::Package();
        // DisplayRefID is a package id only when DisplayRef says "Package"; for other items the
        // same number would point into another table.
        const PackageTableRow* package = item && item->DisplayRef.view() == "Package" && packages ? (*packages)[item->DisplayRefID] : nullptr;
        if (package != nullptr && package->OpeningSequence) {
            DropBox(item->DisplayRefID);
            // The queue is left untouched here; OpenStep or a press during the opening takes the
            // first reward from it.
            return;
        }
    }
    step_ = Step::ClaimingItems;
    // LoadNextReward reads the flag during this call, so only the first popup shown sees true. If
    // a reward cannot be shown, the next one tried in the same call still counts as first. Later
    // calls come from OnClosed and see false.
    isFirstItem_ = true;
    LoadNextReward();
    isFirstItem_ = false;
}

void BoxOpenPopup::Initialize(std::int32_t packageId) {
    const auto& packages = Tables::Package();
    const PackageTableRow* row = packages ? (*packages)[packageId] : nullptr;
    auto sprite = row ? SpriteAt("Sprites/" + std::string(row->Thumbnail.view())) : nullptr;
    // Both images show the same package picture. A missing row clears them, and the scale is reset
    // so that an earlier animation leaves no trace.
    for (engine::Image* image : {BoxImage.Get(), BoxImageSub.Get()}) {
        if (image == nullptr) continue;
        image->SetSprite(sprite);
        image->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    }
    if (WhiteOut) WhiteOut->SetActive(false);
}

void BoxOpenPopup::DropBox(std::int32_t packageId) {
    Initialize(packageId);
    // One timer at a time: an older routine still waiting would later overwrite step_.
    StopAllRoutines();
    StartRoutine(DropStep(), "drop");
}

engine::Routine BoxOpenPopup::DropStep() {
    if (BoxOpenGroup) BoxOpenGroup->SetActive(true);
    // step_ changes only after this wait, so on a freshly opened popup presses do nothing while
    // the box is still falling.
    co_await engine::WaitForSeconds(DropSeconds);
    step_ = Step::BoxDropped;
}

void BoxOpenPopup::OpenBox() {
    StopAllRoutines();
    StartRoutine(OpenStep(), "open");
}

engine::Routine BoxOpenPopup::OpenStep() {
    step_ = Step::BoxOpening;
    if (WhiteOut) WhiteOut->SetActive(true);
    co_await engine::WaitForSeconds(OpenSeconds);
    // The first reward loads on this timer whatever the box-open sound does.
    step_ = Step::ClaimingItems;
    if (BoxOpenGroup) BoxOpenGroup->SetActive(false);
    LoadNextReward();
}

void BoxOpenPopup::SetMusic(::RewardType type) {
    if (!GameSettings::BGMEnabled()) return;
    // Music is optional here: with no sound manager or mixer the reveal goes on with the volume
    // unchanged.
    SoundManager* sound = SoundManager::Instance();
    if (sound == nullptr || !sound->MusicMixer) return;
    const bool unit = type == RewardType::Pilot || type == RewardType::Robot;
    // Units get a level of their own. Every other kind writes the default again, so the volume
    // returns when the next such reward opens.
    sound->MusicMixer->SetFloat("BGMVolume", unit ? -6.0f : Constants::BGM_DefaultVolume);
}

// Picks the popup for the kind and fills it. Null means that it could not be opened. A returned
// popup may already have closed itself while being filled, which the caller checks.
ItemClaimingPopup* BoxOpenPopup::OpenClaiming(const Reward& reward, bool first) {
    switch (reward.RewardType) {
        case RewardType::Currency:
            if (auto* popup = Show<ItemClaimingPopup_Currencies>()) {
                popup->SetData(static_cast<::CurrencyType>(reward.MasterId), reward.Amount, first);
                return popup;
            }
            break;
        case RewardType::DunmothCurrency:
            if (auto* popup = Show<ItemClaimingPopup_Currencies>()) {
                popup->SetData(static_cast<::DunmothCurrencyType>(reward.MasterId), reward.Amount, first);
                return popup;
            }
            break;
        case RewardType::PassPoint:
            if (auto* popup = Show<ItemClaimingPopup_PassPoint>()) {
                popup->SetData(reward.Amount, false);
                return popup;
            }
            break;
        case RewardType::Pilot:
        case RewardType::Robot:
            if (auto* popup = Show<ItemClaimingPopup_Unit>()) {
                popup->SetData(reward.MasterId);
                return popup;
            }
            break;
        case RewardType::PilotExp:
            if (auto* popup = Show<ItemClaimingPopup_Powershot>()) {
                // Pieces also pass the count held before the gain, as worked out in BuildQueue.
                popup->SetData(reward.MasterId, reward.Before, reward.Amount);
                return popup;
            }
            break;
        case RewardType::RobotPart:
            if (auto* popup = Show<ItemClaimingPopup_RobotPart>()) {
                popup->SetData(reward.MasterId, reward.Before, reward.Amount);
                return popup;
            }
            break;
        case RewardType::RandPowerStone:
            if (auto* popup = Show<ItemClaimingPopup_PowerStone>()) {
                // The only kind that uses SubMasterId.
                popup->SetData(reward.RewardType, reward.MasterId, reward.SubMasterId, first);
                return popup;
            }
            break;
        default:
            // Frames, emoticons, skins, profile icons, kill markers and badges arrive here;
            // BuildQueue has already removed the kinds without a popup.
            if (auto* popup = Show<ItemClaimingPopup_Collections>()) {
                popup->SetData(reward.RewardType, reward.MasterId, first);
                return popup;
            }
            break;
    }
    return nullptr;
}

void BoxOpenPopup::LoadNextReward() {
    activePopup_ = {};
    // OnUpdate ignores a press made in this same frame, so it must be recorded before anything
    // else is opened.
    lastAdvanceFrame_ = Frame();
    while (!rewardQueue_.empty()) {
        // Taken as a copy, because pop_front destroys the element and the values are needed until
        // the end of the pass.
        const Reward reward = rewardQueue_.front();
        rewardQueue_.pop_front();
        ItemClaimingPopup* popup = OpenClaiming(reward, isFirstItem_);
        bool open = false;
        // The pointer alone does not prove that the popup is still open, so it is looked up in the
        // manager's active list. It is only compared there, not followed.
        if (popup != nullptr && PopupManager::Exists())
            for (const auto& entry : PopupManager::Instance()->ActivePopups())
                if (entry.Popup.Get() == popup) open = true;
        if (!open) {
            // A popup that could not open, or closed itself in its set-up: the reveal goes on at once.
            rk::Log::Warning("[BoxOpenPopup.LoadNextReward] reward type {} (id {}) was not shown",
                             static_cast<int>(reward.RewardType), reward.MasterId);
            // OnClosed is not yet set for this popup, so nothing else would continue the reveal.
            // The loop has to take the next reward itself.
            continue;
        }
        SetMusic(reward.RewardType);
        activePopup_ = engine::Ref<ItemClaimingPopup>(popup);
        const engine::Ref<BoxOpenPopup> self(this);
        // Set only once the popup is known to be open. The handler continues the chain if this box
        // popup still exists and is still open; otherwise the closing has no effect.
        popup->OnClosed = [self] {
            if (BoxOpenPopup* box = self.Get(); box && box->open_) box->LoadNextReward();
        };
        if (reward.ExchangedAmount > 0) {
            if (const ExchangeRatioTableRow* ratio = RatioOf(reward))
                popup->SetExchanged(static_cast<std::int32_t>(ratio->ExchangeCurrencyType), reward.MasterId,
                                    reward.ExchangedAmount * ratio->Amount);
            else
                rk::Log::Error("[BoxOpenPopup.LoadNextReward] no ExchangeRatio row for reward type {} grade {}; no notice",
                               static_cast<int>(reward.RewardType), reward.Grade);
        }
        // The reveal pauses here, and the handler above resumes it.
        return;
    }
    // Judged by the full list, not by how many were shown. Three rewards lead to the grid; a
    // single one has already been seen, and an empty list has nothing to show, so both finish at
    // once.
    if (rewardList_.size() > 1)
        SetTotalReward();
    else
        Finish();
}

void BoxOpenPopup::SetTotalReward() {
    if (ResultGroup) ResultGroup->SetActive(true);
    for (const Reward& reward : rewardList_) {
        auto* cell = InstancePool::Fetch<BoxOpenReward>(BoxOpenReward::ResourcePath, InstancePool::Category::Outgame, TotalRewardGroup.Get());
        if (cell == nullptr) {
            rk::Log::Error("[BoxOpenPopup.SetTotalReward] no grid cell at '{}'", BoxOpenReward::ResourcePath);
            // One cell that cannot be fetched costs only its own place; the other rewards still
            // appear.
            continue;
        }
        // A pooled cell may come back with another scale from its earlier use.
        cell->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
        cell->SetData(reward);
        // Remembered so that AppearStep can show the cells in order and ReleaseCells can return
        // them.
        cells_.emplace_back(cell);
    }
    StopAllRoutines();
    StartRoutine(AppearStep(), "appear");
}

engine::Routine BoxOpenPopup::AppearStep() {
    step_ = Step::ShowResultPlaying;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (BoxOpenReward* cell = cells_[i].Get()) cell->PlayAppear();
        // The wait follows every cell, the last included, so n cells take n times CellSeconds
        // before a press can close the popup. A cell that has gone still uses its wait.
        co_await engine::WaitForSeconds(CellSeconds);
    }
    step_ = Step::ShowResultEnd;
}

void BoxOpenPopup::ReleaseCells() {
    // A cell destroyed in the meantime gives null and is skipped, since there is nothing left to
    // return.
    for (auto& cell : cells_)
        if (BoxOpenReward* c = cell.Get()) InstancePool::Release(&c->GetGameObject());
    // Emptying the list makes a second call harmless: Finish releases the cells and then closes,
    // and OnClose releases again.
    cells_.clear();
}

// The common end of the reveal, reached from the last press, from a reward list too short for a
// grid and from a found match.
void BoxOpenPopup::Finish() {
    StopAllRoutines();
    ReleaseCells();
    rewardQueue_.clear();
    Close(ResultType::Discard);
}

void BoxOpenPopup::OnUpdate() {
    // A press acts once: the press that closed the last claiming popup is not also a press here.
    if (!PressBeganThisFrame() || Frame() == lastAdvanceFrame_) return;
    switch (step_) {
        case Step::BoxDropped:
            // OpenStep sets this too; setting it here means the state does not depend on when the
            // new routine first runs.
            step_ = Step::BoxOpening;
            OpenBox();
            break;
        case Step::BoxOpening:
            // The opening timer must stop before the reward is loaded here. Otherwise OpenStep
            // would call LoadNextReward as well and take a second reward from the queue.
            StopAllRoutines();
            step_ = Step::ClaimingItems;
            if (BoxOpenGroup) BoxOpenGroup->SetActive(false);
            LoadNextReward();
            break;
        case Step::ShowResultPlaying:
            // Ends the one-by-one appearance; the loop below then shows all cells together, and
            // the next press closes the popup.
            StopAllRoutines();
            for (auto& cell : cells_)
                if (BoxOpenReward* c = cell.Get()) c->PlaySkip();
            step_ = Step::ShowResultEnd;
            break;
        case Step::ShowResultEnd:
            Finish();
            break;
        // Presses with no step to advance are ignored, for example while a claiming popup is
        // shown, whose closing moves the reveal on.
        default:
            break;
    }
}
