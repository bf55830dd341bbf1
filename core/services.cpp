#include "core/services.h"

#include "core/game.h"

namespace zk {

namespace {
// A game made without the services layer (a test that links only part of
// the game) says what it would have reported, and play goes on.
ServiceSeam* seam_or_log(Game& g, const char* what) {
    if (!g.services) g.log(std::string("no services layer: ") + what + " not reported");
    return g.services;
}
}  // namespace

void achievement_set(Game& g, Progress kind, int value) {
    if (ServiceSeam* s = seam_or_log(g, "achievement")) s->achievement_set(g, kind, value);
}

void switch_vibration_start(Game& g, Rumble pattern) {
    if (ServiceSeam* s = seam_or_log(g, "rumble")) s->vibration_start(g, pattern);
}

void services_sign_in(Game& g) {
    if (ServiceSeam* s = seam_or_log(g, "sign-in")) s->sign_in(g);
}

void services_initialize_console(Game& g) {
    if (ServiceSeam* s = seam_or_log(g, "console services")) s->initialize_console(g);
}

void leaderboard_post(Game& g, int score) {
    if (ServiceSeam* s = seam_or_log(g, "leaderboard score")) s->leaderboard_post(g, score);
}

}  // namespace zk
