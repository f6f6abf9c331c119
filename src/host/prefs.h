// The preferences: a list of named, typed items. Of several items with one name and type, the first
// is the one that counts, but strings can be asked for by index.
#pragma once

#include "types.h"

#include <cstdio>

enum prefs_type { PREF_STRING, PREF_BOOL, PREF_INT16, PREF_INT32, PREF_ANY };

// Makes the list hold the built-in defaults, and nothing else.
void PrefsInit();
void PrefsExit();
void AddPlatformPrefsDefaults();

void PrefsAddString(const char *name, const char *value);
void PrefsAddBool(const char *name, bool value);
void PrefsAddInt16(const char *name, int16 value);
void PrefsAddInt32(const char *name, int32 value);

// An item that is missing is added.
void PrefsReplaceString(const char *name, const char *value, int index = 0);
void PrefsReplaceBool(const char *name, bool value);
void PrefsReplaceInt16(const char *name, int16 value);
void PrefsReplaceInt32(const char *name, int32 value);

// An item that is missing reads as null, false or 0. A string lasts as long as its item.
const char *PrefsFindString(const char *name, int index = 0);
bool PrefsFindBool(const char *name);
int16 PrefsFindInt16(const char *name);
int32 PrefsFindInt32(const char *name);

// The index counts the items of that name, whatever their type.
void PrefsRemoveItem(const char *name, int index = 0);

// The PSP has no preferences file and no settings window, so these do nothing.
void LoadPrefs();
void SavePrefs();
bool PrefsEditor();

// The known keys as text, one "key value" to a line.
void LoadPrefsFromStream(std::FILE *stream);
void SavePrefsToStream(std::FILE *stream);
