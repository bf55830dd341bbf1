/*
 * Registers objArenaView and has its on_camera_aim answer CameraAim.
 */
#include "stage/arena_view.h"

namespace zk {

ZK_KIND_ROOT(objArenaView);

void objArenaView::describe(KindSetup<objArenaView>& k) {
    k.answer<CameraAim>(&objArenaView::on_camera_aim);
}

}  // namespace zk
