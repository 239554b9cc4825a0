/*
 * Implements hit testing for drawable UI elements, sprite sizing, and the markup parsing,
 * measuring and mesh layout of texts. Text passes through one route: ForEachShownRun splits the
 * stored string into styled runs, and width, height and mesh are each built from those runs, so
 * all three agree on what is markup and what is literal. Changed drops the cached sizes and flags
 * the mesh as stale; sizes are measured again when next asked for, while the mesh waits for
 * ForceMeshUpdate. Rich text walks share lists per thread, and a nested walk falls back to its
 * own.
 */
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

// Stops at the first refusal, so later filters may not be asked. With no active filter on the
// object the point is accepted.
bool RaycastFiltersAccept(const GameObject& go, Vector2 screenPoint, const Camera* eventCamera) {
    for (const auto& c : go.Components()) {
        // The filter interface does not derive from Component, so only a dynamic cast can find it
        // among the components.
        const auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get());
        if (!filter || !c->IsActiveAndEnabled()) continue;
        try {
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        } catch (const std::exception& e) {
            rk::Log::Error("{}raycast filter {} on '{}' failed: {}", rk::Log::Prefix("Graphic", "Raycast"), c->TypeName(),
                           go.Name(), e.what());
            // A failing filter counts as a refusal, which keeps its exception out of the hit test
            // and lets the point fall through to whatever lies behind.
            return false;
        }
    }
    return true;
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetRectTransform(); }

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(true); }

float Graphic::EffectiveAlpha() const { return color_.a * CanvasGroup::EffectiveAlpha(GetGameObject()); }

// Goes from the cheap rectangle test to the filters and then up through the ancestors, using one
// camera for all of them. The ancestor walk starts at the parent, so a RectMask on the graphic's
// own object does not clip it. The raycast target flag is not read here; the caller has to choose
// by it.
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

// Scales pixels by the canvas reference over the sprite's pixels per unit: a sprite 200 wide at
// 200 per unit on a reference of 100 prefers a width of 100. Without a sprite the size is zero.
Vector2 Image::PreferredSize() const {
    if (!sprite_) return {};
    const Canvas* c = GetCanvas();
    // A zero or negative density falls back to 100, which also keeps the division below defined.
    const float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100;
    const float ref = c ? c->referencePixelsPerUnit : 100;
    return {static_cast<float>(sprite_->width) * ref / ppu, static_cast<float>(sprite_->height) * ref / ppu};
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    // Compares pointers, so altering the same Sprite object in place and setting it again marks
    // nothing for layout.
    if (s == sprite_) return;
    sprite_ = std::move(s);
    if (Attached()) LayoutMarks::MarkIfMeasured(GetGameObject());
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !sprite_) return;
    const Vector2 size = PreferredSize();
    // The size delta is relative to the span between the anchors; bringing them together first
    // makes it the full size.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(size);
}

// ---- rich text ---------------------------------------------------------------------------------

namespace RichText {
namespace {
enum class TagName : std::uint8_t { Bold, Italic, Size, Color };
// Both the offsets and the value refer to the walked text, so a Tag must not outlive it.
struct Tag {
    std::size_t begin, end;  // [begin, end) in the text
    TagName name;
    std::string_view value;  // after '=' (size and colour)
    bool closing;
    bool markup;  // paired with its partner
};

// Folds only A to Z of the first argument, whatever the locale; the second must already be lower
// case.
bool EqualsLowerAscii(std::string_view s, std::string_view lower) {
    if (s.size() != lower.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
        if (c != lower[i]) return false;
    }
    return true;
}

// Expects a '<' at `at`. On false the tag may be half filled and must be dropped. For "<size=20>"
// at 0 the '>' is at 8, so end is 9, name is "size" and value is "20".
bool ParseTag(std::string_view text, std::size_t at, Tag& tag) {
    const std::size_t close = text.find('>', at);
    if (close == std::string_view::npos) return false;
    std::string_view inner = text.substr(at + 1, close - at - 1);
    tag.begin = at;
    tag.end = close + 1;
    tag.markup = false;
    tag.closing = !inner.empty() && inner[0] == '/';
    if (tag.closing) inner.remove_prefix(1);
    const std::size_t eq = inner.find('=');
    const std::string_view name = inner.substr(0, eq);
    tag.value = eq == std::string_view::npos ? std::string_view() : inner.substr(eq + 1);
    if (EqualsLowerAscii(name, "b") || EqualsLowerAscii(name, "i")) {
        tag.name = EqualsLowerAscii(name, "b") ? TagName::Bold : TagName::Italic;
        // Bold and italic take no value, so "<b=1>" stays literal.
        return eq == std::string_view::npos;
    }
    if (EqualsLowerAscii(name, "size")) {
        tag.name = TagName::Size;
        if (tag.closing) return eq == std::string_view::npos;
        const auto size = rk::text::ParseInt64(tag.value);
        // Zero is refused because a run size of 0 means the component's own font size.
        return size.has_value() && *size > 0;
    }
    if (EqualsLowerAscii(name, "color")) {
        tag.name = TagName::Color;
        if (tag.closing) return eq == std::string_view::npos;
        // Refusing '<' lets a tag inside a broken one be found: in "<color=a<b>" the first
        // candidate fails and the scan then reaches "<b>".
        return !tag.value.empty() && tag.value.find_first_of("<> ") == std::string_view::npos;
    }
    return false;
}

// The tag lists of a walk, kept per thread so that a walk allocates nothing once they have grown;
// a walk started from inside another's visitor uses lists of its own.
struct WalkLists {
    std::vector<Tag> tags;
    // Indices into tags of the opening tags still waiting for a partner, innermost last.
    std::vector<std::size_t> open;
    // The style in force before each open markup tag, restored when that tag closes.
    std::vector<RunView> styles;
    bool busy = false;
};
}  // namespace

void ForEachRun(std::string_view text, void (*visit)(void* context, const RunView& run), void* context) {
    thread_local WalkLists kept;
    WalkLists fresh;
    // A visitor that starts another walk would otherwise clear the lists the outer walk is still
    // iterating.
    WalkLists& lists = kept.busy ? fresh : kept;
    struct Busy {
        WalkLists& lists;
        explicit Busy(WalkLists& l) : lists(l) { lists.busy = true; }
        // Runs on an exception from the visitor too, so the thread's lists become available again.
        ~Busy() { lists.busy = false; }
    } busy(lists);
    // 1. Find candidate tags. 2. Pair opening and closing tags as a stack per name would; a tag
    // without a partner stays literal text.
    std::vector<Tag>& tags = lists.tags;
    std::vector<std::size_t>& open = lists.open;
    std::vector<RunView>& styles = lists.styles;
    tags.clear();
    open.clear();
    styles.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        Tag t;
        if (ParseTag(text, i, t)) {
            tags.push_back(t);
            // Lands on the '>' since the loop's own increment steps past it. A refused '<' moves
            // on by one character only.
            i = t.end - 1;
        }
    }
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (!tags[k].closing) {
            open.push_back(k);
            continue;
        }
        // Close the nearest open tag of the same name; tags opened after it and still open
        // stay literal.
        for (std::size_t j = open.size(); j-- > 0;) {
            if (tags[open[j]].name == tags[k].name) {
                tags[open[j]].markup = tags[k].markup = true;
                // Dropping the inner unclosed tags as well keeps the pairs properly nested, which
                // the style stack below relies on. In "<b><i>x</b></i>" the "</b>" removes both
                // entries, so "</i>" finds no partner and the runs are a bold "<i>x" and a plain
                // "</i>".
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(j), open.end());
                break;
            }
        }
    }
    // Each run is the text between two markup tags in the style of the tags open there.
    RunView current;
    std::size_t pos = 0;
    auto flush = [&](std::size_t until) {
        current.text = text.substr(pos, until - pos);
        // Adjacent tags leave nothing between them; visitors never receive an empty run.
        if (!current.text.empty()) visit(context, current);
    };
    for (const Tag& t : tags) {
        if (!t.markup) continue;
        flush(t.begin);
        pos = t.end;
        if (!t.closing) {
            styles.push_back(current);
            if (t.name == TagName::Bold) current.bold = true;
            if (t.name == TagName::Italic) current.italic = true;
            // ParseTag admitted this tag only after the same parse gave a positive number, so the
            // optional holds a value.
            if (t.name == TagName::Size) current.size = static_cast<float>(*rk::text::ParseInt64(t.value));
            if (t.name == TagName::Color) current.color = t.value;
        } else if (!styles.empty()) {
            // Restores the whole earlier style instead of clearing one attribute, so after an
            // inner size tag closes the outer size applies again.
            current = styles.back();
            styles.pop_back();
        }
    }
    flush(text.size());
}

// Copies each view into strings, so the result may outlive the text.
std::vector<Run> Parse(std::string_view text) {
    std::vector<Run> runs;
    ForEachRun(text, [&runs](const RunView& r) {
        runs.push_back(Run{std::string(r.text), r.bold, r.italic, r.size, std::string(r.color)});
    });
    return runs;
}

std::string Strip(std::string_view text) {
    std::string out;
    ForEachRun(text, [&out](const RunView& r) { out += r.text; });
    return out;
}
}  // namespace RichText

std::string Text::VisibleText() const { return richText_ ? RichText::Strip(text_) : text_; }

namespace {
bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x20000 && cp <= 0x3FFFD);
}
// Null both without a current engine and without an installed measurer; Advance then uses the
// simple widths.
TextMeasurer* CurrentMeasurer() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetTextMeasurer() : nullptr;
}
float Advance(TextMeasurer* m, const std::string& font, const RichText::RunView& run, float size, char32_t cp) {
    // Handled before the measurer is asked, so a line break has no width with any font.
    if (cp == '\n') return 0.0f;
    if (m) return m->Advance(font, size, run.bold, run.italic, cp);
    return IsWide(cp) ? size : size * 0.5f;
}
// The runs of a text as it shows: its markup's runs with rich text on, else the whole text in the
// component's style.
template <typename F>
void ForEachShownRun(std::string_view text, bool richText, F&& visit) {
    // The plain run leaves its size at 0, which callers replace with the component's font size.
    // Empty text causes no visit on either path.
    if (richText) RichText::ForEachRun(text, visit);
    else if (!text.empty()) visit(RichText::RunView{text});
}
float MeasureLine(TextMeasurer* m, const std::string& font, const RichText::RunView& run, std::string_view line, float size) {
    float w = 0;
    // DecodeUtf8 moves i past the character it reads, hence no increment here.
    for (std::size_t i = 0; i < line.size();) {
        const char32_t cp = rk::text::DecodeUtf8(line, i);
        w += Advance(m, font, run, size, cp);
    }
    return w;
}
}  // namespace

// The two flags are cleared separately: measuring sets measured_ again but leaves changed_ on
// until ForceMeshUpdate.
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
    // Copies into the existing buffer, so room taken by ReserveText is put to use.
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
    // Installing another measurer does not call Changed, so the one used last time is compared
    // here as well.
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

// The line width carries over from run to run, as a style change does not end a line. At size 20
// with simple widths, "ab<b>c</b>\nd" adds 20 and 10, records 30 at the break, then measures 10
// for the last line and returns 30.
float Text::MeasureWidth() const {
    float widest = 0, line = 0;
    TextMeasurer* measurer = CurrentMeasurer();
    ForEachShownRun(text_, richText_, [&](const RichText::RunView& r) {
        const float size = r.size > 0 ? r.size : fontSize_;
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = r.text.find('\n', start);
            line += MeasureLine(measurer, font_, r, r.text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start), size);
            if (nl == std::string_view::npos) break;
            widest = std::max(widest, line);
            line = 0;
            start = nl + 1;
        }
    });
    return std::max(widest, line);
}

float Text::MeasureHeight() const {
    // The visible text's lines (none when it is empty).
    std::size_t characters = 0;
    std::ptrdiff_t breaks = 0;
    ForEachShownRun(text_, richText_, [&](const RichText::RunView& r) {
        // Counts bytes, which is enough as the sum is only compared with zero. Text made of paired
        // tags alone therefore has no height.
        characters += r.text.size();
        breaks += std::count(r.text.begin(), r.text.end(), '\n');
    });
    if (characters == 0) return 0;
    // Uses the component's font size even where size tags apply: "a\nb" at size 14 and spacing 1
    // gives 28.
    return static_cast<float>(1 + breaks) * fontSize_ * lineSpacing_;
}

// Lays out from the top left with y falling below zero. The returned reference is to info_, which
// the next call overwrites.
const TextInfo& Text::ForceMeshUpdate() {
    ++LayoutWorkDone().textMeasures;
    // The last layout's lists keep their storage.
    TextInfo& info = info_;
    info.characterInfo.clear();
    info.vertices.clear();
    TextMeasurer* measurer = CurrentMeasurer();
    float x = 0;
    // At font size 20 the first baseline is -16, and an unstyled quad reaches from -20 up to 0.
    float baseLine = -0.8f * fontSize_;
    int line = 0;
    ForEachShownRun(text_, richText_, [&](const RichText::RunView& r) {
        // A size tag changes the quad and advance only; baselines and line steps stay with the
        // component's font size.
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
                // Taken before the four corners are added. In "a b" the letters get 0 and 4, while
                // the space keeps -1 yet still has its entry in characterInfo.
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
    });
    info.characterCount = static_cast<int>(info.characterInfo.size());
    // A trailing break opens a further line, so "a\n" has two, the same count MeasureHeight uses.
    info.lineCount = info.characterCount > 0 ? line + 1 : 0;
    // Replaces vertices given to UpdateVertexData, so moved vertices must be handed over again
    // after each layout.
    displayed_.assign(info_.vertices.begin(), info_.vertices.end());
    changed_ = false;
    return info_;
}

void Text::UpdateVertexData(std::vector<Vector3> vertices) {
    // The count is that of the last layout, so before the first one only an empty list passes. A
    // refused list leaves the displayed vertices as they were.
    if (vertices.size() != info_.vertices.size())
        throw std::invalid_argument("Text::UpdateVertexData: " + std::to_string(vertices.size()) + " vertices for a mesh of " +
                                    std::to_string(info_.vertices.size()));
    displayed_ = std::move(vertices);
}

}  // namespace engine
