/*
 * Keeps the preferences in one singly linked list, where an item owns the next one and its own
 * heap copies of key and value. Additions go to the end and searches start at the front, so the
 * earliest match is the one found. The typed functions at the bottom share a few helpers that take
 * the type as a tag and the value as raw bytes.
 */
#include "host/prefs.h"

#include "host/heap.h"
#include "host/sys.h"
#include "machine.h"

#include <cstring>
#include <new>

namespace {

struct prefs_entry {
    std::unique_ptr<prefs_entry> next_entry;
    HeapBlock<char> key;
    prefs_type value_type;
    HeapBlock<void> value;
};

using Link = std::unique_ptr<prefs_entry>;

Link the_prefs;

// The link that owns the item, or the empty one at the end of the list.
Link &find_node(const char *name, prefs_type type, int index)
{
    Link *link = &the_prefs;
    // The index drops only when type and name both match, because && stops early. With two "disk"
    // strings, index 1 falls to 0 at the first and stops at the second.
    for (; *link; link = &(*link)->next_entry) {
        const prefs_entry &item = **link;
        const bool type_matches = type == PREF_ANY || type == item.value_type;
        if (type_matches && std::strcmp(item.key.get(), name) == 0 && index-- == 0)
            break;
    }
    return *link;
}

// Works on the owning link itself, so the head needs no special case. The rest of the list is
// moved out before the old item is destroyed, and so survives it.
void remove_node(Link &link)
{
    if (link)
        link = std::move(link->next_entry);
}

HeapBlock<void> copy_of(const void *data, std::size_t size)
{
    HeapBlock<void> copy(std::malloc(size));
    if (copy)
        std::memcpy(copy.get(), data, size);
    return copy;
}

void add_data(const char *name, prefs_type type, const void *data, std::size_t size)
{
    Link item(new (std::nothrow)
                  prefs_entry{nullptr, HeapBlock<char>(strdup(name)), type, copy_of(data, size)});
    // If an allocation failed, nothing is added and the parts that succeeded are freed with the
    // item. Everything in the list therefore has a key and a value.
    if (!item || !item->key || !item->value)
        return;
    Link *end = &the_prefs;
    while (*end)
        end = &(*end)->next_entry;
    *end = std::move(item);
}

void replace_data(const char *name, prefs_type type, const void *data, std::size_t size,
                  int index = 0)
{
    const Link &item = find_node(name, type, index);
    // An index past the last match appends one item. Otherwise the copy is made before the old
    // value is freed, so a shortage of memory leaves the item as it was.
    if (!item)
        add_data(name, type, data, size);
    else if (auto copy = copy_of(data, size))
        item->value = std::move(copy);
}

// T has to be the C++ type whose bytes were stored under this tag.
template <class T>
T find_value(const char *name, prefs_type type)
{
    const Link &item = find_node(name, type, 0);
    return item ? *static_cast<const T *>(item->value.get()) : T{};
}

}  // namespace

void PrefsInit()
{
    PrefsExit();
    SysAddSerialPrefs();
    PrefsAddInt16("bootdriver", 0);
    PrefsAddInt16("bootdrive", 0);
    PrefsAddInt32("ramsize", 0x800000);
    PrefsAddInt32("frameskip", 6);
    PrefsAddInt32("modelid", 5);
    PrefsAddInt32("cpu", DEFAULT_CPU);
    PrefsAddBool("fpu", DEFAULT_FPU);
    PrefsAddBool("nocdrom", false);
    PrefsAddBool("nosound", false);
    PrefsAddBool("nogui", false);
    // These come after the common defaults and so cannot override them: "modelid" reads as 5,
    // although the platform adds 20.
    AddPlatformPrefsDefaults();
    LoadPrefs();
}

void PrefsExit()
{
    // Removing from the front avoids the recursion, one level per item, that resetting the head
    // would cause.
    while (the_prefs)
        remove_node(the_prefs);
}

void PrefsAddString(const char *name, const char *value)
{
    // The extra byte stores the terminator, so that PrefsFindString can hand out the copy as text.
    add_data(name, PREF_STRING, value, std::strlen(value) + 1);
}

void PrefsAddBool(const char *name, bool value)
{
    add_data(name, PREF_BOOL, &value, sizeof value);
}

void PrefsAddInt16(const char *name, int16 value)
{
    add_data(name, PREF_INT16, &value, sizeof value);
}

void PrefsAddInt32(const char *name, int32 value)
{
    add_data(name, PREF_INT32, &value, sizeof value);
}

void PrefsReplaceString(const char *name, const char *value, int index)
{
    replace_data(name, PREF_STRING, value, std::strlen(value) + 1, index);
}

void PrefsReplaceBool(const char *name, bool value)
{
    replace_data(name, PREF_BOOL, &value, sizeof value);
}

void PrefsReplaceInt16(const char *name, int16 value)
{
    replace_data(name, PREF_INT16, &value, sizeof value);
}

void PrefsReplaceInt32(const char *name, int32 value)
{
    replace_data(name, PREF_INT32, &value, sizeof value);
}

const char *PrefsFindString(const char *name, int index)
{
    const Link &item = find_node(name, PREF_STRING, index);
    return item ? static_cast<const char *>(item->value.get()) : nullptr;
}

bool PrefsFindBool(const char *name)
{
    return find_value<bool>(name, PREF_BOOL);
}

int16 PrefsFindInt16(const char *name)
{
    return find_value<int16>(name, PREF_INT16);
}

int32 PrefsFindInt32(const char *name)
{
    return find_value<int32>(name, PREF_INT32);
}

void PrefsRemoveItem(const char *name, int index)
{
    remove_node(find_node(name, PREF_ANY, index));
}
