// Checks a screenshot of the named sample account's lobby (960 x 540): white text is drawn where
// the lobby shows the name, the gold, the trophies, the battle tokens and the menu button.
// usage: rakmoor_check_lobby_screenshot FILE   (exit 0: good, 1: not)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>

namespace {

struct Box {
    const char* what;
    int x, y, w, h;  // pixels from the upper left corner
};

// Where the lobby page and the currency bar put their texts in a 960 x 540 window.
constexpr Box kBoxes[] = {
    {"name", 78, 20, 60, 28},     {"gold", 480, 12, 80, 30},   {"trophies", 52, 96, 50, 26},
    {"battle tokens", 30, 440, 60, 20}, {"menu button", 880, 100, 60, 24},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rakmoor_check_lobby_screenshot FILE\n");
        return 1;
    }
    SDL_Surface* raw = IMG_Load(argv[1]);
    if (!raw) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return 1;
    int status = 0;
    if (s->w != 960 || s->h != 540) {
        std::fprintf(stderr, "picture is %d x %d, not 960 x 540\n", s->w, s->h);
        status = 1;
    } else {
        for (const Box& b : kBoxes) {
            int light = 0;
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) {
                    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                    if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++light;
                }
            if (light < 15) {
                std::fprintf(stderr, "no text where the lobby shows the %s (%d light pixels)\n", b.what, light);
                status = 1;
            }
        }
    }
    SDL_FreeSurface(s);
    if (status == 0) std::printf("lobby screenshot ok\n");
    return status;
}
