/*
 * Fills the table that leads from an opcode word to its handler. init_m68k decodes the patterns
 * only if table68k is still empty. install_handlers then resets every entry to op_illg_1, sets the
 * canonical ones from the chosen list and copies them to the rest of their groups.
 */
#include "cpu/dispatch.h"

#include "cpu/run.h"
#include "machine.h"

#include <algorithm>
#include <cstdlib>

namespace {

#if defined(__mips__)
using HandlerTable = OpHandler[OPCODE_COUNT];

HandlerTable &allocate_table()
{
    void *table = std::aligned_alloc(sizeof(HandlerTable), sizeof(HandlerTable));
    if (!table)
        std::abort();
    return *static_cast<HandlerTable *>(table);
}
#endif

// No list runs a 68000 or a 68010 with an FPU, which start-up never describes.
ops::List chosen_list()
{
    const auto list = ops::list_for(ops::processor_in_use(), machine().fpu);
    if (!list)
        std::abort();
    return *list;
}

}  // namespace

#if defined(__mips__)
OpHandler (&cpufunctbl)[OPCODE_COUNT] = allocate_table();
#else
OpHandler cpufunctbl[OPCODE_COUNT];
#endif

void init_m68k()
{
    if (table68k.empty()) {
        read_table68k();
        do_merges();
    }
    install_handlers(chosen_list());
}

void install_handlers(ops::List list)
{
    std::ranges::fill(cpufunctbl, op_illg_1);
    for (const HandlerListEntry *entry = handler_lists[list]; entry->handler_fn; entry++)
        cpufunctbl[entry->opcode_word] = entry->handler_fn;
    const CpuLevel level = ops::HANDLER_LISTS[list].level;
    for (uint32 opcode = 0; opcode < OPCODE_COUNT; opcode++) {
        const DecodedOpcode &decoded = table68k[opcode];
        if (!decoded.exists_at(level) || decoded.canonical == -1)
            continue;
        // A group with no handler in the list would otherwise run as illegal instructions
        // unnoticed, so it ends the program.
        if (cpufunctbl[decoded.canonical] == op_illg_1)
            std::abort();
        cpufunctbl[opcode] = cpufunctbl[decoded.canonical];
    }
}
