#pragma once
// Unit tags: a small coloured label with an optional kind icon and a localised word describing
// a unit (a trait such as stun or long range), and a container that lays a list of them out left
// to right in a panel, wrapping to a new line when a tag does not fit. The tags come from
// tag strings "colour/KIND/key" ("#BC281C/CC/Tag_Stun"); "NewLine" breaks the line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"

enum class UnitTagType : std::int32_t { DIFF = 0, RANGE = 1, OTHER = 2, ATTACK = 3, CC = 4, UTILITY = 5, DEFENCE = 6, SUPPORT = 7 };

// The kind of a name as written ("CC"), or nothing.
std::optional<UnitTagType> UnitTagTypeOf(std::string_view name);
// "#RGB", "#RRGGBB" or "#RRGGBBAA" (hexadecimal digits, either case); false for anything else.
bool ParseHtmlColor(std::string_view text, engine::Color& out);

class UnitTag : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/UnitTag";

    engine::Ref<engine::Image> BackgroundImage, TagIcon;
    engine::Ref<engine::Text> TagText;
    float LeftPadding = 10, RightPadding = 10, Spacing = 4;
    float minButtonSizeX = 0, maxButtonSizeX = 0;
    UnitTagType currentTagType = UnitTagType::OTHER;

    void SetUnitTag(std::int32_t tagType, float r, float g, float b, float a, const std::string& text, float minSizeX, float maxSizeX);
    float GetSizeX() const;
    float GetSizeY() const;
    // The outgame atlas sprite name of the kind's icon ("" for OTHER and unknown kinds).
    static std::string GetIconSprite(std::int32_t tagType);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Layout(bool withIcon);
    engine::RectTransform* ButtonRect() const;
};

class UnitTagContainer : public engine::Component {
public:
    static constexpr std::string_view DefaultTags = "#FFFFFF/DIFF/Tag1,#FF0F0F/OTHER/Tag2";

    engine::Ref<engine::RectTransform> TagPanel;
    float TagMinSizeX = 60, TagMaxSizeX = 200, TagSpacing = 10, LineSpacing = 6;
    std::string TestTags = "#BC281C/ATTACK/Tag_KeepDamage,#BC281C/CC/Tag_Stun";

    // Lays the tag strings out (an empty list: the two default ones). A tag string with
    // fewer than three parts, an unknown kind or an empty text is skipped and logged.
    void SetUnitTags(const std::vector<std::string>& tags);
    // Returns every placed tag to the pool.
    void Clear();
    const std::vector<std::string>& CurrentTags() const { return currentTags_; }
    const std::vector<engine::Ref<UnitTag>>& Tags() const { return unitTags; }
    // The test entry points: TestTags laid out with the keys shown as written, on new instances.
    void TetsSetUnitTags();
    void TestClear();

protected:
    void OnCloned(const engine::CloneMap& map) override { TagPanel = map.Remap(TagPanel); }

private:
    void Layout(const std::vector<std::string>& tags, bool localise, bool pooled);
    std::vector<engine::Ref<UnitTag>> unitTags;
    std::vector<std::string> currentTags_;
    float lastTagPosX = 0, currentHeight = 0, tagHeight = 0, maxSizeX = 0, maxSizeY = 0;
};

// Registers the tag's prefab (once; later calls do nothing).
void RegisterUnitTag();
