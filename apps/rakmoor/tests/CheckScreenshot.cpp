// Checks a WorldDemo screenshot of `rakmoor run --screenshot`: a 640 x 360 picture that is not
// one colour, with the blue token where the demo's camera puts it (world (-3, 0, 1): pixel
// (212, 144) from the top-left).
// usage: rakmoor_check_screenshot FILE   (exit 0: good, 1: not)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rakmoor_check_screenshot FILE\n");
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
    auto at = [&](int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return (static_cast<unsigned>(p[0]) << 16) | (static_cast<unsigned>(p[1]) << 8) | p[2];
    };
    int status = 0;
    if (s->w != 640 || s->h != 360) {
        std::fprintf(stderr, "picture is %d x %d, not 640 x 360\n", s->w, s->h);
        status = 1;
    } else {
        std::set<unsigned> colours;
        for (int y = 0; y < s->h; y += 7)
            for (int x = 0; x < s->w; x += 7) colours.insert(at(x, y));
        if (colours.size() < 5) {
            std::fprintf(stderr, "picture has %zu colours: nothing was drawn\n", colours.size());
            status = 1;
        }
        const unsigned token = at(212, 144);
        const int r = static_cast<int>(token >> 16), g = static_cast<int>((token >> 8) & 255), b = static_cast<int>(token & 255);
        if (std::abs(r - 60) > 8 || std::abs(g - 110) > 8 || std::abs(b - 230) > 8) {
            std::fprintf(stderr, "the token's centre is (%d, %d, %d), not (60, 110, 230)\n", r, g, b);
            status = 1;
        }
    }
    SDL_FreeSurface(s);
    if (status == 0) std::printf("screenshot ok\n");
    return status;
}
