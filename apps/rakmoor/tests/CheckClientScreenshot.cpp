// Checks a screenshot of `rakmoor client --screenshot`: a picture of the client window's size
// (960 x 540 unless given) that is not one flat colour (at least a few distinct colours over a
// coarse grid, and no single colour covering nearly all of it).
// usage: rakmoor_check_client_screenshot FILE [WIDTH HEIGHT]   (exit 0: good, 1: not)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: rakmoor_check_client_screenshot FILE [WIDTH HEIGHT]\n");
        return 1;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 960;
    const int height = argc == 4 ? std::atoi(argv[3]) : 540;
    SDL_Surface* raw = IMG_Load(argv[1]);
    if (!raw) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return 1;
    int status = 0;
    if (s->w != width || s->h != height) {
        std::fprintf(stderr, "picture is %d x %d, not %d x %d\n", s->w, s->h, width, height);
        status = 1;
    } else {
        std::map<unsigned, int> colours;
        int samples = 0;
        for (int y = 0; y < s->h; y += 5)
            for (int x = 0; x < s->w; x += 5) {
                const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                ++colours[(static_cast<unsigned>(p[0]) << 16) | (static_cast<unsigned>(p[1]) << 8) | p[2]];
                ++samples;
            }
        int largest = 0;
        for (const auto& [colour, count] : colours) largest = count > largest ? count : largest;
        if (colours.size() < 8 || largest * 100 > samples * 97) {
            std::fprintf(stderr, "picture has %zu colours, the commonest on %d of %d samples: nothing was drawn\n", colours.size(),
                         largest, samples);
            status = 1;
        }
    }
    SDL_FreeSurface(s);
    if (status == 0) std::printf("client screenshot ok\n");
    return status;
}
