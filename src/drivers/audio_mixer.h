// The sound component's calls to the Mac's mixer. The Component Manager and the Sound Manager take
// their arguments on the stack, so each call goes through a small 68k routine at audio_data.
#pragma once

#include "types.h"

// Allocates the block and writes the routines, unless that has been done. False without memory.
bool install_mixer_routines();

// These use and keep AudioStatus.mixer_instance, and give the result of the call.
int32 open_mixer();
int32 close_mixer();
int32 mixer_get_info(uint32 source, uint32 selector, uint32 info);
int32 mixer_set_info(uint32 source, uint32 selector, uint32 value);
int32 mixer_play_source_buffer(uint32 source, uint32 buffer, uint32 actions);

// Passes the component call in progress on as it is.
int32 delegate_to_mixer(uint32 params);
