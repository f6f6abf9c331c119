// The LCD as a picture file.
#pragma once

// Writes what the LCD shows as an RGB PNG. It replaces the file only once it is whole, so that
// where it cannot be written in full, for want of room or of memory, an older file is left as it
// was and it returns false, with errno set. A symbolic link at the path would itself be replaced.
bool write_screenshot(const char *path);
