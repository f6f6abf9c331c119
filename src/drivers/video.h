// The driver of the video card: one screen, with the one mode that VideoMonitor describes.
#pragma once

#include "types.h"

int16 VideoDriverOpen(uint32 pb, uint32 dce);
int16 VideoDriverControl(uint32 pb, uint32 dce);
int16 VideoDriverStatus(uint32 pb, uint32 dce);
