// The controller: twelve buttons and an analog stick.
#pragma once

enum PspCtrlButtons {
    PSP_CTRL_SELECT = 0x0001,
    PSP_CTRL_START = 0x0008,
    PSP_CTRL_UP = 0x0010,
    PSP_CTRL_RIGHT = 0x0020,
    PSP_CTRL_DOWN = 0x0040,
    PSP_CTRL_LEFT = 0x0080,
    PSP_CTRL_LTRIGGER = 0x0100,
    PSP_CTRL_RTRIGGER = 0x0200,
    PSP_CTRL_TRIANGLE = 0x1000,
    PSP_CTRL_CIRCLE = 0x2000,
    PSP_CTRL_CROSS = 0x4000,
    PSP_CTRL_SQUARE = 0x8000,
};

enum PspCtrlMode { PSP_CTRL_MODE_DIGITAL, PSP_CTRL_MODE_ANALOG };

struct SceCtrlData {
    unsigned TimeStamp;
    unsigned Buttons;
    unsigned char Lx, Ly;  // 0 is left or up, about 128 is at rest.
    unsigned char Rsrv[6];
};

int sceCtrlSetSamplingCycle(int cycle);
int sceCtrlSetSamplingMode(int mode);
int sceCtrlReadBufferPositive(SceCtrlData *samples, int count);
