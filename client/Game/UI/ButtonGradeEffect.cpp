/*
 * Recolours the images under the effect's object, either with one fixed colour or with the list
 * entry of a grade counted from 1.
 */
#include "client/Game/UI/ButtonGradeEffect.h"

#include "platform/base/Log.h"
#include "platform/engine/Graphic.h"

void ButtonGradeEffect::Paint(engine::Color color) {
    // Images on active objects only (the effect's own object included).
    for (engine::Image* image : GetGameObject().GetComponentsInChildren<engine::Image>(false)) image->SetColor(color);
}

void ButtonGradeEffect::SetColor() { Paint({1, 1, 1, 150.0f / 255.0f}); }

void ButtonGradeEffect::SetColor(int grade) {
    // Tested before the subtraction below, so a grade of 0 cannot wrap to a huge index. With three
    // colours, grades 1 to 3 pass.
    if (grade < 1 || static_cast<std::size_t>(grade) > gradeColors.size()) {
        rk::Log::Warning("{}no colour for grade {}", rk::Log::Prefix("ButtonGradeEffect", "SetColor"), grade);
        return;
    }
    const Rgba8 c = gradeColors[static_cast<std::size_t>(grade - 1)];
    Paint({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
}
