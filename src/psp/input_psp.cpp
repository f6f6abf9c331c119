#include "psp/input_psp.h"

#include "drivers/adb.h"
#include "psp/chord_keyboard.h"

#include <cstdlib>

namespace {

constexpr int MOUSE_BUTTON = 0;
constexpr int STICK_STEP = 2;  // Pixels.

struct Modifier {
    int flag;
    int code;
};

constexpr Modifier MODIFIERS[] = {
    {CHORD_CONTROL, KEY_CONTROL},
    {CHORD_SHIFT, KEY_SHIFT},
    {CHORD_COMMAND, KEY_COMMAND},
    {CHORD_OPTION, KEY_OPTION},
};

bool MouseMode = true;

// What has been pressed since the last sample with no button down.
bool SelectDown = false;
bool MouseDown = false;

bool EnterPressed = false;  // Return is down, for as long as START is.

ChordKey myKey;           // What the last sample in keyboard mode pressed.
bool ChordDone = false;   // It completed or repeated a chord, whose modifiers go up with its key.
int ModifiersDown = 0;    // The flags of the modifiers that are down on the Mac.
uint32 ChordButtons = 0;  // The buttons of that sample. A chord held on from it repeats.

// Caps Lock locks, as on a Mac's keyboard, and Mac OS reads it as on while it is down: one of its
// chords puts it down, and the next lets it up.
bool CapsLockDown = false;

// A dead zone in the middle, and two speeds each way.
int steps_of(uint8 axis)
{
    if (axis <= 64)
        return -2;
    if (axis <= 108)
        return -1;
    if (axis <= 147)
        return 0;
    return axis <= 200 ? 1 : 2;
}

void move_in_steps(int steps, int dx, int dy)
{
    const int stride = steps < 0 ? -STICK_STEP : STICK_STEP;
    for (int step = 0; step < std::abs(steps); step++)
        ADBMouseMoved(dx * stride, dy * stride);
}

void press_mouse()
{
    ADBMouseDown(MOUSE_BUTTON);
    MouseDown = true;
}

// The mouse button is let go, and the mode changes, only when every button is up.
void on_all_released()
{
    if (MouseDown)
        ADBMouseUp(MOUSE_BUTTON);
    if (SelectDown)
        MouseMode = !MouseMode;
    MouseDown = SelectDown = false;
}

// Presses and lets go of modifiers until those of the flags are down, and no others. Flags that are
// added carry into the next: where Shift becomes Command, Shift goes up before Command goes down.
void hold_modifiers(int flags)
{
    for (const Modifier &modifier : MODIFIERS) {
        const bool wanted = flags & modifier.flag;
        const bool down = ModifiersDown & modifier.flag;
        if (wanted && !down)
            ADBKeyDown(modifier.code);
        else if (down && !wanted)
            ADBKeyUp(modifier.code);
    }
    ModifiersDown = flags;
}

void toggle_caps_lock()
{
    CapsLockDown = !CapsLockDown;
    if (CapsLockDown)
        ADBKeyDown(KEY_CAPS_LOCK);
    else
        ADBKeyUp(KEY_CAPS_LOCK);
}

void ProcessMouse(SceCtrlData *sample)
{
    move_in_steps(steps_of(sample->Lx), 1, 0);
    move_in_steps(steps_of(sample->Ly), 0, 1);
}

void ProcessKbdMouseMode(SceCtrlData *sample)
{
    const uint32 buttons = sample->Buttons;
    if (buttons == 0)
        on_all_released();

    if (buttons & PSP_CTRL_UP)
        ADBMouseMoved(0, -1);
    if (buttons & PSP_CTRL_LEFT)
        ADBMouseMoved(-1, 0);
    if (buttons & PSP_CTRL_DOWN)
        ADBMouseMoved(0, 1);
    if (buttons & PSP_CTRL_RIGHT)
        ADBMouseMoved(1, 0);
    if (buttons & PSP_CTRL_CROSS)
        press_mouse();
    // Every key-down is queued for the Mac, so a held START is one Return, not one a sample.
    const bool start = buttons & PSP_CTRL_START;
    if (start && !EnterPressed)
        ADBKeyDown(KEY_RETURN);
    if (!start && EnterPressed)
        ADBKeyUp(KEY_RETURN);
    EnterPressed = start;
    if (buttons & PSP_CTRL_SELECT)
        SelectDown = true;
    if (buttons & PSP_CTRL_RTRIGGER)
        press_mouse();
}

void ProcessKbdChordMode(SceCtrlData *sample)
{
    const uint32 buttons = sample->Buttons;
    if (buttons == 0)
        on_all_released();

    if (buttons & PSP_CTRL_RTRIGGER)
        press_mouse();
    if (buttons & PSP_CTRL_SELECT)
        SelectDown = true;

    // A key is down for one sample only. The chorded keyboard repeats one that is held.
    if (myKey.code != NO_KEY && myKey.code != KEY_CAPS_LOCK)
        ADBKeyUp(myKey.code);
    if (ChordDone)
        hold_modifiers(0);

    const bool held = buttons == ChordButtons;
    ChordButtons = buttons;
    ChordDone = ChordReadKeyEx(&myKey, buttons);
    if (ChordDone && held && myKey.code == KEY_CAPS_LOCK)
        myKey = {};  // A lock does not repeat.

    // Leaving keyboard mode abandons a chord that is half typed. Its prefix would pair with the
    // first button pressed on coming back, and put every chord after it one button out; mouse mode
    // would never let go of its modifiers, and every click would carry them.
    if (MouseMode) {
        ChordAbandon();
        hold_modifiers(0);
        myKey = {};
        return;
    }
    // Each modifier goes down once, on the sample that collects it, and stays down while the chord
    // waits: Mac OS counts the presses of Shift, and five in a row turn Sticky Keys on.
    hold_modifiers(myKey.flags);
    if (myKey.code == KEY_CAPS_LOCK)
        toggle_caps_lock();
    else if (myKey.code != NO_KEY)
        ADBKeyDown(myKey.code);
}

}  // namespace

void ProcessEmuInput(SceCtrlData *sample)
{
    ProcessMouse(sample);
    if (MouseMode)
        ProcessKbdMouseMode(sample);
    else
        ProcessKbdChordMode(sample);
}
