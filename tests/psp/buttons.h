// Short names for the controller's buttons.
#pragma once

#include <pspctrl.h>

// The values are separate bits of one mask, so LEFT | UP means that both are held, and 0 that none
// is.
constexpr int SELECT = PSP_CTRL_SELECT, START = PSP_CTRL_START;
constexpr int L = PSP_CTRL_LTRIGGER, R = PSP_CTRL_RTRIGGER;
constexpr int UP = PSP_CTRL_UP, DOWN = PSP_CTRL_DOWN, LEFT = PSP_CTRL_LEFT, RIGHT = PSP_CTRL_RIGHT;
constexpr int TRIANGLE = PSP_CTRL_TRIANGLE, CROSS = PSP_CTRL_CROSS;
constexpr int SQUARE = PSP_CTRL_SQUARE, CIRCLE = PSP_CTRL_CIRCLE;
