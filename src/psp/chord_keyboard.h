// A whole keyboard on twelve buttons. A key is one button, or a chord: a prefix button pressed and
// released, then a second button. Buttons pressed while the prefix is held add modifiers, or switch
// to another group of keys. For one thread alone.
#pragma once

#include "drivers/mac_keys.h"
#include "types.h"

// The control-key flags.
constexpr int CHORD_CONTROL = 1;
constexpr int CHORD_SHIFT = 2;
constexpr int CHORD_COMMAND = 4;
constexpr int CHORD_OPTION = 8;
constexpr int CHORD_SPARE = 16;  // Stands for no key.

struct ChordKey {
    int32 id = 0;
    int32 character = 0;
    int32 code = NO_KEY;  // The Mac's key code.
    int32 flags = 0;
    int32 group = 0;
};

// Takes the buttons of one sample. Returns 1 if they complete or repeat a chord, even one that has
// no key, else 0. The record is written either way, with the flags that have been collected so far.
int ChordReadKeyEx(ChordKey *key, int buttons);

// Builds the tables, as the first ChordReadKeyEx does.
void ChordInit();

// The flags after a change from one set of held buttons to another.
int ChordGetControlKeys(int previous, int current);

// Returns 1 if pressing one button while holding the other switched the key group, else 0.
int ChordGroupSelect(int held, int pressed);

// Forgets a chord that is half typed: the prefix that waits, and the flags collected for it.
void ChordAbandon();

void ChordSetActiveGroup(int group);

// A held key repeats when rate samples have been skipped, and first more before the first repeat.
void setCustomKeyRepeat(int first, int rate);

// For a caller that leaves the controller to the keyboard. ChordReadKey reads one sample; the other
// two wait for a key, and for a key that has a character.
void initControls();
int ChordReadKey(ChordKey *key);
void ChordGetKey(ChordKey *key);
int ChordGetChar();
