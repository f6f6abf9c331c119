// The dispatch table: a handler for every opcode word, filled from the list of one CPU model.
#pragma once

#include "cpu/decoder.h"
#include "cpu/registers.h"
#include "types.h"

using OpHandler = void (*)(uint32 opcode);

struct HandlerListEntry {
    OpHandler handler_fn;  // Null ends the list.
    uint16 opcode_word;
};

// The lists are generated, and name each handler by its canonical opcode.
extern const HandlerListEntry op_smalltbl_0[];  // 68040
extern const HandlerListEntry op_smalltbl_1[];  // 68020 and 68030 with FPU
extern const HandlerListEntry op_smalltbl_2[];  // 68020 and 68030
extern const HandlerListEntry op_smalltbl_3[];  // 68010
extern const HandlerListEntry op_smalltbl_4[];  // 68000
extern const HandlerListEntry op_smalltbl_5[];  // 68000 with prefetch and address errors

struct HandlerSet {
    const HandlerListEntry *list;
    CpuLevel level;
};

// By list number. init_m68k never chooses the last.
inline constexpr HandlerSet HANDLER_SETS[] = {
    {op_smalltbl_0, LEVEL_68040}, {op_smalltbl_1, LEVEL_FPU},   {op_smalltbl_2, LEVEL_68020},
    {op_smalltbl_3, LEVEL_68010}, {op_smalltbl_4, LEVEL_68000}, {op_smalltbl_5, LEVEL_68000},
};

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

// Decodes the patterns and installs the handlers for machine().cpu and machine().fpu.
void init_m68k();

// Fills the table from one list, once the patterns are decoded.
void install_handlers(const HandlerSet &set);
