/*
 * Builds an emulated Mac out of global state, so that a test can put instruction words in its
 * memory and execute them. The constructor points the memory, ROM and screen globals at blocks
 * that the object owns, then initialises the CPU and resets it. Line-A words reach the test
 * through dispatch table entries that share one file-wide handler, which lasts until the machine
 * is destroyed.
 */
#include "support/test_machine.h"

#include "cpu/dispatch.h"
#include "cpu/memory.h"
#include "cpu/registers.h"
#include "cpu/run.h"
#include "host/interrupts.h"
#include "rom/emul_op.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr MonitorDesc SCREEN = {MAC_FRAME_BASE, 1024, 480, 272, DEPTH_16BIT};
constexpr uint32 FRAME_BANKS = 5;

TestMachine::TrapHandler trap_handler;

void call_trap_handler(uint32 trap)
{
    // The handler works on a copy, so its changes to D0-D7 and A0-A7 take effect only through the
    // copy back below.
    M68kRegisters r = {};
    std::copy_n(&data_register(0), 8, r.data_regs);
    std::copy_n(&address_register(0), 8, r.addr_regs);
    trap_handler(uint16(trap), r);
    std::copy_n(r.data_regs, 8, &data_register(0));
    std::copy_n(r.addr_regs, 8, &address_register(0));
    // Execution goes on after the trap word: one at 0x4000 continues at 0x4002.
    back_to_opcode();
    set_pc(current_pc() + 2);
}

}  // namespace

// Both blocks are exactly as large as they must be, so that the sanitizer sees any overrun.
TestMachine::TestMachine(MachineModel model)
    : memory_(static_cast<uint8 *>(std::calloc(MAC_BLOCK_SIZE, 1))),
      frame_(FRAME_BANKS * BANK_SIZE + GUARD_SIZE)
{
    use_machine(model.described());
    RAMBaseHost = memory_;
    ROMBaseHost = memory_ + ROM_AREA_OFFSET;
    ROMSize = model.rom_size;
    VideoMonitor = SCREEN;
    MacFrameBaseHost = frame_.data();
    MacFrameSize = SCREEN.row_bytes * SCREEN.height;
    MacFrameLayout = FRAME_HOST_565;
    Init680x0();

    std::ranges::fill(regs.gpr, 0);
    std::ranges::fill(regs.fp_regs, 0);
    regs.user_sp = regs.interrupt_sp = regs.master_sp = 0;
    InterruptFlags = 0;
    m68k_reset();
    stack_pointer() = STACK;
}

TestMachine::~TestMachine()
{
    trap_handler = nullptr;
    RAMBaseHost = ROMBaseHost = MacFrameBaseHost = nullptr;
    std::free(memory_);
}

void TestMachine::write_words(uint32 address, const Words &words)
{
    for (const uint16 word : words) {
        mac_write16(address, word);
        address += 2;
    }
}

void TestMachine::load(const Words &code)
{
    write_words(CODE, code);
    set_pc(CODE);
}

void TestMachine::step()
{
    const uint32 opcode = load_be16(fetch_pointer());
    run_handler(cpufunctbl[opcode], opcode);
}

void TestMachine::run(const Words &code)
{
    // Three words of code put the end marker at 0x4000 + 6 = 0x4006. With no words it lies at CODE
    // itself.
    write_words(CODE + 2 * uint32(code.size()), {EOP_RETURN_TO_HOST});
    load(code);
    m68k_go(1);
}

void TestMachine::on_trap(TrapHandler handler)
{
    trap_handler = std::move(handler);
    std::fill_n(cpufunctbl + 0xA000, 0x1000, call_trap_handler);
}
