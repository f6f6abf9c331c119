// The decoded opcodes, the handler lists, and the dispatch table that each model gets.
#include "cpu/decoder.h"

#include "cases.h"
#include "cpu/dispatch.h"
#include "cpu/run.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <span>
#include <utility>
#include <vector>

// A few of the generated handlers, by name.
void op_2030_0(uint32), op_2030_3(uint32), op_2030_5(uint32), op_40c0_0(uint32), op_40c0_4(uint32),
    op_40f0_3(uint32), op_4e73_0(uint32), op_4e73_4(uint32), op_4e7a_0(uint32), op_4e7a_1(uint32),
    op_4e7a_3(uint32), op_60ff_3(uint32), op_61ff_0(uint32), op_f200_0(uint32), op_f620_0(uint32);

namespace {

std::span<const HandlerListEntry> entries(List list)
{
    // A list ends at an entry without a handler, which the span leaves out.
    const HandlerListEntry *end = handler_lists[list];
    while (end->handler_fn)
        end++;
    return {handler_lists[list], end};
}

// What each list has: handlers for the opcodes below line 5 and for the others, and the opcodes,
// all of them and those of line F, that they serve.
struct Figures {
    List list;
    int handlers_below_line_5;
    int other_handlers;
    int opcodes;
    int line_f_opcodes;
};
// Looked up by name, so the rows may come in any order. The parts add up: 926 + 935 is the 1861
// handlers that the decoder test expects, and 47994 less its 520 opcodes of line F is the 47474 of
// the 68030 without an FPU.
constexpr Figures FIGURES[] = {
    {MC68040, 926, 935, 47994, 520}, {MC68030_WITH_FPU, 926, 914, 47794, 320},
    {MC68030, 926, 874, 47474, 0},   {MC68010, 828, 766, 46386, 0},
    {MC68000, 818, 766, 46334, 0},   {MC68000_WITH_PREFETCH, 818, 766, 46334, 0},
};

// A list that has no figures above does not build, and the compiler names it.
template <List list>
constexpr Figures figures_of()
{
    // A name that isn't found gives the end of the table, which the assertion catches while
    // compiling, before the result is read.
    constexpr const Figures *figures = std::ranges::find(FIGURES, list, &Figures::list);
    static_assert(figures != std::end(FIGURES), "Give the handler list its figures");
    return *figures;
}

template <std::size_t... places>
constexpr auto figures_in_order(std::index_sequence<places...>)
{
    return std::array{figures_of<ops::HANDLER_LISTS[places].name>()...};
}

// Those of every list, in the order of the lists' rows.
constexpr auto LISTS = figures_in_order(std::make_index_sequence<std::size(ops::HANDLER_LISTS)>());

// An opcode counts as served unless its entry is op_illg_1. The table is read as it stands, so the
// list in question has to be installed first.
int opcodes_served(uint32 first = 0, uint32 count = OPCODE_COUNT)
{
    return int(count - std::count(cpufunctbl + first, cpufunctbl + first + count, op_illg_1));
}

class Decoder : public testing::Test {
    TestMachine machine_;
};

TEST_F(Decoder, ExpandsAndMergesThePatterns)
{
    EXPECT_EQ(n_defs68k, 172);
    EXPECT_EQ(std::ranges::count_if(table68k, &DecodedOpcode::is_instruction), 47994);
    EXPECT_EQ(nr_cpuop_funcs, 1861);
}

TEST_F(Decoder, DescribesAnOpcode)
{
    // A canonical opcode has the variable fields at their lowest: 0x2209 without its two register
    // numbers is 0x2008. BSR's is 0x6101 rather than 0x6100, where a displacement of 0 would
    // announce a word to follow. -1 is expected where the opcode is that one itself. In ADDQ, a
    // field of 0 means 8.
    const struct {
        uint16 opcode;
        const char *mnemonic;
        wordsizes size;
        amodes source;
        amodes destination;
        int source_register;
        int canonical;
    } cases[] = {
        {0x2209, "MOVE", SizeLong, Areg, Dreg, 1, 0x2008},      // move.l a1,d1
        {0x7203, "MOVE", SizeLong, ImmQuick, Dreg, 3, 0x7000},  // moveq #3,d1
        {0x5000, "ADD", SizeByte, ImmQuick, Dreg, 8, -1},       // addq.b #8,d0
        {0x0300, "BTST", SizeLong, Dreg, Dreg, 1, 0x0100},      // btst d1,d0
        {0x0310, "BTST", SizeByte, Dreg, Aind, 1, 0x0110},      // btst d1,(a0)
        {0x030A, "MVPMR", SizeWord, Ad16, Dreg, 2, 0x0108},     // movep.w 0(a2),d1
        {0xB34A, "CMPM", SizeWord, Aipi, Aipi, 2, 0xB148},      // cmpm.w (a2)+,(a1)+
        {0xE200, "ASR", SizeByte, ImmQuick, Dreg, 1, 0xE000},   // asr.b #1,d0
        {0xE300, "ASL", SizeByte, ImmQuick, Dreg, 1, 0xE100},   // asl.b #1,d0
        {0x6110, "BSR", SizeByte, ImmQuick, ModeUnknown, 0x10, 0x6101},
        {0x6000, "Bcc", SizeWord, Imm16, ModeUnknown, 255, -1},
        {0x60FF, "Bcc", SizeLong, Imm32, ModeUnknown, 255, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode);
        const DecodedOpcode &decoded = table68k[c.opcode];
        EXPECT_EQ(mnemonic_name(decoded.mnemonic), c.mnemonic);
        EXPECT_EQ(wordsizes(decoded.op_size), c.size);
        EXPECT_EQ(amodes(decoded.src_mode), c.source);
        EXPECT_EQ(amodes(decoded.dst_mode), c.destination);
        EXPECT_EQ(decoded.src_reg, c.source_register);
        EXPECT_EQ(decoded.canonical, c.canonical);
    }
}

TEST_F(Decoder, EachListServesItsModel)
{
    for (const auto &expected : LISTS) {
        // The list's value indexes the rows here, so the rows must stand in the order of the
        // enumeration.
        SCOPED_TRACE(ops::HANDLER_LISTS[expected.list].runs);
        const auto is_low = [](const HandlerListEntry &e) { return e.opcode_word < 0x5000; };
        const int low = int(std::ranges::count_if(entries(expected.list), is_low));
        EXPECT_EQ(low, expected.handlers_below_line_5);
        EXPECT_EQ(std::ssize(entries(expected.list)) - low, expected.other_handlers);

        install_handlers(expected.list);
        EXPECT_EQ(opcodes_served(), expected.opcodes);
        EXPECT_EQ(opcodes_served(0xF000, 0x1000), expected.line_f_opcodes);
        // No list serves line A, the opcodes of MOVEQ's line that have bit 8 set, or ILLEGAL
        // itself.
        EXPECT_EQ(opcodes_served(0xA000, 0x1000), 0);
        EXPECT_EQ(opcodes_served(0x7100, 0x100), 0);
        EXPECT_EQ(opcodes_served(0x4AFC, 1), 0);
    }
}

TEST_F(Decoder, ListsShareHandlers)
{
    using Lists = std::vector<List>;
    // Groups by the address of the handler. The rows are visited in order, so each key names its
    // lists in that order, as those below must. A handler entered twice in one list would repeat
    // the name and fail the comparison.
    std::map<OpHandler, Lists> lists_of;
    for (const ops::HandlerList &listed : ops::HANDLER_LISTS) {
        for (const HandlerListEntry &entry : entries(listed.name))
            lists_of[entry.handler_fn].push_back(listed.name);
    }
    std::map<Lists, int> handlers_in;
    for (const auto &[handler, lists] : lists_of)
        handlers_in[lists]++;

    // A list's handlers are the sum of the rows that name it. For MC68000 that is 1303 + 272 + 9 =
    // 1584, the 818 + 766 of its figures, and the prefetching list has as many, none of them
    // shared.
    const std::map<Lists, int> expected = {
        {{MC68040, MC68030_WITH_FPU, MC68030, MC68010, MC68000}, 1303},
        {{MC68040, MC68030_WITH_FPU, MC68030, MC68010}, 15},
        {{MC68040, MC68030_WITH_FPU, MC68030}, 480},
        {{MC68040, MC68030_WITH_FPU}, 40},
        {{MC68040}, 23},
        {{MC68030_WITH_FPU, MC68030}, 2},
        {{MC68010, MC68000}, 272},
        {{MC68010}, 4},
        {{MC68000}, 9},
        {{MC68000_WITH_PREFETCH}, 1584},
    };
    EXPECT_EQ(handlers_in, expected);
    // The two lists pair up entry by entry, with the same opcodes in the same order, though with
    // other handlers.
    EXPECT_TRUE(std::ranges::equal(entries(MC68000), entries(MC68000_WITH_PREFETCH), {},
                                   &HandlerListEntry::opcode_word, &HandlerListEntry::opcode_word));

    install_handlers(MC68000_WITH_PREFETCH);
    EXPECT_EQ(cpufunctbl[0x2230], op_2030_5);
}

TEST(Dispatch, ModelChoosesTheHandler)
{
    // Opcodes such as 0x2230 and 0xF201 differ from the one in the handler's name by a register
    // number, so they also test that a handler reaches the variants of its opcode. 0x4E7A is
    // illegal on the 68000 and has three handlers among the later processors.
    const struct {
        MachineModel model;
        std::map<uint16, OpHandler> handlers;
    } models[] = {
        {{CPU_68000},
         {{0x2230, op_2030_3}, {0x40C1, op_40c0_4}, {0x4E73, op_4e73_4}, {0x4E7A, op_illg_1}}},
        {{CPU_68010},
         {{0x40F1, op_40f0_3},
          {0x4E73, op_4e73_0},
          {0x4E7A, op_4e7a_3},
          {0x60FF, op_60ff_3},
          {0x61FF, op_61ff_0}}},
        {{CPU_68020}, {{0x2230, op_2030_0}, {0x40C1, op_40c0_0}, {0x4E7A, op_4e7a_1}}},
        {{CPU_68030}, {{0x2230, op_2030_0}, {0xF200, op_illg_1}}},
        {{CPU_68030, true}, {{0xF201, op_f200_0}, {0xF620, op_illg_1}, {0x4E7A, op_4e7a_1}}},
        {{CPU_68040}, {{0xF201, op_f200_0}, {0xF621, op_f620_0}, {0x4E7A, op_4e7a_0}}},
    };
    for (const auto &[model, handlers] : models) {
        // Built anew for each model, since the dispatch table is shared and holds the handlers of
        // one model at a time.
        const TestMachine mac(model);
        for (const auto &[opcode, handler] : handlers)
            EXPECT_EQ(cpufunctbl[opcode], handler) << model.cpu << ": " << std::hex << opcode;
    }
}

}  // namespace
