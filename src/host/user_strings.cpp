/*
 * Keeps the user's texts in one constant table keyed by number, looks them up, and prints errors
 * on the PSP's debug screen. GetString hands out a pointer to constant data, so callers neither
 * free nor change it. The header's fail_with passes that result straight to ErrorAlert, which is
 * why ErrorAlert has to accept null. The warning and choice alerts return at once, so no caller
 * waits for the user.
 */
#include "host/user_strings.h"

#include "types.h"

#include <pspdebug.h>

namespace {

struct Message {
    // Signed, because a negative id marks the end of the table; a real text needs an id of 0 or
    // more.
    int32 id;
    // May hold printf conversions, which GetString leaves as they are. Whoever formats the text
    // must supply matching arguments: two ints for id 0, a long for id 3602.
    const char *text;
};

// Searched from the top, so the order is free, gaps in the numbering do no harm, and the first of
// two entries with one id would win. New entries go above the closing {-1, nullptr}, which ends
// the search.
constexpr Message common_strings[] = {
    // General texts.
    {0, "Quillory II V%d.%d"},
    {1, "by Tembrook et al."},
    {2, "Reading ROM file...\n"},
    {3, "ERROR: %s\n"},
    {4, "Quillory II error:\n%s"},
    {5, "Quillory II Error"},
    {6, "WARNING: %s\n"},
    {7, "Quillory II warning:\n%s"},
    {8, "Quillory II Warning"},
    {9, "Quillory II Notice"},
    {10, "About Quillory II"},
    {11, "OK"},
    {12, "Start"},
    {13, "Quit"},
    {14, "Cancel"},

    // Errors.
    {MSG_NO_MEMORY, "Not enough free memory."},
    {1001, "Your computer does not have enough memory to run Quillory II."},
    {1002, "Not enough memory to create RAM area."},
    {1003, "Not enough memory to create ROM area."},
    {MSG_CANNOT_OPEN_ROM, "Cannot open ROM file."},
    {1005, "Cannot read ROM file."},
    {MSG_INVALID_ROM_SIZE, "Invalid ROM file size. Quillory II requires a 512K or 1MB MacII ROM."},
    {MSG_UNSUPPORTED_ROM, "Unsupported ROM type."},
    {1008, "Cannot open Mac window."},
    {1009, "Cannot open Mac screen."},
    {1010, "Cannot allocate SCSI buffer (requested %d bytes). Giving up."},
    {MSG_SCSI_TABLE_FULL, "SCSI scatter/gather table full. Giving up."},

    // Warnings.
    {2000, "Selected less than 1MB Mac RAM, using 1MB."},
    {2001, "Cannot create hardfile (%s)."},
    {2002, "The volume '%s' is mounted. Quillory II will try to unmount it."},
    {2003, "The volume '%s' could not be unmounted. Quillory II will not use it."},

    // Settings window.
    {3000, "Quillory II Settings"},
    {3020, "Settings"},
    {3021, "About Quillory II..."},
    {3022, "Start Quillory II"},
    {3023, "Zap PRAM File"},
    {3024, "Quit Quillory II"},
    {3100, "<none>"},
    {3200, "Volumes"},
    {3201, "Mac Volumes"},
    {3202, "Add..."},
    {3203, "Create..."},
    {3204, "Edit..."},
    {3205, "Remove"},
    {3206, "Add"},
    {3207, "Create"},
    {3208, "CD-ROM Drive"},
    {3209, "Boot From"},
    {3210, "Any"},
    {3211, "CD-ROM"},
    {3212, "Disable CD-ROM Driver"},
    {3213, "Host Root"},
    {3214, "Device"},
    {3215, "Unit"},
    {3216, "Add Volume"},
    {3217, "Create Hardfile"},
    {3218, "Edit Volume"},
    {3219, "Size (MB)"},
    {3220, "Read-Only"},
    {3221, "Type"},
    {3222, "File"},
    {3223, "Device"},
    {3224, "Open Flags"},
    {3225, "Start Block"},
    {3226, "Size (Blocks)"},
    {3227, "Block Size"},
    {3228, "File"},
    {3300, "SCSI"},
    {3301, "ID 0"},
    {3302, "ID 1"},
    {3303, "ID 2"},
    {3304, "ID 3"},
    {3305, "ID 4"},
    {3306, "ID 5"},
    {3307, "ID 6"},
    {3400, "Graphics/Sound"},
    {3401, "Graphics"},
    {3402, "Video Type"},
    {3403, "Window"},
    {3404, "Fullscreen"},
    {3405, "PIP"},
    {3406, "Window Refresh Rate"},
    {3407, "5 Hz"},
    {3408, "7.5 Hz"},
    {3409, "10 Hz"},
    {3410, "15 Hz"},
    {3411, "30 Hz"},
    {3412, "60 Hz"},
    {3413, "Width"},
    {3414, "Height"},
    {3415, "384"},
    {3416, "480"},
    {3417, "512"},
    {3418, "600"},
    {3419, "640"},
    {3420, "768"},
    {3421, "800"},
    {3422, "1024"},
    {3423, "Maximum"},
    {3424, "Color Depth"},
    {3425, "B/W (1 Bit)"},
    {3426, "4 (2 Bit)"},
    {3427, "16 (4 Bit)"},
    {3428, "256 (8 Bit)"},
    {3429, "Thousands (15 Bit)"},
    {3430, "Millions (24 Bit)"},
    {3431, "Screen Mode"},
    {3432, "640x480, 8 Bit"},
    {3433, "800x600, 8 Bit"},
    {3434, "1024x768, 8 Bit"},
    {3435, "1152x900, 8 Bit"},
    {3436, "1280x1024, 8 Bit"},
    {3437, "1600x1200, 8 Bit"},
    {3438, "640x480, 15 Bit"},
    {3439, "800x600, 15 Bit"},
    {3440, "1024x768, 15 Bit"},
    {3441, "1152x900, 15 Bit"},
    {3442, "1280x1024, 15 Bit"},
    {3443, "1600x1200, 15 Bit"},
    {3444, "640x480, 24 Bit"},
    {3445, "800x600, 24 Bit"},
    {3446, "1024x768, 24 Bit"},
    {3447, "1152x900, 24 Bit"},
    {3448, "1280x1024, 24 Bit"},
    {3449, "1600x1200, 24 Bit"},
    {3450, "Sound"},
    {3451, "Disable Sound Output"},
    {3500, "Serial/Network"},
    {3501, "Modem Port"},
    {3502, "Printer Port"},
    {3503, "Parallel Device"},
    {3504, "Enable Ethernet"},
    {3505, "Ethernet Interface"},
    {3600, "Memory/Misc"},
    {3601, "MacOS RAM Size:"},
    {3602, "%ld MB"},
    {3603, "Mac Model ID"},
    {3604, "Mac IIci (MacOS 7.x)"},
    {3605, "Quadra 900 (MacOS 8.x)"},
    {3606, "CPU Type"},
    {3607, "68020"},
    {3608, "68020 with FPU"},
    {3609, "68030"},
    {3610, "68030 with FPU"},
    {3611, "68040"},
    {3612, "ROM File"},

    // Window titles and menu items.
    {4000, "Quillory II"},
    {4001, "Quillory II *** FROZEN ***"},
    {4050, "Quillory II"},
    {4051, "About Quillory II..."},
    {4052, "Refresh Rate"},
    {4053, "Mount"},
    {4054, "Quillory II suspended. Press space to reactivate."},

    // Host file tree.
    {5000, "Host Directory Tree"},
    {5001, "Host"},

    {-1, nullptr},
};

}  // namespace

// A linear search: for MSG_CANNOT_OPEN_ROM it passes ids 0 to 14 and 1000 to 1003, then stops at
// 1004.
const char *GetString(int id)
{
    const Message *message = common_strings;
    // Testing for the end marker as well keeps an unknown id, such as 1500, from running past the
    // array. A negative id matches no text and stops there too.
    while (message->id >= 0 && message->id != id)
        ++message;
    // At the end marker this is the nullptr that callers get for an unknown id.
    return message->text;
}

void ErrorAlert(const char *text)
{
    // The text is an argument, not the format, so a percent sign in it prints as it stands: text
    // 1010 would show its %d unfilled. Null comes from fail_with when the id is not in the table.
    if (text)
        pspDebugScreenPrintf("%s\n", text);
}

void WarningAlert(const char *) {}

bool ChoiceAlert(const char *, const char *, const char *)
{
    return false;
}
