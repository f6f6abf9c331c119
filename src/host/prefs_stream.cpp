// The preferences as text.
#include "host/prefs.h"

#include <cstdlib>
#include <cstring>

namespace {

struct prefs_desc {
    // A null key ends the table.
    const char *key;
    prefs_type value_type;
    bool repeatable = false;
};

// clang-format off
constexpr prefs_desc common_prefs_items[] = {
    {"disk", PREF_STRING, true},
    {"floppy", PREF_STRING, true},
    {"cdrom", PREF_STRING, true},
    {"extfs", PREF_STRING},
    {"scsi0", PREF_STRING},
    {"scsi1", PREF_STRING},
    {"scsi2", PREF_STRING},
    {"scsi3", PREF_STRING},
    {"scsi4", PREF_STRING},
    {"scsi5", PREF_STRING},
    {"scsi6", PREF_STRING},
    {"screen", PREF_STRING},
    {"seriala", PREF_STRING},
    {"serialb", PREF_STRING},
    {"ether", PREF_STRING},
    {"rom", PREF_STRING},
    {"bootdrive", PREF_INT16},
    {"bootdriver", PREF_INT16},
    {"ramsize", PREF_INT32},
    {"frameskip", PREF_INT32},
    {"modelid", PREF_INT32},
    {"cpu", PREF_INT32},
    {"fpu", PREF_BOOL},
    {"nocdrom", PREF_BOOL},
    {"nosound", PREF_BOOL},
    {"nogui", PREF_BOOL},
    {nullptr, PREF_ANY},
};
// clang-format on

constexpr prefs_desc platform_prefs_items[] = {{nullptr, PREF_ANY}};

constexpr int LINE_SIZE = 255;  // A longer line is taken in pieces.
constexpr char WHITE_SPACE[] = " \t\n\v\f\r";

const prefs_desc *find_prefs_desc(const char *name, const prefs_desc *table)
{
    // Upper and lower case count as different here, so "Disk" is an unknown key.
    for (; table->key; ++table) {
        if (std::strcmp(table->key, name) == 0)
            return table;
    }
    return nullptr;
}

void remove_line_end(char *line)
{
    char *end = std::strchr(line, '\n');
    if (!end)
        return;
    // Without this, "fpu true\r\n" would leave the value "true\r", which does not compare equal to
    // "true" and would be stored as false.
    if (end != line && end[-1] == '\r')
        --end;
    *end = '\0';
}

void set_from_text(const prefs_desc &item, const char *value)
{
    // A bool is true only for the exact text "true". Numbers go through atol, which stops at the
    // first character that does not fit, so "12x" gives 12 and "x" gives 0.
    switch (item.value_type) {
    case PREF_STRING:
        // Each line for a repeatable key adds an item behind those already in the list. For any
        // other key the line replaces the first item, so the last such line wins.
        if (item.repeatable)
            PrefsAddString(item.key, value);
        else
            PrefsReplaceString(item.key, value);
        break;
    case PREF_BOOL: PrefsReplaceBool(item.key, std::strcmp(value, "true") == 0); break;
    case PREF_INT16: PrefsReplaceInt16(item.key, int16(std::atol(value))); break;
    case PREF_INT32: PrefsReplaceInt32(item.key, int32(std::atol(value))); break;
    case PREF_ANY: break;
    }
}

// A comment starts with '#' or ';' and no key does, so it is skipped as any unknown key is.
void read_line(char *line)
{
    remove_line_end(line);
    // An indented line yields an empty key, which matches nothing, so the line is skipped.
    char *key_end = line + std::strcspn(line, WHITE_SPACE);
    // The value has to be found before the key is cut off, since the search for it starts at the
    // white space that the cut overwrites. It runs to the end of the line, so a path may contain
    // spaces.
    const char *value = key_end + std::strspn(key_end, WHITE_SPACE);
    // A key with no value leaves its preference as it was.
    if (!*value)
        return;
    *key_end = '\0';

    const prefs_desc *item = find_prefs_desc(line, common_prefs_items);
    if (!item)
        item = find_prefs_desc(line, platform_prefs_items);
    if (item)
        set_from_text(*item, value);
}

void write_prefs(std::FILE *stream, const prefs_desc *table)
{
    for (; table->key; ++table) {
        const char *key = table->key;
        switch (table->value_type) {
        case PREF_STRING:
            // Writes one line for each string of this name, in list order, and none if there are
            // none. The other types get exactly one line, with false or 0 for a missing item.
            for (int index = 0; const char *value = PrefsFindString(key, index); ++index)
                std::fprintf(stream, "%s %s\n", key, value);
            break;
        case PREF_BOOL:
            std::fprintf(stream, "%s %s\n", key, PrefsFindBool(key) ? "true" : "false");
            break;
        case PREF_INT16: std::fprintf(stream, "%s %d\n", key, PrefsFindInt16(key)); break;
        // The cast makes the argument fit %ld whatever type int32 stands for.
        case PREF_INT32: std::fprintf(stream, "%s %ld\n", key, long(PrefsFindInt32(key))); break;
        case PREF_ANY: break;
        }
    }
}

}  // namespace

void LoadPrefsFromStream(std::FILE *stream)
{
    char line[LINE_SIZE];
    // The buffer's last byte is for the terminator, so a piece holds at most 254 characters, and
    // the next piece is parsed as a line of its own. The list is not emptied first, so preferences
    // that the text does not name keep their values.
    while (std::fgets(line, sizeof line, stream))
        read_line(line);
}

void SavePrefsToStream(std::FILE *stream)
{
    write_prefs(stream, common_prefs_items);
    write_prefs(stream, platform_prefs_items);
}
