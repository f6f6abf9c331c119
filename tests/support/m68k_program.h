// Runs a flat binary, as m68k_binary builds it, on the TestMachine that exists.
#pragma once

#include "types.h"

#include <string>
#include <vector>

// False if the file cannot be read, or does not fit in RAM at that address.
bool load_m68k_program(const std::string &path, uint32 address);

// Calls a C function whose arguments and result are 32 bits wide. Overwrites TestMachine::CODE.
uint32 call_m68k_function(uint32 address, const std::vector<uint32> &arguments = {});
