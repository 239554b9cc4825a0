// Checks a 960 x 540 screenshot of a lobby page (`rakmoor client --server ... --screenshot`): light
// text is drawn in each given box (the player's name, the gold, the trophies, ...).
// usage: rakmoor_check_lobby_text FILE [--min-light N] [--size WxH] X,Y,W,H [X,Y,W,H ...]
//   boxes in pixels from the top-left; a box holds text when at least N (default 12) of its pixels
//   are light and the box is not light all over (a transition's white cover, a light panel: no
//   text can be read there). --size: the picture's size when the window is not 960 x 540 (a resized one).
//   Exit 0: every box holds text, 1: not.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int first = 2;
    int minLight = 12;
    int wantW = 960, wantH = 540;
    while (argc > first + 1) {
        if (std::strcmp(argv[first], "--min-light") == 0) {
            minLight = std::atoi(argv[first + 1]);
        } else if (std::strcmp(argv[first], "--size") == 0) {
            if (std::sscanf(argv[first + 1], "%dx%d", &wantW, &wantH) != 2 || wantW <= 0 || wantH <= 0) minLight = 0;
        } else {
            break;
        }
        first += 2;
    }
    if (argc <= first || minLight <= 0) {
        std::fprintf(stderr, "usage: rakmoor_check_lobby_text FILE [--min-light N] [--size WxH] X,Y,W,H [X,Y,W,H ...]\n");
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
    if (s->w != wantW || s->h != wantH) {
        std::fprintf(stderr, "picture is %d x %d, not %d x %d\n", s->w, s->h, wantW, wantH);
        status = 1;
    }
    for (int i = first; i < argc && status == 0; ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(argv[i], "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > s->w ||
            y + h > s->h) {
            std::fprintf(stderr, "box '%s' is not X,Y,W,H inside the picture\n", argv[i]);
            status = 1;
            break;
        }
        int light = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                const auto* p = static_cast<const std::uint8_t*>(s->pixels) + yy * s->pitch + xx * 4;
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++light;
            }
        if (light < minLight) {
            std::fprintf(stderr, "box %s: no text (%d light pixels)\n", argv[i], light);
            status = 1;
        } else if (light * 10 > w * h * 9) {
            std::fprintf(stderr, "box %s: light all over (%d of %d pixels), no text to read\n", argv[i], light, w * h);
            status = 1;
        }
    }
    SDL_FreeSurface(s);
    if (status == 0) std::printf("%s: text in every box\n", argv[1]);
    return status;
}
