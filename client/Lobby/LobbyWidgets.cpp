/*
 * Implements three small lobby widgets that draw from refs into their own prefab. ItemReward
 * combines two inputs that arrive separately, the item's display record and the claim state: the
 * record picks the thumbnail group, texts and icon, the state picks background, check mark and
 * effect, and the tint and info mark depend on both. ChargedBattleTokenText rewrites its label
 * from the session on each update, and HelpButton wires its click to a guide bubble when it is
 * created.
 */
#include "client/Lobby/LobbyWidgets.h"

#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIEffects.h"
#include "sim/enums/EnumTraits.h"
#include "tables/RewardTables.h"
#include "tables/Tables.h"

// ---- ItemReward ------------------------------------------------------------------------------------------

void ItemReward::OnCloned(const engine::CloneMap& map) {
    RewardImage = map.Remap(RewardImage);
    CurrencyIcon = map.Remap(CurrencyIcon);
    RewardBackground = map.Remap(RewardBackground);
    ClaimableEffectLayer = map.Remap(ClaimableEffectLayer);
    ItemThumbnailTransform = map.Remap(ItemThumbnailTransform);
    RewardCountText = map.Remap(RewardCountText);
    ItemNameText = map.Remap(ItemNameText);
    Check = map.Remap(Check);
    InfoMark = map.Remap(InfoMark);
    // The groups hold refs to the children of the object they were built from, so they are dropped
    // rather than remapped; the next SetData or UpdateDisplayData rebuilds them from the clone's
    // own children.
    thumbnailGroups_.clear();
    isInitialized_ = false;
}

namespace {

// A missing child and a child without an Image both give null, which leaves that part of a
// thumbnail group empty; users of the group check for that.
engine::Image* ImageOf(engine::GameObject& go, std::string_view child) {
    engine::GameObject* c = go.Find(child);
    return c != nullptr ? c->GetComponent<engine::Image>() : nullptr;
}

std::shared_ptr<engine::Sprite> OutgameSprite(const std::string& name) {
    AtlasManager* atlas = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
    return atlas != nullptr ? atlas->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Outgame, name) : nullptr;
}

void Show(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
// For a component ref this switches the whole game object that carries it, not just the component.
// Unset refs are ignored, so callers need no checks.
template <typename T>
void Show(const engine::Ref<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject().SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& go, bool on) { Show(go.Get(), on); }

}  // namespace

void ItemReward::Initialize() {
    // Set before the holder check, so a prefab without a thumbnail holder is not searched again on
    // every call.
    isInitialized_ = true;
    engine::GameObject* holder = ItemThumbnailTransform.Get();
    if (holder == nullptr) return;
    bool invalidTaken = false;
    for (engine::GameObject* child : holder->Children()) {
        // Each child's name is the key: one that spells a RewardType serves that type. The first
        // name that does not parse becomes the fallback group under Invalid, and later ones are
        // skipped.
        const auto parsed = rk::EnumFromName<RewardType>(child->Name());
        RewardType key = RewardType::Invalid;
        if (parsed) {
            key = *parsed;
        } else {
            if (invalidTaken) continue;
            invalidTaken = true;
        }
        ThumbnailGroup group;
        group.groupRoot = engine::Ref<engine::GameObject>(child);
        group.background = engine::Ref<engine::Image>(ImageOf(*child, "Background"));
        group.thumbnail = engine::Ref<engine::Image>(ImageOf(*child, "Thumbnail"));
        group.frame = engine::Ref<engine::Image>(ImageOf(*child, "Frame"));
        // emplace keeps the existing entry, so with two children for one type the first stays in
        // use and the second is only logged.
        if (!thumbnailGroups_.emplace(key, group).second)
            rk::Log::Error("[ItemReward.Initialize] two thumbnail groups name the reward type {} ('{}')", rk::EnumToString(key), child->Name());
    }
}

// Looks for the record's own reward type first, then the Invalid fallback. The pointer leads into
// thumbnailGroups_, so it must not be kept past a clear of that map.
const ItemReward::ThumbnailGroup* ItemReward::CurrentGroup() const {
    if (!displayData_) return nullptr;
    auto it = thumbnailGroups_.find(displayData_->RewardType);
    if (it == thumbnailGroups_.end()) it = thumbnailGroups_.find(RewardType::Invalid);
    return it == thumbnailGroups_.end() ? nullptr : &it->second;
}

void ItemReward::ApplyInfoMark() {
    // The mark needs a record that supports the info popup, and it gives way in the Unlocked and
    // Claimable states. Before any state is set, it may show.
    const bool on = displayData_ && displayData_->InfoPopupCompatibility && state_ != ClaimableState::Unlocked &&
                    state_ != ClaimableState::Claimable;
    Show(InfoMark, on);
}

void ItemReward::SetData(std::int32_t itemId, std::int64_t count) {
    if (!isInitialized_) Initialize();
    std::shared_ptr<const Utilities::Item::ItemUIDisplayData> record;
    try {
        // An exception leaves the record null, and UpdateDisplayData then blanks the slot instead
        // of leaving the previous item's picture in place.
        record = Utilities::Item::ItemUIDisplayData::Get(itemId, count);
    } catch (const std::exception& e) {
        rk::Log::Error("[ItemReward.SetData] item {} cannot be shown: {}", itemId, e.what());
    }
    UpdateDisplayData(record);
    // Has to follow UpdateDisplayData, which stores the record this reads and by itself only ever
    // turns the mark off.
    ApplyInfoMark();
    if (RewardCountText) RewardCountText->SetText(std::to_string(count));
}

void ItemReward::UpdateDisplayData(std::shared_ptr<const Utilities::Item::ItemUIDisplayData> record) {
    if (!isInitialized_) Initialize();
    displayData_ = std::move(record);
    if (!displayData_) {
        // An item without a display record: the slot shows nothing of it.
        for (auto& [type, group] : thumbnailGroups_) Show(group.groupRoot, false);
        Show(CurrencyIcon, false);
        Show(ItemNameText, false);
        Show(InfoMark, false);
        return;
    }
    const Utilities::Item::ItemUIDisplayData& d = *displayData_;
    // Count with small icon and item name exclude each other: this shows the first pair and hides
    // the name, and the default case below does the reverse. Both set all three, so a slot reused
    // for another kind of item keeps nothing from the last one.
    auto countWithIcon = [this](std::shared_ptr<engine::Sprite> sprite) {
        Show(RewardCountText, true);
        Show(CurrencyIcon, true);
        Show(ItemNameText, false);
        if (CurrencyIcon) CurrencyIcon->SetSprite(std::move(sprite));
    };
    switch (d.RewardType) {
        case RewardType::Currency: {
            const auto& table = Tables::DefCurrency();
            // A missing table or row gives a null sprite, but the count is still shown.
            const DefCurrencyTableRow* row = table ? (*table)[static_cast<CurrencyType>(d.Id)] : nullptr;
            countWithIcon(row != nullptr ? OutgameSprite(std::string(row->SmallIcon)) : nullptr);
            break;
        }
        case RewardType::PilotExp: countWithIcon(OutgameSprite("IconSmall_PowerShot")); break;
        case RewardType::RobotPart: countWithIcon(OutgameSprite("IconSmall_RobotPart")); break;
        case RewardType::PassPoint: countWithIcon(OutgameSprite("IconSmall_RakmoorPass")); break;
        default:
            if (ItemNameText) ItemNameText->SetText(Strings::Get(d.Name));
            Show(ItemNameText, true);
            Show(CurrencyIcon, false);
            Show(RewardCountText, false);
            break;
    }
    if (!d.InfoPopupCompatibility) Show(InfoMark, false);
    const ThumbnailGroup* group = CurrentGroup();
    // Comparing roots leaves just the chosen group visible; with no group at all, every root is
    // hidden.
    for (auto& [type, g] : thumbnailGroups_) Show(g.groupRoot, group != nullptr && g.groupRoot == group->groupRoot);
    if (group == nullptr) return;
    if (engine::Image* thumb = group->thumbnail.Get()) {
        std::shared_ptr<engine::Sprite> sprite;
        // The atlas is asked first. If it has no sprite, the path is tried as a loose resource
        // under Sprites/, with Has checked before Load. If both fail, the null sprite replaces the
        // previous item's thumbnail.
        if (AtlasManager* atlas = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr)
            sprite = atlas->GetSpriteFromRewardType(d.RewardType, d.ThumbnailPath, false);
        engine::Engine* eng = engine::Engine::CurrentOrNull();
        if (!sprite && eng != nullptr && !d.ThumbnailPath.empty() && eng->GetResources().Has("Sprites/" + d.ThumbnailPath))
            sprite = eng->GetResources().Load<engine::Sprite>("Sprites/" + d.ThumbnailPath);
        thumb->SetSprite(sprite);
    }
    // Ungraded items leave the frame colour alone. For graded ones the claimed blend wins over the
    // grade colour, so new data on a claimed slot does not brighten its frame.
    if (engine::Image* frame = group->frame.Get(); frame != nullptr && d.Grade > 0) {
        const UIColorPalette* palette = UIColorPalette::instance();
        frame->SetColor(state_ == ClaimableState::BeenClaimed ? BlendingColor_Claimed
                                                              : (palette != nullptr ? palette->GetGradeColor(d.Grade) : engine::Color::White()));
    }
}

void ItemReward::SetState(ClaimableState value) {
    // Runs ahead of the unchanged-state return on purpose of order: setting Claimable again still
    // reassigns the animator's controller and counts a restart, although nothing else is redone.
    if (value == ClaimableState::Claimable)
        if (engine::GameObject* layer = ClaimableEffectLayer.Get())
            if (auto* animator = layer->GetComponent<engine::Animator>()) {
                animator->SetController(animator->Controller());
                ++claimableRestarts_;
            }
    if (value == state_) return;
    state_ = value;
    GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    // Both overlays go off first and only the matching case turns one back on, so moving from
    // Claimable to BeenClaimed cannot leave the effect running under the check mark.
    Show(Check, false);
    Show(ClaimableEffectLayer, false);
    auto background = [this](const char* name) {
        if (RewardBackground) RewardBackground->SetSprite(OutgameSprite(name));
    };
    switch (value) {
        case ClaimableState::Locked: background("rewardBox3"); break;
        case ClaimableState::Unlocked: background("rewardBox1"); break;
        case ClaimableState::Claimable:
            background("rewardBox1");
            Show(ClaimableEffectLayer, true);
            break;
        case ClaimableState::BeenClaimed:
            background("rewardBox2");
            Show(Check, true);
            break;
        case ClaimableState::LockedByPremiumPass: background("rewardBox4"); break;
        case ClaimableState::Uninitialized: break;
    }
    // The background and overlays need no record, but the info mark and tint do; ApplyTint reads
    // the grade from displayData_ without checking it.
    if (!displayData_) return;
    ApplyInfoMark();
    ApplyTint();
}

void ItemReward::ApplyTint() {
    const bool claimed = state_ == ClaimableState::BeenClaimed;
    const engine::Color tint = claimed ? BlendingColor_Claimed : engine::Color::White();
    const ThumbnailGroup* group = CurrentGroup();
    if (group != nullptr && group->groupRoot) {
        std::vector<engine::Image*> images = group->groupRoot->GetComponentsInChildren<engine::Image>();
        for (engine::Image* image : images) {
            // Images hidden in the hierarchy keep their colour and effect; only what is visible at
            // this moment is tinted.
            if (!image->GetGameObject().ActiveInHierarchy()) continue;
            image->SetColor(tint);
            if (auto* effect = image->GetGameObject().GetComponent<engine::UIEffect>()) effect->SetEnabled(claimed);
        }
        // Must come after the loop, which has just painted the frame with the plain tint if it is
        // visible. Unclaimed frames get their grade colour back here, or white without a palette.
        if (engine::Image* frame = group->frame.Get()) {
            const UIColorPalette* palette = UIColorPalette::instance();
            frame->SetColor(claimed ? BlendingColor_Claimed
                                    : (palette != nullptr ? palette->GetGradeColor(displayData_->Grade) : engine::Color::White()));
        }
    }
    if (CurrencyIcon) CurrencyIcon->SetColor(tint);
    if (RewardCountText) RewardCountText->SetColor(tint);
    if (ItemNameText) ItemNameText->SetColor(tint);
}

// ---- ChargedBattleTokenText --------------------------------------------------------------------------------

std::string ChargedBattleTokenText::Format(std::int32_t value, std::int32_t max) {
    // Below the maximum the text is plain, as in "3 / 5"; at or above it the value is wrapped in a
    // colour tag, so 5 of 5 and 7 of 5 are both highlighted.
    if (value < max) return fmt::format("{} / {}", value, max);
    return fmt::format("<color=#00FFB6>{}</color> / {}", value, max);
}

void ChargedBattleTokenText::OnUpdate() {
    // looked_ limits the component search to one attempt, so an object without a Text does not
    // repeat it on every update.
    if (!Text && !looked_) {
        looked_ = true;
        Text = engine::Ref<engine::Text>(GetGameObject().GetComponent<engine::Text>());
    }
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session == nullptr || !session->Currency) return;
    const std::int32_t value = session->Currency->Get(CurrencyType::BattleToken);
    const auto& table = Tables::DefCurrency();
    const DefCurrencyTableRow* row = table ? (*table)[CurrencyType::BattleToken] : nullptr;
    // Without a currency row the maximum falls to 0, and the label still shows the session's
    // value.
    const std::int32_t max = row != nullptr ? row->MaxValue : 0;
    if (engine::Text* text = Text.Get()) text->SetText(Format(value, max));
    prevValue = value;
}

// ---- HelpButton ---------------------------------------------------------------------------------------------

void HelpButton::OnCreate() {
    engine::Button* button = GetGameObject().GetComponent<engine::Button>();
    if (button == nullptr) return;
    // The listener captures a ref instead of a raw this, so a click that arrives after the button
    // is gone finds null and does nothing.
    const engine::Ref<HelpButton> self(this);
    DravoUIExtensions::SetListener(button->onClick, [self] {
        HelpButton* h = self.Get();
        if (h == nullptr || !h->Bubble) return;
        // A bubble with a GuideBubble component is handed this button's object through SetBubble;
        // any other object is simply toggled, so a second click hides it again.
        if (auto* bubble = h->Bubble->GetComponent<GuideBubble>())
            bubble->SetBubble(&h->GetGameObject());
        else
            h->Bubble->SetActive(!h->Bubble->ActiveSelf());
    });
}
