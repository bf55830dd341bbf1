/*
 * Sends shake and music requests out as broadcasts, and runs the camera sight's growing pull and
 * its timed end.
 */
#include "core/camera.h"

#include <algorithm>

#include "core/game.h"

namespace zk {

ZK_KIND_ROOT(objCameraSight);

void screen_shake(Game& g, double size) {
    g.world.broadcast(ScreenShake{size});
}

void room_music_change(Game& g, const char* sound) {
    g.world.broadcast(RoomMusicChange{sound});
}

void objCameraSight::describe(KindSetup<objCameraSight>& k) {
    k.answer<CameraAim>(&objCameraSight::on_camera_aim);
}

void objCameraSight::on_create() {
    follow = 0.1;
    visible = false;
    timer[kLifeTimer] = 120;
}

void objCameraSight::on_step() {
    // About twelve steps take 0.1 to 1; the cap keeps pull() from overshooting the sight.
    follow = std::min(1.0, follow + 0.075);
}

void objCameraSight::on_timer(int n) {
    if (n == kLifeTimer) destroy();
}

}  // namespace zk
