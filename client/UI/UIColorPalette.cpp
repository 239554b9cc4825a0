/*
 * Loads the shared palette once, looks colours up by grade number or skin path, and fades an
 * effect's colour factor. On the first call instance() fetches the document through InstancePool
 * and hands its text to Parse, which checks each colour with ReadColor and yields a whole palette
 * or none. The result stays in the slot returned by Kept() until Reset empties it. The fade is
 * independent of the palette: a routine that writes the factor once per frame.
 */
#include "client/UI/UIColorPalette.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UIEffects.h"

namespace {
// Returns the slot by reference, so instance() can fill it and Reset can empty it.
std::unique_ptr<UIColorPalette>& Kept() {
    static std::unique_ptr<UIColorPalette> palette;
    return palette;
}

// Writes out only after all four numbers pass, and error only when it returns false.
bool ReadColor(const nlohmann::json& doc, const std::string& name, engine::Color& out, std::string& error) {
    const auto it = doc.find(name);
    if (it == doc.end() || !it->is_array() || it->size() != 4) {
        error = "colour '" + name + "' is missing or not four numbers";
        return false;
    }
    float v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const nlohmann::json& n = (*it)[i];
        if (!n.is_number()) {
            error = "colour '" + name + "' holds a value that is not a number";
            return false;
        }
        v[i] = n.get<float>();
        // The negated form also refuses NaN, for which both comparisons are false. The ends 0 and
        // 1 are allowed.
        if (!(v[i] >= 0 && v[i] <= 1)) {
            error = "colour '" + name + "' holds a value outside 0..1";
            return false;
        }
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
}  // namespace

std::optional<UIColorPalette> UIColorPalette::Parse(std::string_view json, std::string* error) {
    std::string why;
    // The last argument turns exceptions off: malformed text gives a discarded value, which fails
    // is_object() just as "[1,2]" does.
    const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    UIColorPalette p;
    bool ok = doc.is_object();
    if (!ok) why = "not a JSON object";
    const std::pair<const char*, engine::Color*> named[] = {
        {"Grade_None", &p.Grade_None},       {"Grade_Normal", &p.Grade_Normal},
        {"Grade_Rare", &p.Grade_Rare},       {"Grade_Epic", &p.Grade_Epic},
        {"Grade_Limited", &p.Grade_Limited}, {"Text_Unavailable", &p.Text_Unavailable},
        {"Text_Currency_Gold", &p.Text_Currency_Gold}, {"Text_Currency_Diamond", &p.Text_Currency_Diamond}};
    // Once one colour fails the rest are skipped, so the reason names the first bad one.
    for (const auto& [name, slot] : named)
        if (ok) ok = ReadColor(doc, name, *slot, why);
    // Index 0 reads "Skin_BG_01" and index 7 "Skin_BG_08"; the fixed zero in the name suits
    // one-digit numbers only.
    for (std::size_t i = 0; ok && i < p.Skin_BG.size(); ++i)
        ok = ReadColor(doc, "Skin_BG_0" + std::to_string(i + 1), p.Skin_BG[i], why);
    if (!ok) {
        if (error) *error = why;
        return std::nullopt;
    }
    return p;
}

UIColorPalette* UIColorPalette::instance() {
    std::unique_ptr<UIColorPalette>& kept = Kept();
    if (!kept) {
        // The document comes as text, or as bytes from a content folder (it has no extension).
        std::optional<std::string> text;
        // An exception while loading is logged here and then ends like a missing document, so
        // callers only have to check for null.
        try {
            const auto asset = InstancePool::GetCachedResource<engine::Asset>(ResourcePath);
            if (const auto* t = dynamic_cast<const engine::TextAsset*>(asset.get())) text = t->text;
            if (const auto* b = dynamic_cast<const engine::BytesAsset*>(asset.get())) text = std::string(b->bytes.begin(), b->bytes.end());
        } catch (const std::exception& e) {
            rk::Log::Error("{}{}", rk::Log::Prefix("UIColorPalette", "instance"), e.what());
        }
        if (text) {
            std::string why;
            if (auto parsed = Parse(*text, &why))
                kept = std::make_unique<UIColorPalette>(*parsed);
            else
                rk::Log::Error("{}damaged palette document: {}", rk::Log::Prefix("UIColorPalette", "instance"), why);
        }
        if (!kept) {
            rk::Log::Error("Not Found UI Color Palette");
            return nullptr;
        }
    }
    return kept.get();
}

// Destroys the palette, so pointers obtained earlier from instance() must not be used afterwards.
void UIColorPalette::Reset() { Kept().reset(); }

engine::Color UIColorPalette::GetGradeColor(int grade) const {
    switch (grade) {
        case 0: return Grade_None;
        case 1: return Grade_Normal;
        case 2: return Grade_Rare;
        case 3: return Grade_Epic;
        case 4: return Grade_Limited;
        default: return engine::Color::Black();
    }
}

engine::Color UIColorPalette::GetSkinBGColor(std::string_view colorPath) const {
    constexpr std::string_view prefix = "SkinBg\\SkinBg_Normal_0";
    // The length check leaves exactly one character after the prefix: "..._011" is too long.
    if (colorPath.size() == prefix.size() + 1 && colorPath.substr(0, prefix.size()) == prefix) {
        const char d = colorPath.back();
        // "_03" gives index 2. Refusing '0' and '9' keeps the index inside the eight entries.
        if (d >= '1' && d <= '8') return Skin_BG[static_cast<std::size_t>(d - '1')];
    }
    return engine::Color::Black();
}

void UIEffect_AddModeHelper::Play(float goalValue, float duration) {
    // Looked up on the first Play and kept; if none was found, the next Play looks again.
    if (!effect_) effect_ = GetGameObject().GetComponent<engine::UIEffect>();
    last_ = StartRoutine(Fade(goalValue, duration), "fade");
}

void UIEffect_AddModeHelper::Stop() { last_.Stop(); }

engine::Routine UIEffect_AddModeHelper::Fade(float goal, float duration) {
    const engine::Ref<engine::UIEffect> effect(effect_);
    const float start = effect ? effect->ColorFactor() : 0.0f;
    float elapsed = 0;
    // A duration of 0 or less skips the loop, so the factor is left alone and the division is
    // never reached.
    while (elapsed < duration) {
        elapsed += static_cast<float>(GetEngine().DeltaTime());
        // Each step starts from the fixed start value, not the current factor. The clamp stops a
        // long last frame from overshooting: 0.6 s of 0.5 s counts as 1, which is the goal.
        if (engine::UIEffect* e = effect.Get()) e->SetColorFactor(start + std::clamp(elapsed / duration, 0.0f, 1.0f) * (goal - start));
        co_await engine::NextFrame();
    }
}
