/*
 * Turns tag strings into placed tags under a panel. The container splits and checks a string,
 * fetches a tag instance and hands it the kind, colour and text. The tag then sizes itself around
 * its text, and only after that can the container read its width and choose between the current
 * line and the next. The running position is kept in lastTagPosX and currentHeight, and
 * currentHeight goes down from 0 into negative numbers. RegisterUnitTag puts the builder under the
 * path the container fetches from, so it belongs before the first layout.
 */
#include "client/Lobby/UnitTag.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "client/Lobby/ShopCommon.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

// Keeps empty pieces: "a//b" gives three parts, and an empty text gives none.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    // The braces matter: with parentheses this line would declare a function instead of a stream.
    std::stringstream in{std::string(text)};
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline reports no empty piece after a final separator, so it is added here. "#FFF/CC/" thus
    // has three parts, the last one empty.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// The value of one hexadecimal digit, or -1, which ParseHtmlColor uses to reject the text before
// it computes anything.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// With pivot and anchors on the parent's left edge, an anchored x is the distance from that edge
// and the size delta is the plain width. UnitTag::Layout counts on both.
void SetLeftMiddle(engine::RectTransform* rect) {
    if (rect == nullptr) return;
    rect->SetPivot({0, 0.5f});
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
}

engine::RectTransform* RectOf(const engine::Component* c) {
    return c != nullptr ? c->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// The match is exact and case-sensitive: "CC" is found, "cc" is not.
std::optional<UnitTagType> UnitTagTypeOf(std::string_view name) {
    static constexpr std::pair<std::string_view, UnitTagType> names[] = {
        {"DIFF", UnitTagType::DIFF},     {"RANGE", UnitTagType::RANGE},     {"OTHER", UnitTagType::OTHER},
        {"ATTACK", UnitTagType::ATTACK}, {"CC", UnitTagType::CC},           {"UTILITY", UnitTagType::UTILITY},
        {"DEFENCE", UnitTagType::DEFENCE}, {"SUPPORT", UnitTagType::SUPPORT}};
    for (const auto& [n, t] : names)
        if (n == name) return t;
    return std::nullopt;
}

// Leaves `out` untouched when it returns false, so a caller can preset a fallback colour. Without
// an alpha part the colour is opaque.
bool ParseHtmlColor(std::string_view text, engine::Color& out) {
    if (text.empty() || text.front() != '#') return false;
    text.remove_prefix(1);
    for (char c : text)
        if (Hex(c) < 0) return false;
    auto pair = [&](std::size_t i) { return static_cast<float>(Hex(text[i]) * 16 + Hex(text[i + 1])) / 255.0f; };
    // A single digit stands for itself doubled, hence the 17: "8" is 8 * 17 = 136, the same as
    // "88".
    auto single = [&](std::size_t i) { return static_cast<float>(Hex(text[i]) * 17) / 255.0f; };
    // Four digits are taken too, the last one as alpha.
    if (text.size() == 3 || text.size() == 4) {
        out = {single(0), single(1), single(2), text.size() == 4 ? single(3) : 1.0f};
        return true;
    }
    if (text.size() == 6 || text.size() == 8) {
        out = {pair(0), pair(2), pair(4), text.size() == 8 ? pair(6) : 1.0f};
        return true;
    }
    return false;
}

// ---- UnitTag -------------------------------------------------------------------------------------

void UnitTag::OnCloned(const engine::CloneMap& map) {
    BackgroundImage = map.Remap(BackgroundImage);
    TagIcon = map.Remap(TagIcon);
    TagText = map.Remap(TagText);
}

void UnitTag::OnCreate() {
    SetLeftMiddle(RectOf(TagIcon.Get()));
    SetLeftMiddle(RectOf(TagText.Get()));
}

engine::RectTransform* UnitTag::ButtonRect() const { return GetGameObject().GetComponent<engine::RectTransform>(); }

float UnitTag::GetSizeX() const {
    const engine::RectTransform* r = ButtonRect();
    return r != nullptr ? r->SizeDelta().x : 0;
}
float UnitTag::GetSizeY() const {
    const engine::RectTransform* r = ButtonRect();
    return r != nullptr ? r->SizeDelta().y : 0;
}

std::string UnitTag::GetIconSprite(std::int32_t tagType) {
    switch (static_cast<UnitTagType>(tagType)) {
        case UnitTagType::DIFF: return "img_skill_difficulty";
        case UnitTagType::RANGE: return "img_skill_scope";
        case UnitTagType::ATTACK: return "img_stat_attack";
        case UnitTagType::CC: return "img_stat_cc";
        case UnitTagType::UTILITY: return "img_stat_utility";
        case UnitTagType::DEFENCE: return "img_stat_defence";
        case UnitTagType::SUPPORT: return "img_stat_support";
        default: return "";
    }
}

// The order counts: Layout measures the text and reads both size limits and currentTagType, so all
// of them are set before it runs.
void UnitTag::SetUnitTag(std::int32_t tagType, float r, float g, float b, float a, const std::string& text, float minSizeX,
                         float maxSizeX) {
    if (engine::Image* bg = BackgroundImage.Get()) bg->SetColor({r, g, b, a});
    if (engine::Text* t = TagText.Get()) t->SetText(text);
    minButtonSizeX = minSizeX;
    maxButtonSizeX = maxSizeX;
    currentTagType = static_cast<UnitTagType>(tagType);
    Layout(currentTagType != UnitTagType::OTHER);
}

// Fits the button to its text within the two limits. With the prefab's 24 wide icon and the
// default paddings, everything but the text takes 10 + 24 + 4 + 10 = 48. Under limits of 60 and
// 200, a text 5 wide gives a button of 60, one 50 wide gives 98, and one 180 wide gives 200 with
// 152 left for the text.
void UnitTag::Layout(bool withIcon) {
    engine::RectTransform* button = ButtonRect();
    engine::RectTransform* iconRect = RectOf(TagIcon.Get());
    engine::RectTransform* textRect = RectOf(TagText.Get());
    if (button == nullptr || textRect == nullptr) return;
    const float height = button->SizeDelta().y;
    const float preferred = TagText->PreferredWidth();
    float iconWidth = 0;
    if (withIcon && iconRect != nullptr) {
        // A reused tag may have had its icon hidden by an earlier kind, so it is switched on
        // again.
        TagIcon->GetGameObject().SetActive(true);
        TagIcon->SetSprite(ShopCommon::AtlasSprite(AtlasManager::eAtlasTypes::UI_Outgame, GetIconSprite(static_cast<std::int32_t>(currentTagType))));
        iconWidth = iconRect->SizeDelta().x;
    } else if (TagIcon) {
        TagIcon->GetGameObject().SetActive(false);
        withIcon = false;
    }
    const float gap = withIcon ? iconWidth + Spacing : 0;
    const float content = LeftPadding + gap + preferred + RightPadding;
    // The width that is not text; at either limit the text rect gets what remains.
    const float fixed = LeftPadding + gap + RightPadding;
    if (content < minButtonSizeX) {
        button->SetSizeDelta({minButtonSizeX, height});
        textRect->SetSizeDelta({minButtonSizeX - fixed, height});
    } else if (content < maxButtonSizeX) {
        button->SetSizeDelta({content, height});
        textRect->SetSizeDelta({preferred, textRect->SizeDelta().y});
    } else {
        button->SetSizeDelta({maxButtonSizeX, height});
        textRect->SetSizeDelta({maxButtonSizeX - fixed, height});
    }
    if (withIcon) iconRect->SetAnchoredPosition({LeftPadding, iconRect->AnchoredPosition().y});
    textRect->SetAnchoredPosition({LeftPadding + gap, textRect->AnchoredPosition().y});
}

// ---- UnitTagContainer ------------------------------------------------------------------------------

void UnitTagContainer::Clear() {
    // A reference whose tag is gone is passed over; the others go back to the pool.
    for (auto& tag : unitTags)
        if (UnitTag* t = tag.Get()) InstancePool::Release(&t->GetGameObject());
    unitTags.clear();
}

void UnitTagContainer::SetUnitTags(const std::vector<std::string>& tags) {
    Clear();
    // The conditional yields a copy of the list, so handing CurrentTags() back in is fine.
    Layout(tags.empty() ? Split(DefaultTags, ',') : tags, true, true);
}

void UnitTagContainer::TetsSetUnitTags() { Layout(Split(TestTags, ','), false, false); }

void UnitTagContainer::TestClear() {
    // The references are dropped before the instances behind them are destroyed.
    unitTags.clear();
    if (engine::RectTransform* panel = TagPanel.Get()) {
        // The loop runs over a copy, as destroying a child changes the panel's own list.
        const std::vector<engine::GameObject*> children = panel->GetGameObject().Children();
        for (engine::GameObject* child : children) GetEngine().DestroyImmediate(child);
    }
}

// Skips a bad tag string and goes on with the next; a skipped one takes no room. `localise` looks
// the key up in Strings, and `pooled` chooses between pool instances and unmanaged ones.
void UnitTagContainer::Layout(const std::vector<std::string>& tags, bool localise, bool pooled) {
    engine::RectTransform* panel = TagPanel.Get();
    if (panel == nullptr) {
        rk::Log::Warning("[UnitTagContainer.SetUnitTags] no tag panel");
        return;
    }
    maxSizeX = panel->SizeDelta().x;
    maxSizeY = panel->SizeDelta().y;
    currentTags_ = tags;
    lastTagPosX = 0;
    currentHeight = 0;
    for (const std::string& spec : tags) {
        // Stops once another line step below the current line would pass the panel's bottom. With
        // tags 32 high, a spacing of 6 and a panel 100 high, a line at -38 still takes tags (-76),
        // but one at -76 does not (-114).
        if (currentHeight - tagHeight - LineSpacing < -maxSizeY) break;
        if (spec == "NewLine") {
            currentHeight -= LineSpacing + tagHeight;
            lastTagPosX = 0;
            continue;
        }
        const std::vector<std::string> parts = Split(spec, '/');
        // Parts after the third are ignored.
        const std::optional<UnitTagType> kind = parts.size() >= 3 ? UnitTagTypeOf(parts[1]) : std::nullopt;
        if (!kind) {
            rk::Log::Warning("[UnitTagContainer.SetUnitTags] '{}' is not a colour/kind/key tag; skipped", spec);
            continue;
        }
        std::string text = localise ? Strings::Get(parts[2]) : parts[2];
        // One leading '$' is dropped before the emptiness check, so a lone "$" counts as no text.
        if (!text.empty() && text.front() == '$') text.erase(0, 1);
        if (text.empty()) {
            rk::Log::Warning("[UnitTagContainer.SetUnitTags] '{}' has no text; skipped", spec);
            continue;
        }
        // White stays in place when the colour cannot be parsed.
        engine::Color color = engine::Color::White();
        if (!ParseHtmlColor(parts[0], color))
            rk::Log::Warning("[UnitTagContainer.SetUnitTags] '{}' is not a colour; the tag is white", parts[0]);
        UnitTag* tag = pooled ? InstancePool::Fetch<UnitTag>(UnitTag::ResourcePath, InstancePool::Category::Outgame, &panel->GetGameObject())
                              : InstancePool::FetchUnmanaged<UnitTag>(UnitTag::ResourcePath, &panel->GetGameObject());
        if (tag == nullptr) {
            rk::Log::Error("[UnitTagContainer.SetUnitTags] no tag prefab at {}", UnitTag::ResourcePath);
            // Every tag uses the same path, so the rest of the list would fail too; tags already
            // placed stay.
            return;
        }
        unitTags.emplace_back(tag);
        tag->SetUnitTag(static_cast<std::int32_t>(*kind), color.r, color.g, color.b, color.a, text, TagMinSizeX, TagMaxSizeX);
        // Measured on the first tag and kept for later layouts; all lines share this height.
        if (tagHeight < 1) tagHeight = tag->GetSizeY();
        const float w = tag->GetSizeX();
        engine::RectTransform* rect = tag->GetGameObject().GetComponent<engine::RectTransform>();
        engine::Vector2 at{0, currentHeight};
        // True at the start of a line. The tag goes to x 0 without spacing and without a width
        // check, so one wider than the panel does not wrap again and again.
        if (!(lastTagPosX > std::numeric_limits<float>::min())) {
            lastTagPosX = w;
        } else {
            // In a panel 200 wide, a tag of 100 ends at 100 and the next, 80 wide, goes to 110 and
            // ends at 190. A third of 60 would end at 260, so it opens a new line.
            const float x = lastTagPosX + TagSpacing;
            if (x + w > maxSizeX) {
                currentHeight -= LineSpacing + tagHeight;
                at = {0, currentHeight};
                lastTagPosX = w;
            } else {
                at = {x, currentHeight};
                lastTagPosX = x + w;
            }
        }
        if (rect != nullptr) {
            // Anchored to the panel's top left corner, so `at` is an offset from there with y
            // negative downwards.
            rect->SetPivot({0, 1});
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({0, 1});
            rect->SetAnchoredPosition(at);
        }
    }
}

// ---- prefab ------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;

// The width of 100 is only a start, since UnitTag::Layout replaces it. The height of 32 stays and
// becomes the container's line height, and the icon's 24 is the width Layout reserves.
void BuildUnitTag(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({100, 32});
    auto& tag = root.AddComponent<UnitTag>();
    tag.BackgroundImage = RefOf(AddFill(root));
    tag.TagIcon = RefOf(Picture(root, "TagIcon", {0, 0}, {24, 24}));
    tag.TagText = RefOf(Label(root, "TagText", {0, 0}, 16, {60, 28}, engine::Text::Anchor::MiddleLeft));
}

}  // namespace

void RegisterUnitTag() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RegisterPrefab(UnitTag::ResourcePath, BuildUnitTag);
}
