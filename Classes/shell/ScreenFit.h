#pragma once
#include "engine/core/Geometry.h"

// The design resolution for a frame of W x H pixels: tall screens (H / W >= 1.5) are
// 480 wide and up to 852 high; wider ones 720 high and up to 567 wide.
eng::Size designResolutionFor(float frameWidth, float frameHeight);
