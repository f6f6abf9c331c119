// The dispatch table: a handler for every opcode word, filled from the list of one CPU model.
#pragma once

#include "cpu/decoder.h"
#include "cpu/ops/models.h"
#include "cpu/registers.h"
#include "types.h"

#include <iterator>

using OpHandler = void (*)(uint32 opcode);

struct HandlerListEntry {
    OpHandler handler_fn;  // Null ends the list.
    uint16 opcode_word;
};

// The generated lists, by ops::List, each ending in a null handler. They name each handler by its
// canonical opcode.
extern const HandlerListEntry *const handler_lists[std::size(ops::HANDLER_LISTS)];

#if defined(__mips__)
// On MIPS the run loop finds an opcode's entry by putting the opcode into bits 2 to 17 of the last
// entry's address, one instruction where a shift and an add take two. That needs the table aligned
// to its own size, which a loader need not keep for a static object, so it is allocated.
extern OpHandler (&cpufunctbl)[OPCODE_COUNT];
#else
extern OpHandler cpufunctbl[OPCODE_COUNT];
#endif

// Runs a handler as the run loop does, from the fetch pointer on its opcode.
inline void run_handler(OpHandler handler, uint32 opcode)
{
    skip_opcode();
    handler(opcode);
}

// Decodes the patterns and installs the handlers that the machine's processor and FPU run.
void init_m68k();

// Fills the table from one list, once the patterns are decoded.
void install_handlers(ops::List list);
