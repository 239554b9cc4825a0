#pragma once
// Tints the images of a level-up or heal-kit effect: a plain translucent white, or the colour of
// a skill grade.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class ButtonGradeEffect : public engine::Component {
public:
    struct Rgba8 {
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    // Indexed by grade - 1.
    std::vector<Rgba8> gradeColors;

    // Every image on an active object of the effect (its own included): (1, 1, 1, 150/255).
    void SetColor();
    // The same with the grade's colour; a grade without a colour is logged and changes nothing.
    void SetColor(int grade);

private:
    void Paint(engine::Color color);
};
