// Fonts through the engine's resources (a Font asset named by Text::FontName, else the default
// font file), opened once per pixel size and style; glyphs rendered once per font as white
// textures and tinted when drawn.
#include <fstream>
#include <iterator>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/window/Internal.h"

namespace engine::window {

// Nothing is read or opened here; the default font file is first read when Data is asked for the
// empty name or has to fall back to it.
FontCache::FontCache(Engine& engine, std::string defaultFontPath) : engine_(engine), defaultPath_(std::move(defaultFontPath)) {}

FontCache::~FontCache() { Clear(); }

// Glyph keys contain TTF_Font pointers, so both maps are emptied together: a font opened later
// could get a closed one's address and match stale glyphs. data_ is kept, so fonts reopen from
// bytes already in memory. Pointers handed out by Get and GetGlyph are invalid afterwards.
void FontCache::Clear() {
    for (auto& [k, g] : glyphs_)
        if (g.texture) SDL_DestroyTexture(g.texture);
    glyphs_.clear();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

// Finds the bytes for a name, loading them on the first request. A failure is stored too, as an
// entry with null bytes, so later calls return nullptr without trying again.
const FontCache::FontData* FontCache::Data(std::string_view fontName) {
    if (auto it = data_.find(fontName); it != data_.end()) return it->second.bytes ? &it->second : nullptr;
    FontData data;
    if (!fontName.empty()) {
        // The font as an asset: the name as given, else under Fonts/ with the usual extensions.
        const std::string name(fontName);
        // For "Title" the order is "Title", "Fonts/Title.ttf", "Fonts/Title.otf". The first that
        // loads with non-empty bytes wins, and an exception from one only moves on to the next.
        const std::string candidates[] = {name, "Fonts/" + name + ".ttf", "Fonts/" + name + ".otf"};
        for (const auto& path : candidates) {
            try {
                if (auto font = engine_.GetResources().Load<Font>(path); font && !font->bytes.empty()) {
                    // This pointer addresses the bytes but shares ownership of the whole Font, so
                    // the asset stays alive without its data being copied.
                    data.bytes = std::shared_ptr<const std::vector<std::uint8_t>>(font, &font->bytes);
                    break;
                }
            } catch (const std::exception& e) {
                LogOnce("font:" + path, "font '" + path + "' is not a font: " + e.what());
            }
        }
        if (!data.bytes) {
            LogOnce("font:" + name, "font '" + name + "' was not found; the default font is used");
            // The empty name takes the other branch, so this recursion goes one level deep. The
            // copy shares the default font's buffer rather than duplicating it.
            const FontData* fallback = Data("");
            data = fallback ? *fallback : FontData{};
        }
    } else {
        std::ifstream in(defaultPath_, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            LogOnce("font:" + defaultPath_, "the default font '" + defaultPath_ + "' could not be read; texts are not drawn");
        else
            data.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    }
    auto& slot = data_[std::string(fontName)];
    slot = data;
    return slot.bytes ? &slot : nullptr;
}

TTF_Font* FontCache::Get(std::string_view fontName, int pixelSize, bool bold, bool italic) {
    const FontData* data = Data(fontName);
    if (!data) return nullptr;
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // The key uses the buffer's address, not the name, so two missing names at 24 pixels in the
    // same style share one opened default font.
    const auto key = std::make_tuple(static_cast<const void*>(data->bytes.get()), pixelSize, style);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // SDL reads this memory in place, so the bytes must outlive the font; the entry in data_ keeps
    // them alive.
    SDL_RWops* rw = SDL_RWFromConstMem(data->bytes->data(), static_cast<int>(data->bytes->size()));
    // The argument 1 hands the stream to SDL_ttf, which closes it, even when opening fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        LogOnce("font-open:" + std::string(fontName), "font '" + std::string(fontName.empty() ? defaultPath_ : fontName) +
                                                          "' could not be opened: " + SDL_GetError());
    } else {
        TTF_SetFontStyle(font, style);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A null font is stored as well, so a failed open is not repeated until Clear.
    fonts_[key] = font;
    return font;
}

const FontCache::Glyph* FontCache::GetGlyph(TTF_Font* font, char32_t cp) {
    if (!font) return nullptr;
    const auto key = std::make_pair(font, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // A tab takes the metrics of a space.
    const Uint32 c = cp == '\t' ? ' ' : static_cast<Uint32>(cp);
    if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
    // Control characters and these spaces get an advance but no texture, so callers must expect a
    // null texture.
    const bool visible = cp > 0x20 && cp != 0x7F && cp != 0xA0 && cp != 0x3000;
    if (visible && renderer_) {
        if (SDL_Surface* s = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255})) {
            g.texture = SDL_CreateTextureFromSurface(renderer_, s);
            g.width = s->w;
            g.height = s->h;
            SDL_FreeSurface(s);
            if (!g.texture)
                LogSdlError("SDL_CreateTextureFromSurface");
            else
                SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
        }
    }
    return &(glyphs_[key] = g);
}

float FontCache::Advance(std::string_view fontName, float size, bool bold, bool italic, char32_t cp) {
    if (cp == '\n') return 0;
    // Fonts open at whole pixel sizes of at least 1: 14.4 gives 14, 0.3 gives 1.
    const int px = std::max(1, static_cast<int>(size + 0.5f));
    TTF_Font* font = Get(fontName, px, bold, italic);
    if (!font) return size * 0.5f;  // no font: the simple measurement
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    const Uint32 c = cp == '\t' ? ' ' : static_cast<Uint32>(cp);
    if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return size * 0.5f;
    // Scales the whole-pixel advance back to the requested size: 7 pixels at px 14 become 7.2 for
    // size 14.4.
    return static_cast<float>(advance) * size / static_cast<float>(px);
}

}  // namespace engine::window
