// What the video driver asks of the display that shows the Mac's screen. The display stands above
// the drivers, and answers here.
#pragma once

#include "types.h"

// Takes 256 RGB triples, the colour table of a screen mode that has one.
void video_set_palette(uint8 *palette_rgb);
