// Keys and game controllers in play. They reach the launcher through the finger's
// own handlers, with the point a finger would touch, so every rule of aiming,
// shooting and swapping applies to them unchanged.
#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/Globals.h"

namespace {
constexpr float kDegrees = 3.14159265f / 180;
// How far into the aim area, above its lower edge, the point of a keyed aim lies.
constexpr float kAimPointInset = 10;
}  // namespace

bool GameMain::takesControls() const {
  return run.gameState == GameState::Ready && !bIsPause && !handingOver() && touchListener && touchListener->isEnabled();
}

eng::Vec2 GameMain::aimPointFor(float angle) const {
  // On the ray from the launcher at this angle, just inside the aim area's lower edge.
  const float y = aimArea.minY() + kAimPointInset * SCALE_FACTOR;
  const float dy = std::max(y - launcherPoint.y, 1.0f);
  const float x = launcherPoint.x + dy * std::tan(angle * kDegrees);
  return {std::clamp(x, aimArea.minX(), aimArea.maxX()), y};
}

bool GameMain::turnLauncher(float degrees) {
  if (!takesControls() || !launcher) return false;
  const float angle = std::clamp(launcher->getRotation() + degrees, -kAimLimit, kAimLimit);
  onTouchMoved(aimPointFor(angle));
  return true;
}

void GameMain::fireLauncher() {
  if (!takesControls() || !launcher) return;
  const eng::Vec2 p = aimPointFor(launcher->getRotation());
  if (onTouchBegan(p)) onTouchEnded(p);
}

void GameMain::swapLauncher() {
  if (!takesControls()) return;
  const eng::Vec2 p{swapArea.origin.x + swapArea.size.width / 2, swapArea.origin.y + swapArea.size.height / 2};
  if (onTouchBegan(p)) onTouchEnded(p);
}
