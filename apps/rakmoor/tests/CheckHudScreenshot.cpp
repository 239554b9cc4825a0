// Checks a screenshot of the offline battle royale (`rakmoor client --rules 1 --bots 17
// --screenshot FILE`) for the world displays: the match camera keeps the followed character at
// the screen's centre, so its own HP bar (the own gauge fill, #0be653) must show in the band
// above the centre.
// usage: rakmoor_check_hud_screenshot FILE   (exit 0: good, 1: not)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool Near(const std::uint8_t* c, int r, int g, int b, int tolerance) {
    return std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance && std::abs(c[2] - b) <= tolerance;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rakmoor_check_hud_screenshot FILE\n");
        return 1;
    }
    SDL_Surface* raw = IMG_Load(argv[1]);
    if (raw == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (s == nullptr) return 1;
    int own = 0;
    const int x0 = s->w * 3 / 10, x1 = s->w * 7 / 10, y0 = s->h / 10, y1 = s->h / 2;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* c = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            if (Near(c, 11, 230, 83, 40)) ++own;
        }
    SDL_FreeSurface(s);
    std::printf("own bar pixels %d above the centre\n", own);
    if (own < 60) {
        std::fprintf(stderr, "no overhead HP bar over the followed character\n");
        return 1;
    }
    return 0;
}
