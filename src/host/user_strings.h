// The texts meant for the user, and the alerts that show them.
#pragma once

// The texts that the PSP has a use for.
enum : int {
    MSG_NO_MEMORY = 1000,
    MSG_CANNOT_OPEN_ROM = 1004,
    MSG_INVALID_ROM_SIZE = 1006,
    MSG_UNSUPPORTED_ROM = 1007,
    MSG_SCSI_TABLE_FULL = 1011,
};

// Null for an unknown id.
const char *GetString(int id);

// Prints the text on the debug text screen. A null text is ignored.
void ErrorAlert(const char *text);

// Reports an error and gives false, for the caller to pass on.
inline bool fail_with(int id)
{
    ErrorAlert(GetString(id));
    return false;
}

// There are no dialogs: these show nothing, and the choice is always the negative one.
void WarningAlert(const char *text);
bool ChoiceAlert(const char *text, const char *positive, const char *negative);
