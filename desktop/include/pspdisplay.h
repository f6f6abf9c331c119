// The LCD's timing.
#pragma once

int sceDisplayWaitVblankStart();
