// Which chord is which key. Every chord has a key id, and an id has one key in each key group.
#pragma once

constexpr int CHORD_GROUPS = 4;

// The id of a prefix and its second button, or of a button alone when the second is 0. It is 0 for
// anything else, a prefix alone included.
int ChordGetKeyId(int first, int second);

// The group that a chord turns on and off, or 0 for an ordinary chord.
int group_switched_by(int id);

// Fill the tables behind the two lookups below.
void ChordSetupKeyCodes();
void ChordSetupKeyChars();

// A Mac key code, or NO_KEY.
int ChordGetKeyCodeFromKeyId(int id, int group);

// These two go by a PC's virtual key codes, not the Mac's. They give 0 and "" for an unknown key.
int ChordGetKeyCharFromKeyCode(int code, int flags);
const char *ChordGetKeycodeFriendlyName(int code);

// A chord has no key code apart from its group, so this is always NO_KEY.
int ChordGetKeyCode();
