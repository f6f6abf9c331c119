/*
 * Turns controller samples into typed keys with a small state machine. ChordReadKeyEx compares
 * each sample with the one before it and picks one of four handlers: release, hold, change or
 * press. A prefix and the flags collected for it stay in file-level state and survive the release
 * of the buttons, until a key is typed, a group is switched or ChordAbandon clears them. Samples
 * must therefore arrive one by one and in order.
 */
#include "psp/chord_keyboard.h"

#include "psp/chord_layout.h"

#include <pspctrl.h>

#include <optional>

namespace {

int32 g_init_done = 0;

int32 g_prev_btnstate = 0;  // The buttons of the last sample.
int32 g_prev_btn = 0;       // The prefix that is waiting for its second button.
int32 g_shift_state = 0;    // The flags collected for the next key.
int32 g_active_group = 0;
ChordKey g_prev_Key;

// Key repeat, counted in samples.
int32 g_keyrep_first = 16;
int32 g_keyrep_rate = 2;
int32 g_keyrep_first_hold = 16;  // g_keyrep_first until the key has repeated, then 0.
int32 g_keyrep_counter = 0;
int32 g_keyrep_zsf = 1;  // Blocks repeat from a release until the next key.

int flag_of(int button)
{
    switch (button) {
    case PSP_CTRL_LEFT:
    case PSP_CTRL_SQUARE: return CHORD_CONTROL;
    case PSP_CTRL_UP:
    case PSP_CTRL_TRIANGLE: return CHORD_SHIFT;
    case PSP_CTRL_RIGHT:
    case PSP_CTRL_CIRCLE: return CHORD_COMMAND;
    case PSP_CTRL_LTRIGGER: return CHORD_OPTION;
    case PSP_CTRL_DOWN:
    case PSP_CTRL_CROSS: return CHORD_SPARE;
    default: return 0;
    }
}

void on_release()
{
    g_keyrep_zsf = 1;
    g_keyrep_first_hold = g_keyrep_first;
    g_keyrep_counter = 0;
}

std::optional<ChordKey> on_hold()
{
    // With the default 16 and 2, the first repeat comes on the 19th held sample and later ones on
    // every third. A held prefix does not repeat the last key, because g_keyrep_zsf is still set.
    if (g_keyrep_zsf || ++g_keyrep_counter <= g_keyrep_first_hold + g_keyrep_rate)
        return std::nullopt;

    g_keyrep_first_hold = 0;
    g_keyrep_counter = 0;
    g_active_group = g_prev_Key.group;
    return g_prev_Key;
}

void on_change(int held, int buttons)
{
    g_shift_state = ChordGetControlKeys(held, buttons);
    // Adding DOWN while LEFT is held gives id 63, which stands for group 1. The prefix and flags
    // are then dropped, or the next press would complete a chord.
    if (g_shift_state != 0 && ChordGroupSelect(held, buttons & ~held)) {
        g_prev_btn = 0;
        g_shift_state = 0;
    }
}

std::optional<ChordKey> on_press(int buttons)
{
    const int id = g_prev_btn ? ChordGetKeyId(g_prev_btn, buttons) : ChordGetKeyId(buttons, 0);
    // A button with no id of its own becomes the prefix. If a prefix is already waiting, an
    // unknown pair still counts as typed and uses the prefix up.
    if (id == 0 && g_prev_btn == 0) {
        g_prev_btn = buttons;
        return std::nullopt;
    }
    const int code = ChordGetKeyCodeFromKeyId(id, g_active_group);
    return ChordKey{id, ChordGetKeyCharFromKeyCode(code, g_shift_state), code, g_shift_state,
                    g_active_group};
}

}  // namespace

int ChordReadKeyEx(ChordKey *key, int buttons)
{
    if (!g_init_done)
        ChordInit();

    std::optional<ChordKey> typed;
    if (buttons == 0)
        on_release();
    else if (buttons == g_prev_btnstate)
        typed = on_hold();
    else if (g_prev_btnstate != 0)
        on_change(g_prev_btnstate, buttons);
    else
        typed = on_press(buttons);
    g_prev_btnstate = buttons;

    if (!typed) {
        *key = {.flags = g_shift_state, .group = g_active_group};
        return 0;
    }
    *key = g_prev_Key = *typed;
    g_keyrep_zsf = 0;
    g_prev_btn = 0;
    g_shift_state = 0;
    return 1;
}

void ChordInit()
{
    ChordSetupKeyCodes();
    ChordSetupKeyChars();
    g_init_done = 1;
}

int ChordGetControlKeys(int previous, int current)
{
    // The flags are added, not combined: Shift twice is Command.
    const int changed = previous ^ current;
    // Releases add nothing. UP pressed twice while LEFT is held gives 2 + 2 = 4, which is
    // CHORD_COMMAND.
    return g_shift_state + (changed & current ? flag_of(changed) : 0);
}

int ChordGroupSelect(int held, int pressed)
{
    const int group = group_switched_by(ChordGetKeyId(held, pressed));
    if (group == 0)
        return 0;
    // Choosing the active group again goes back to group 0.
    g_active_group = group == g_active_group ? 0 : group;
    return 1;
}

void ChordAbandon()
{
    g_prev_btn = 0;
    g_shift_state = 0;
}

void ChordSetActiveGroup(int group)
{
    if (group >= 0 && group < CHORD_GROUPS)
        g_active_group = group;
}

void setCustomKeyRepeat(int first, int rate)
{
    g_keyrep_first = g_keyrep_first_hold = first;
    g_keyrep_rate = rate;
}

void initControls()
{
    sceCtrlSetSamplingCycle(0);
    sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
}

int ChordReadKey(ChordKey *key)
{
    SceCtrlData sample;
    sceCtrlReadBufferPositive(&sample, 1);
    return ChordReadKeyEx(key, sample.Buttons);
}

void ChordGetKey(ChordKey *key)
{
    while (!ChordReadKey(key))
        continue;
}

int ChordGetChar()
{
    ChordKey key;
    // A new ChordKey has character 0, so at least one key is read.
    while (key.character == 0)
        ChordGetKey(&key);
    return key.character;
}
