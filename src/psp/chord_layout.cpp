/*
 * Numbers the button chords, and maps those ids to Mac key codes; a second table gives characters
 * for virtual key codes. ChordGetKeyId links the constant chord list to the code table, since both
 * set-up and typing get their ids from it. The two set-up functions must run before the look-ups,
 * and ChordInit calls both. A look-up outside its table gives a default and reads nothing.
 */
#include "psp/chord_layout.h"

#include "drivers/mac_keys.h"
#include "types.h"

#include <pspctrl.h>

#include <algorithm>
#include <iterator>

namespace {

// In the order in which their chords are numbered.
constexpr int PREFIXES[] = {PSP_CTRL_LEFT,   PSP_CTRL_UP,       PSP_CTRL_RIGHT,
                            PSP_CTRL_SQUARE, PSP_CTRL_TRIANGLE, PSP_CTRL_CIRCLE};
constexpr int PREFIX_COUNT = std::size(PREFIXES);

// The pairs of prefixes count up from ID_FIRST_PAIR. A prefix with DOWN or CROSS counts down from
// ID_LAST.
enum : int {
    // Must stay 0: the keyboard compares ids with plain 0 to tell a prefix from a key.
    ID_NONE,
    ID_DOWN,
    ID_CROSS,
    ID_FIRST_PAIR,
    // Six prefixes make 36 pairs with ids 3 to 38, so this is 39.
    ID_START = ID_FIRST_PAIR + PREFIX_COUNT * PREFIX_COUNT,
    ID_SELECT,
    ID_L,
    ID_R,
    // Counting down, LEFT takes 63 and CIRCLE 58, so ids added after ID_R, which is 42, must stay
    // below 58.
    ID_LAST = 63,
};

struct Chord {
    int first, second;
    int8 keys[CHORD_GROUPS - 1];  // The last group is empty.
};

// Each row is placed by its id, so the order here is free. Its buttons must form a chord that
// ChordGetKeyId knows, or its keys would land in the row for ID_NONE.
constexpr Chord CHORDS[] = {
    {PSP_CTRL_DOWN, 0, {KEY_DELETE, KEY_DELETE, KEY_DOWN}},
    {PSP_CTRL_CROSS, 0, {KEY_SPACE, KEY_SPACE, KEY_SPACE}},
    {PSP_CTRL_START, 0, {KEY_RETURN, KEY_RETURN, KEYPAD_ENTER}},
    {PSP_CTRL_LTRIGGER, 0, {KEY_ESCAPE, KEY_ESCAPE, KEY_GRAVE}},

    {PSP_CTRL_LEFT, PSP_CTRL_LEFT, {KEY_B, KEY_F1, KEY_LEFT}},
    {PSP_CTRL_LEFT, PSP_CTRL_UP, {KEY_Y, KEY_F2, KEY_HOME}},
    {PSP_CTRL_LEFT, PSP_CTRL_RIGHT, {KEY_G, KEY_F8, KEY_HELP}},
    {PSP_CTRL_LEFT, PSP_CTRL_SQUARE, {KEY_LEFT_BRACKET, NO_KEY, NO_KEY}},
    {PSP_CTRL_LEFT, PSP_CTRL_TRIANGLE, {KEY_APOSTROPHE, KEY_SEMICOLON, NO_KEY}},
    {PSP_CTRL_LEFT, PSP_CTRL_CIRCLE, {KEY_COMMA, NO_KEY, NO_KEY}},

    {PSP_CTRL_UP, PSP_CTRL_LEFT, {KEY_F, KEY_F3, KEY_END}},
    {PSP_CTRL_UP, PSP_CTRL_UP, {KEY_O, KEY_F4, KEY_UP}},
    {PSP_CTRL_UP, PSP_CTRL_RIGHT, {KEY_U, KEY_F5, KEY_PAGE_UP}},
    {PSP_CTRL_UP, PSP_CTRL_SQUARE, {KEY_X, KEYPAD_DIVIDE, KEY_F15}},
    {PSP_CTRL_UP, PSP_CTRL_TRIANGLE, {KEY_V, KEY_F12, KEY_F13}},
    {PSP_CTRL_UP, PSP_CTRL_CIRCLE, {KEY_SECTION, NO_KEY, NO_KEY}},

    {PSP_CTRL_RIGHT, PSP_CTRL_LEFT, {KEY_J, KEY_F9, KEY_FORWARD_DELETE}},
    {PSP_CTRL_RIGHT, PSP_CTRL_UP, {KEY_L, KEY_F6, KEY_PAGE_DOWN}},
    {PSP_CTRL_RIGHT, PSP_CTRL_RIGHT, {KEY_D, KEY_F7, KEY_RIGHT}},
    {PSP_CTRL_RIGHT, PSP_CTRL_SQUARE, {KEY_M, KEY_F10, NO_KEY}},
    {PSP_CTRL_RIGHT, PSP_CTRL_TRIANGLE, {KEY_Z, KEY_F11, NO_KEY}},
    {PSP_CTRL_RIGHT, PSP_CTRL_CIRCLE, {KEY_RIGHT_BRACKET, NO_KEY, NO_KEY}},

    {PSP_CTRL_SQUARE, PSP_CTRL_LEFT, {KEY_BACKSLASH, NO_KEY, NO_KEY}},
    {PSP_CTRL_SQUARE, PSP_CTRL_UP, {KEY_Q, KEYPAD_TIMES, KEY_F14}},
    {PSP_CTRL_SQUARE, PSP_CTRL_RIGHT, {KEY_P, KEY_0, NO_KEY}},
    {PSP_CTRL_SQUARE, PSP_CTRL_SQUARE, {KEY_S, KEY_1, NO_KEY}},
    {PSP_CTRL_SQUARE, PSP_CTRL_TRIANGLE, {KEY_T, KEY_2, NO_KEY}},
    {PSP_CTRL_SQUARE, PSP_CTRL_CIRCLE, {KEY_C, KEY_9, KEY_GRAVE}},

    {PSP_CTRL_TRIANGLE, PSP_CTRL_LEFT, {KEY_SEMICOLON, NO_KEY, NO_KEY}},
    {PSP_CTRL_TRIANGLE, PSP_CTRL_UP, {KEY_W, NO_KEY, KEYPAD_CLEAR}},
    {PSP_CTRL_TRIANGLE, PSP_CTRL_RIGHT, {KEY_K, KEYPAD_MINUS, NO_KEY}},
    {PSP_CTRL_TRIANGLE, PSP_CTRL_SQUARE, {KEY_R, KEY_3, NO_KEY}},
    {PSP_CTRL_TRIANGLE, PSP_CTRL_TRIANGLE, {KEY_E, KEY_4, NO_KEY}},
    {PSP_CTRL_TRIANGLE, PSP_CTRL_CIRCLE, {KEY_A, KEY_5, NO_KEY}},

    {PSP_CTRL_CIRCLE, PSP_CTRL_LEFT, {KEY_FULL_STOP, NO_KEY, NO_KEY}},
    {PSP_CTRL_CIRCLE, PSP_CTRL_UP, {KEY_MINUS, KEY_EQUALS, NO_KEY}},
    {PSP_CTRL_CIRCLE, PSP_CTRL_RIGHT, {KEY_SLASH, NO_KEY, NO_KEY}},
    {PSP_CTRL_CIRCLE, PSP_CTRL_SQUARE, {KEY_H, KEY_8, KEY_CAPS_LOCK}},
    {PSP_CTRL_CIRCLE, PSP_CTRL_TRIANGLE, {KEY_N, KEY_6, NO_KEY}},
    {PSP_CTRL_CIRCLE, PSP_CTRL_CIRCLE, {KEY_I, KEY_7, KEY_TAB}},
};

// A PC's keys by virtual key code. A letter's or a digit's code is its character.
struct VirtualKey {
    uint8 code;
    // A 0 in shifted means that the key has no character with Shift.
    char plain, shifted;
    const char *name;
};

constexpr VirtualKey VIRTUAL_KEYS[] = {
    {8, '\b', 0, "Backspace"},        {13, '\r', 0, "Enter"},
    {27, '\x1B', 0, "Escape"},        {32, ' ', 0, "Space"},
    {186, ';', ':', "Semicolon"},     {188, ',', '<', "Comma"},
    {189, '-', '_', "Minus"},         {190, '.', '>', "Full stop"},
    {191, '/', '?', "Slash"},         {192, '`', '~', "Grave accent"},
    {219, '[', '{', "Left bracket"},  {220, '\\', '|', "Backslash"},
    {221, ']', '}', "Right bracket"}, {222, '\'', '"', "Apostrophe"},
};

// Columns of KeyChars. They equal the flags 0, CHORD_CONTROL and CHORD_SHIFT, which are used as
// the index, so both sets must change together.
enum : int { PLAIN, WITH_CONTROL, WITH_SHIFT };

int32 KeyCodes[ID_LAST + 1][5];
char KeyChars[255][4];

// The indices are unsigned, so a negative int becomes huge and fails the bounds test too.
template <class T, size_t rows, size_t columns>
int look_up(const T (&table)[rows][columns], size_t row, size_t column, int otherwise)
{
    return row < rows && column < columns ? table[row][column] : otherwise;
}

// PREFIX_COUNT for anything but one prefix button.
int prefix_index(int buttons)
{
    return std::ranges::find(PREFIXES, buttons) - PREFIXES;
}

int id_of_single(int button)
{
    switch (button) {
    case PSP_CTRL_DOWN: return ID_DOWN;
    case PSP_CTRL_CROSS: return ID_CROSS;
    case PSP_CTRL_START: return ID_START;
    case PSP_CTRL_SELECT: return ID_SELECT;
    case PSP_CTRL_LTRIGGER: return ID_L;
    case PSP_CTRL_RTRIGGER: return ID_R;
    default: return ID_NONE;
    }
}

}  // namespace

int ChordGetKeyId(int first, int second)
{
    // A prefix button alone gives ID_NONE here, which makes on_press wait for a second button.
    if (second == 0)
        return id_of_single(first);

    const int row = prefix_index(first);
    if (row == PREFIX_COUNT)
        return ID_NONE;
    // Both buttons give the same id after a given prefix, so either one switches to the same
    // group.
    if (second == PSP_CTRL_DOWN || second == PSP_CTRL_CROSS)
        return ID_LAST - row;

    const int column = prefix_index(second);
    // UP then RIGHT is row 1, column 2: 3 + 6 + 2 = 11.
    return column == PREFIX_COUNT ? ID_NONE : ID_FIRST_PAIR + row * PREFIX_COUNT + column;
}

int group_switched_by(int id)
{
    // 63 gives 1 and 62 gives 2. A pair such as 11 gives 53, which is past the groups and so
    // becomes 0, no switch.
    const int group = ID_LAST - id + 1;
    return group < CHORD_GROUPS ? group : 0;
}

void ChordSetupKeyCodes()
{
    // Ids without a chord, such as ID_SELECT, must give NO_KEY and not the zero of static storage.
    for (auto &codes : KeyCodes)
        std::ranges::fill(codes, NO_KEY);
    for (const Chord &chord : CHORDS)
        std::ranges::copy(chord.keys, KeyCodes[ChordGetKeyId(chord.first, chord.second)]);
}

void ChordSetupKeyChars()
{
    // The control column is not touched, so it stays 0 for every code except Z, which is set last.
    const auto set = [](int code, char plain, char shifted) {
        KeyChars[code][PLAIN] = plain;
        KeyChars[code][WITH_SHIFT] = shifted;
    };
    for (const VirtualKey &key : VIRTUAL_KEYS)
        set(key.code, key.plain, key.shifted);
    // The string holds the shifted characters from 0 up, so '2' picks the one at index 2, '@'.
    for (char digit = '0'; digit <= '9'; digit++)
        set(digit, digit, ")!@#$%^&*("[digit - '0']);
    // The code is the capital letter, so the plain character is its lower-case form: 'C' is 2 past
    // 'A' and gives 'c'.
    for (char letter = 'A'; letter <= 'Z'; letter++)
        set(letter, letter - 'A' + 'a', letter);
    KeyChars[int{'Z'}][WITH_CONTROL] = '\x1A';
}

int ChordGetKeyCodeFromKeyId(int id, int group)
{
    return look_up(KeyCodes, id, group, NO_KEY);
}

int ChordGetKeyCharFromKeyCode(int code, int flags)
{
    // Flags of 4 or more, such as CHORD_COMMAND, lie past the four columns and give 0, no
    // character.
    return look_up(KeyChars, code, flags, 0);
}

const char *ChordGetKeycodeFriendlyName(int code)
{
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
        // One buffer serves all calls, so the next letter or digit overwrites the name returned
        // before. The second char stays 0 and ends the string.
        static char name[2];
        name[0] = code;
        return name;
    }
    const auto *key = std::ranges::find(VIRTUAL_KEYS, code, &VirtualKey::code);
    // An unknown code gives an empty string, not null.
    return key == std::end(VIRTUAL_KEYS) ? "" : key->name;
}

int ChordGetKeyCode()
{
    return NO_KEY;
}
