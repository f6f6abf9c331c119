// The desktop folder that plays the program folder on the memory stick.
#pragma once

// Call it while no other thread uses files. False, with errno set, if the folder can't be read.
bool mount_program_folder(const char *path);
