// Checks a match screenshot of `rakmoor run --scene Scenes/<map> --screenshot FILE`: every
// visible player that the run's view report (FILE.views) lists shows its unit token's colour at
// its projected pixel (within a few pixels), so the tokens are drawn where the players are and
// not covered by the floor. The token's colour is the most common opaque colour of its picture
// in the content folder.
// usage: rakmoor_check_match_screenshot FILE CONTENT_DIR   (exit 0: good, 1: not, 77: the scene
// has no main camera yet, so there is nothing to check)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (s) SDL_FreeSurface(s);
    }
    const std::uint8_t* At(int x, int y) const { return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4; }
};

// The most common opaque colour, quantised to 16 levels per channel.
bool FillColour(const Picture& p, int& r, int& g, int& b) {
    std::map<unsigned, int> counts;
    for (int y = 0; y < p.s->h; ++y)
        for (int x = 0; x < p.s->w; ++x) {
            const std::uint8_t* c = p.At(x, y);
            if (c[3] < 250) continue;
            ++counts[(unsigned(c[0] >> 4) << 8) | (unsigned(c[1] >> 4) << 4) | unsigned(c[2] >> 4)];
        }
    if (counts.empty()) return false;
    unsigned best = 0;
    int most = 0;
    for (const auto& [key, n] : counts)
        if (n > most) most = n, best = key;
    r = int(best >> 8) * 16 + 8, g = int((best >> 4) & 15) * 16 + 8, b = int(best & 15) * 16 + 8;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rakmoor_check_match_screenshot FILE CONTENT_DIR\n");
        return 1;
    }
    const Picture shot(argv[1]);
    if (!shot.s) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    std::ifstream report(std::string(argv[1]) + ".views");
    if (!report) {
        std::fprintf(stderr, "no view report %s.views\n", argv[1]);
        return 1;
    }
    int players = 0, failures = 0;
    std::string line;
    while (std::getline(report, line)) {
        std::istringstream in(line);
        std::string word, entity, token;
        int x = 0, y = 0;
        if (line == "camera none") {
            std::printf("the scene has no main camera: nothing drawn to check\n");
            return 77;
        }
        if (!(in >> word >> entity >> x >> y >> token) || word != "player") continue;
        ++players;
        const Picture picture(std::string(argv[2]) + "/" + token);
        int r = 0, g = 0, b = 0;
        if (!picture.s || !FillColour(picture, r, g, b)) {
            std::fprintf(stderr, "player %s: token %s cannot be read\n", entity.c_str(), token.c_str());
            ++failures;
            continue;
        }
        // The token's colour as drawn plainly or tinted by a bush.
        bool found = false;
        for (int dy = -5; dy <= 5 && !found; ++dy)
            for (int dx = -5; dx <= 5 && !found; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= shot.s->w || py >= shot.s->h) continue;
                const std::uint8_t* c = shot.At(px, py);
                for (const float tint : {1.0f, 0.355f}) {
                    const int tr = int(r * tint), tg = int(g * tint), tb = int(b * tint);
                    if (std::abs(c[0] - tr) <= 24 && std::abs(c[1] - tg) <= 24 && std::abs(c[2] - tb) <= 24) found = true;
                }
            }
        if (!found) {
            const std::uint8_t* c = shot.At(std::min(std::max(x, 0), shot.s->w - 1), std::min(std::max(y, 0), shot.s->h - 1));
            std::fprintf(stderr, "player %s at (%d, %d): (%d, %d, %d) is not its token's (%d, %d, %d)\n", entity.c_str(), x, y, c[0], c[1],
                         c[2], r, g, b);
            ++failures;
        }
    }
    if (players == 0) {
        std::fprintf(stderr, "the report lists no visible player\n");
        return 1;
    }
    if (failures > 0) return 1;
    std::printf("match screenshot ok: %d visible players on their tokens\n", players);
    return 0;
}
