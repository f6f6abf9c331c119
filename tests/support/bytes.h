// Runs of bytes: written in hexadecimal, and moved to and from Mac memory.
#pragma once

#include "types.h"

#include <string>
#include <vector>

using Bytes = std::vector<uint8>;

// Bytes from hexadecimal digits. Spaces are ignored.
Bytes hex(const std::string &digits);

Bytes peek(uint32 address, std::size_t size);
void poke(uint32 address, const Bytes &bytes);
