// The patches of the 32-bit clean ROM. It exists in many revisions, so most places are searched
// for.
#pragma once

#include "rom/code_writer.h"

// False if something essential is missing, or a patch would lie outside the ROM area.
bool patch_rom_32(CodeWriter &rom);
