// The Mac's screen on the PSP's LCD: 480 by 272 pixels in thousands of colours, shown one to one.
// All of this runs on the CPU thread.
#pragma once

#include "types.h"

// Sets up the graphics engine, and declares the screen in VideoMonitor and the MacFrame globals.
// Every ROM gets the same screen.
bool VideoInit(bool classic);
void VideoExit();

// Redraws the LCD from the Mac's frame buffer.
void VideoInterrupt();
