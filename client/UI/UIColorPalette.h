#pragma once
// The shared UI colours (item grades, skin card backgrounds, a few texts), read from the document
// "UIColorPalette": an object of colour names, each four numbers 0 to 1 (red, green, blue,
// alpha). A document that does not parse, lacks a colour or holds a value outside 0..1 is
// damaged: it is logged and counts as missing.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

class UIColorPalette {
public:
    enum class GradeType { None = 0, Normal = 1, Rare = 2, Epic = 3, Limited = 4 };
    static constexpr std::string_view ResourcePath = "UIColorPalette";

    engine::Color Grade_None, Grade_Normal, Grade_Rare, Grade_Epic, Grade_Limited;
    std::array<engine::Color, 8> Skin_BG{};  // Skin_BG_01 .. Skin_BG_08
    engine::Color Text_Unavailable, Text_Currency_Gold, Text_Currency_Diamond;

    // Loaded on first use and kept; while it cannot be loaded, "Not Found UI Color Palette" is
    // logged, none is returned and the next call tries again.
    static UIColorPalette* instance();
    // Forgets the kept palette (tests, a soft restart).
    static void Reset();
    // The palette of a document, or none (with the reason) when it is damaged.
    static std::optional<UIColorPalette> Parse(std::string_view json, std::string* error = nullptr);

    engine::Color GetGradeColor(GradeType gradeType) const { return GetGradeColor(static_cast<int>(gradeType)); }
    // 0 to 4: the grade colours; anything else opaque black.
    engine::Color GetGradeColor(int grade) const;
    // An exact match of "SkinBg\SkinBg_Normal_01" .. "_08" (one back slash); anything else black.
    engine::Color GetSkinBGColor(std::string_view colorPath) const;
};

namespace engine {
class UIEffect;
}

// Fades the colour factor of the UI effect on its object towards a goal over a duration.
class UIEffect_AddModeHelper : public engine::Component {
public:
    // Starts another fade; a running one is not stopped.
    void Play(float goalValue, float duration);
    // Stops the most recently started fade; the factor stays where it is.
    void Stop();

private:
    engine::Routine Fade(float goal, float duration);
    engine::UIEffect* effect_ = nullptr;
    engine::RoutineHandle last_;
};
