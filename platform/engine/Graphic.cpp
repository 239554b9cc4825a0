#include "platform/engine/Graphic.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UIEffects.h"

namespace engine {

bool RaycastFiltersAccept(const GameObject& go, Vector2 screenPoint, const Camera* eventCamera) {
    for (const auto& c : go.Components()) {
        const auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get());
        if (!filter || !c->IsActiveAndEnabled()) continue;
        try {
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        } catch (const std::exception& e) {
            rk::Log::Error("{}raycast filter {} on '{}' failed: {}", rk::Log::Prefix("Graphic", "Raycast"), c->TypeName(),
                           go.Name(), e.what());
            return false;
        }
    }
    return true;
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetRectTransform(); }

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(true); }

float Graphic::EffectiveAlpha() const { return color_.a * CanvasGroup::EffectiveAlpha(GetGameObject()); }

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    const Camera* cam = RectTransformUtility::EventCamera(*rt);
    if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, cam)) return false;
    // Raycast filters (a cut-out's hole, a sprite's shape) refine the rectangle.
    if (!RaycastFiltersAccept(GetGameObject(), screenPoint, cam)) return false;
    // Masks above clip the hit.
    for (const GameObject* g = GetGameObject().Parent(); g; g = g->Parent())
        if (g->GetComponent<RectMask>() && g->GetRectTransform())
            if (!RectTransformUtility::RectangleContainsScreenPoint(*g->GetRectTransform(), screenPoint, cam)) return false;
    return true;
}

Vector2 Image::PreferredSize() const {
    if (!sprite_) return {};
    const Canvas* c = GetCanvas();
    const float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100;
    const float ref = c ? c->referencePixelsPerUnit : 100;
    return {static_cast<float>(sprite_->width) * ref / ppu, static_cast<float>(sprite_->height) * ref / ppu};
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    if (Attached()) LayoutMarks::MarkIfMeasured(GetGameObject());
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !sprite_) return;
    const Vector2 size = PreferredSize();
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(size);
}

// ---- rich text ---------------------------------------------------------------------------------

namespace RichText {
namespace {
struct Tag {
    std::size_t begin, end;  // [begin, end) in the text
    std::string name;        // "b", "i", "size", "color"
    std::string value;
    bool closing;
};

bool ParseTag(std::string_view text, std::size_t at, Tag& tag) {
    const std::size_t close = text.find('>', at);
    if (close == std::string_view::npos) return false;
    std::string_view inner = text.substr(at + 1, close - at - 1);
    tag.begin = at;
    tag.end = close + 1;
    tag.closing = !inner.empty() && inner[0] == '/';
    if (tag.closing) inner.remove_prefix(1);
    const std::size_t eq = inner.find('=');
    std::string name(inner.substr(0, eq));
    tag.name = rk::text::ToLowerAscii(name);
    tag.value = eq == std::string_view::npos ? std::string() : std::string(inner.substr(eq + 1));
    if (tag.name == "b" || tag.name == "i") return eq == std::string_view::npos;
    if (tag.name == "size") {
        if (tag.closing) return eq == std::string_view::npos;
        return rk::text::ParseInt64(tag.value).has_value() && *rk::text::ParseInt64(tag.value) > 0;
    }
    if (tag.name == "color") {
        if (tag.closing) return eq == std::string_view::npos;
        return !tag.value.empty() && tag.value.find_first_of("<> ") == std::string::npos;
    }
    return false;
}
}  // namespace

std::vector<Run> Parse(std::string_view text) {
    // 1. Find candidate tags. 2. Pair opening and closing tags as a stack per name would; a tag
    // without a partner stays literal text.
    std::vector<Tag> tags;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        Tag t;
        if (ParseTag(text, i, t)) {
            tags.push_back(t);
            i = t.end - 1;
        }
    }
    std::vector<bool> markup(tags.size(), false);
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (!tags[k].closing) {
            open.push_back(k);
            continue;
        }
        // Close the nearest open tag of the same name; tags opened after it and still open
        // stay literal.
        for (std::size_t j = open.size(); j-- > 0;) {
            if (tags[open[j]].name == tags[k].name) {
                markup[open[j]] = markup[k] = true;
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(j), open.end());
                break;
            }
        }
    }
    std::vector<Run> runs;
    Run current;
    std::vector<Run> styleStack;
    std::size_t pos = 0;
    auto flush = [&] {
        if (!current.text.empty()) runs.push_back(current);
        current.text.clear();
    };
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (!markup[k]) continue;
        current.text += text.substr(pos, tags[k].begin - pos);
        pos = tags[k].end;
        flush();
        const Tag& t = tags[k];
        if (!t.closing) {
            styleStack.push_back(current);
            if (t.name == "b") current.bold = true;
            if (t.name == "i") current.italic = true;
            if (t.name == "size") current.size = static_cast<float>(*rk::text::ParseInt64(t.value));
            if (t.name == "color") current.color = t.value;
        } else if (!styleStack.empty()) {
            current = styleStack.back();
            current.text.clear();
            styleStack.pop_back();
        }
    }
    current.text += text.substr(pos);
    flush();
    return runs;
}

std::string Strip(std::string_view text) {
    std::string out;
    for (auto& r : Parse(text)) out += r.text;
    return out;
}
}  // namespace RichText

std::string Text::VisibleText() const { return richText_ ? RichText::Strip(text_) : text_; }

namespace {
bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x20000 && cp <= 0x3FFFD);
}
TextMeasurer* CurrentMeasurer() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetTextMeasurer() : nullptr;
}
float Advance(TextMeasurer* m, const std::string& font, const RichText::Run& run, float size, char32_t cp) {
    if (cp == '\n') return 0.0f;
    if (m) return m->Advance(font, size, run.bold, run.italic, cp);
    return IsWide(cp) ? size : size * 0.5f;
}
float MeasureLine(TextMeasurer* m, const std::string& font, const RichText::Run& run, std::string_view line, float size) {
    float w = 0;
    for (std::size_t i = 0; i < line.size();) {
        const char32_t cp = rk::text::DecodeUtf8(line, i);
        w += Advance(m, font, run, size, cp);
    }
    return w;
}
}  // namespace

void Text::Changed() {
    changed_ = true;
    measured_ = false;
    if (Attached()) LayoutMarks::MarkIfMeasured(GetGameObject());
}

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Changed();
}

void Text::SetText(std::string_view t) {
    if (t == text_) return;
    text_.assign(t);
    Changed();
}

void Text::SetFontName(std::string f) {
    if (f == font_) return;
    font_ = std::move(f);
    Changed();
}

void Text::Measure() const {
    const TextMeasurer* measurer = CurrentMeasurer();
    if (measured_ && measurer == measuredWith_) return;
    ++LayoutWorkDone().textMeasures;
    preferredWidth_ = MeasureWidth();
    preferredHeight_ = MeasureHeight();
    measuredWith_ = measurer;
    measured_ = true;
}

float Text::PreferredWidth() const {
    Measure();
    return preferredWidth_;
}

float Text::PreferredHeight() const {
    Measure();
    return preferredHeight_;
}

float Text::MeasureWidth() const {
    float widest = 0, line = 0;
    TextMeasurer* measurer = CurrentMeasurer();
    auto runs = richText_ ? RichText::Parse(text_) : std::vector<RichText::Run>{RichText::Run{text_}};
    for (auto& r : runs) {
        const float size = r.size > 0 ? r.size : fontSize_;
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = r.text.find('\n', start);
            line += MeasureLine(measurer, font_, r, std::string_view(r.text).substr(start, nl == std::string::npos ? std::string::npos : nl - start), size);
            if (nl == std::string::npos) break;
            widest = std::max(widest, line);
            line = 0;
            start = nl + 1;
        }
    }
    return std::max(widest, line);
}

float Text::MeasureHeight() const {
    const std::string visible = VisibleText();
    if (visible.empty()) return 0;
    const auto lines = 1 + std::count(visible.begin(), visible.end(), '\n');
    return static_cast<float>(lines) * fontSize_ * lineSpacing_;
}

const TextInfo& Text::ForceMeshUpdate() {
    ++LayoutWorkDone().textMeasures;
    TextInfo info;
    TextMeasurer* measurer = CurrentMeasurer();
    auto runs = richText_ ? RichText::Parse(text_) : std::vector<RichText::Run>{RichText::Run{text_}};
    float x = 0;
    float baseLine = -0.8f * fontSize_;
    int line = 0;
    for (const auto& r : runs) {
        const float size = r.size > 0 ? r.size : fontSize_;
        for (std::size_t i = 0; i < r.text.size();) {
            const char32_t cp = rk::text::DecodeUtf8(r.text, i);
            TextCharacterInfo c;
            c.character = cp;
            c.lineNumber = line;
            c.baseLine = baseLine;
            const float advance = Advance(measurer, font_, r, size, cp);
            c.bottomLeft = {x, baseLine - 0.2f * size};
            c.topRight = {x + advance, baseLine + 0.8f * size};
            c.isVisible = cp > 0x20 && cp != 0x7F && cp != 0xA0 && cp != 0x3000;
            if (c.isVisible) {
                c.vertexIndex = static_cast<int>(info.vertices.size());
                info.vertices.push_back({c.bottomLeft.x, c.bottomLeft.y, 0});
                info.vertices.push_back({c.bottomLeft.x, c.topRight.y, 0});
                info.vertices.push_back({c.topRight.x, c.topRight.y, 0});
                info.vertices.push_back({c.topRight.x, c.bottomLeft.y, 0});
            }
            info.characterInfo.push_back(c);
            if (cp == '\n') {
                ++line;
                x = 0;
                baseLine -= fontSize_ * lineSpacing_;
            } else {
                x += advance;
            }
        }
    }
    info.characterCount = static_cast<int>(info.characterInfo.size());
    info.lineCount = info.characterCount > 0 ? line + 1 : 0;
    info_ = std::move(info);
    displayed_ = info_.vertices;
    changed_ = false;
    return info_;
}

void Text::UpdateVertexData(std::vector<Vector3> vertices) {
    if (vertices.size() != info_.vertices.size())
        throw std::invalid_argument("Text::UpdateVertexData: " + std::to_string(vertices.size()) + " vertices for a mesh of " +
                                    std::to_string(info_.vertices.size()));
    displayed_ = std::move(vertices);
}

}  // namespace engine
