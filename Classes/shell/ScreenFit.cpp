/*
 * Fixes one design side and derives the other from the frame's shape.
 */
#include "shell/ScreenFit.h"

#include <algorithm>

eng::Size designResolutionFor(float w, float h) {
  if (w <= 0 || h <= 0) return {480, 720};
  // A 1080 x 1920 frame gives 853.3, cut to 852.
  if (h / w >= 1.5f) return {480, std::min(852.0f, h * 480.0f / w)};
  return {std::min(567.0f, w * 720.0f / h), 720};
}
