/*
 * Sets x and y to the top-left corner of a width-by-height picture, from the world's horizontal
 * (axis 0) and vertical (axis 1) scroll positions, the mode and the offsets. With no world, or a
 * mode outside 0 to 4, x and y keep what was passed in.
 */
#include "flow/display_position.h"

#include "flow/flow_actor_seam.h"
#include "flow/flow_world_seam.h"

void DisplayPosition(double& x, double& y, int width, int height, cFlowActor& chara, int mode, int cellX, int cellY,
                     int offsetX, int offsetY) {
  cFlowWorld* world = FlowWorld();
  if (world == nullptr) return;
  const FlowScrollAxis h = world->ScrollAxis(0);
  const FlowScrollAxis v = world->ScrollAxis(1);
  // Halving rounds down: width 65 gives 32, so mode 0 with a horizontal position of 100 and no
  // offset puts x at 100 + 320 - 32 = 388.
  const int w2 = width >> 1;
  const int h2 = height >> 1;
  const auto centredOn = [&](cFlowActor& who) {
    const FlowScreenRect r = who.ScreenRect();
    x = r.CentreX() + h.position - w2 + offsetX;
    y = r.CentreY() + v.position - h2 + offsetY;
  };
  switch (mode) {
    case 0:
      x = h.position + 320 - w2 + offsetX;
      y = v.position + 240 - h2 + offsetY;
      break;
    case 1: centredOn(chara); break;
    case 2:
      // With no hero, x and y stay as passed.
      if (cFlowActor* hero = world->Hero()) centredOn(*hero);
      break;
    case 3:
      x = h.position + cellX * 32.0 + offsetX;
      y = v.position + cellY * 32.0 + offsetY;
      break;
    case 4:
      x = static_cast<double>(h.CellDots(cellX)) + offsetX;
      y = static_cast<double>(v.CellDots(cellY)) + offsetY;
      break;
    default: break;
  }
}
