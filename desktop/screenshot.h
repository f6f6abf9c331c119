// The LCD as a picture file.
#pragma once

// Writes what the LCD shows as an RGB PNG. False, with errno set, if it can't be written in full.
bool write_screenshot(const char *path);
