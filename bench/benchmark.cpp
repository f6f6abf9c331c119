// Times the emulator. With the name of one job it instead does that job once, inside
// counted_section, and prints how many units of work that was: scripts/bench divides a count of
// host instructions by it. A processor's job may be given a size, in eighths of the full one.

#include "workloads.h"

#include "byte_order.h"
#include "cpu/dispatch.h"
#include "cpu/memory.h"
#include "drivers/disk.h"
#include "host/prefs.h"
#include "mac_os.h"
#include "psp/video_psp.h"
#include "rom/emul_op.h"
#include "support/emulator.h"
#include "support/m68k_program.h"
#include "support/program_folder.h"
#include "support/test_machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>

using Job = std::function<void()>;

// Its unmangled name is what trace_counter looks up in the symbol listing, and noinline gives it a
// single entry address and a return for the trace to show. Inlined into its callers, it would have
// neither.
extern "C" [[gnu::noinline]] void counted_section(const Job &job)
{
    job();
    asm volatile("");  // Not a tail call, so that the counter sees it end.
}

namespace {

// The seed must not be zero: the generator only shifts and xors its state, so a zero state would
// stay zero.
constexpr uint32 SEED = 0x2545F491;
// Indexed by workload number, so the order must follow enum Workload. A new workload without a
// name here would leave a null pointer at the end.
constexpr const char *WORKLOAD_NAMES[WORKLOAD_COUNT] = {"sorting", "checksums", "pointer chasing",
                                                        "calls", "multiplies"};

void require(bool condition, const char *complaint)
{
    if (!condition) {
        std::fprintf(stderr, "benchmark: %s\n", complaint);
        std::exit(EXIT_FAILURE);
    }
}

// The best of several tries, since other programs can only make one slower.
double seconds_for(const Job &job, int tries = 9)
{
    using Clock = std::chrono::steady_clock;
    // Starting from the longest duration lets the first try replace it. There must be at least one
    // try, or this value itself would be returned.
    auto best = Clock::duration::max();
    while (tries--) {
        const auto start = Clock::now();
        job();
        best = std::min(best, Clock::now() - start);
    }
    return std::chrono::duration<double>(best).count();
}

// One of the Macs that the emulator runs, with a program loaded.
class Guest {
public:
    // The initialiser builds the machine before the body loads a program into it, and the machine
    // then lives as long as the Guest does.
    Guest(MachineModel model, const char *program) : machine_(model)
    {
        require(load_m68k_program(program, WORKLOADS_ADDRESS), "cannot load the workloads");
    }

    // The model and the build of the workloads are chosen together, so that each processor runs
    // code compiled for it.
    explicit Guest(bool classic)
        : Guest(classic ? CLASSIC_MAC : MachineModel(), classic ? WORKLOADS_68000 : WORKLOADS_68030)
    {
    }

    // Static, because the call names no machine: it reaches the emulated one through global state.
    // A Guest must therefore be alive while this runs, though the caller need not refer to it.
    static uint32 run(const std::vector<uint32> &arguments)
    {
        return call_m68k_function(WORKLOADS_ADDRESS, arguments);
    }

    // The arguments go in the order of run_workload's parameters, which the 68k build of the same
    // source expects.
    static uint32 run(uint32 workload, uint32 size) { return run({workload, SEED, size}); }

    // Runs the program with a counter in front of every handler, and checks its answer against
    // the host's.
    static uint64 count_instructions(const std::vector<uint32> &arguments, uint32 answer)
    {
        // These are static because the counting handler has to be a plain function pointer, and so
        // a lambda that captures nothing. It can reach statics, but not ordinary locals.
        static std::vector<OpHandler> handlers;
        static uint64 count;
        handlers.assign(std::begin(cpufunctbl), std::end(cpufunctbl));
        count = 0;
        // One function takes every place in the table. The opcode that it is passed also tells it
        // which saved handler to go on to.
        std::ranges::fill(
            cpufunctbl, +[](uint32 opcode) {
                count++;
                handlers[opcode](opcode);
            });
        // The answer depends on all of the work, so a match shows that the count belongs to a
        // complete and correct run. A mismatch ends the process, which is why the table needs no
        // restoring on that path.
        require(run(arguments) == answer, "the 68k and the host disagree");
        // Without this, later timed runs would still go through the counter, and the next call
        // would save the counter itself as the handlers, which would then call itself without end.
        std::ranges::copy(handlers, cpufunctbl);
        return count;
    }

    static uint64 count_instructions(uint32 workload, uint32 size)
    {
        return count_instructions({workload, SEED, size}, run_workload(workload, SEED, size));
    }

private:
    TestMachine machine_;
};

// The FPU's job, on a 68030 with its coprocessor.
class FloatingGuest : public Guest {
public:
    FloatingGuest() : Guest({CPU_68030, true}, FLOATING_68881) {}

    // The floating program takes no workload number. The functions here hide Guest's of the same
    // names, so the calls to those must say Guest::.
    static uint32 run(uint32 size) { return Guest::run({SEED, size}); }

    static uint64 count_instructions(uint32 size)
    {
        return Guest::count_instructions({SEED, size}, run_floating(SEED, size));
    }
};

void time_processor(bool classic)
{
    // Not used by name below, but it keeps the machine and its program in place for the static
    // calls.
    const Guest guest(classic);
    std::printf("%-18s million instructions/s   times slower than the host\n",
                classic ? "68000" : "68030");
    for (uint32 workload = 0; workload < WORKLOAD_COUNT; workload++) {
        // Counted in a run of its own, since the counter would slow the timed one. With 30 million
        // instructions, 0.5 seconds emulated and 0.01 native, the row shows 60 and 50.
        const auto instructions = double(Guest::count_instructions(workload, FULL_SIZE));
        const double emulated = seconds_for([&] { Guest::run(workload, FULL_SIZE); });
        const double native = seconds_for([&] { run_workload(workload, SEED, FULL_SIZE); });
        std::printf("  %-16s %22.0f %28.0f\n", WORKLOAD_NAMES[workload],
                    instructions / emulated / 1e6, emulated / native);
    }
}

// The units are 68k instructions. They are counted first, outside counted_section, and then the
// same workloads run again inside it with the ordinary handlers. The seed and size are the same,
// so the count holds for the second run, and the counter's own cost stays out of the host's
// figure.
uint64 count_processor(bool classic, uint32 size)
{
    const Guest guest(classic);
    uint64 instructions = 0;
    for (uint32 workload = 0; workload < WORKLOAD_COUNT; workload++)
        instructions += Guest::count_instructions(workload, size);
    counted_section([size] {
        for (uint32 workload = 0; workload < WORKLOAD_COUNT; workload++)
            Guest::run(workload, size);
    });
    return instructions;
}

void time_floating()
{
    const FloatingGuest guest;
    const auto instructions = double(FloatingGuest::count_instructions(FULL_SIZE));
    const double emulated = seconds_for([] { FloatingGuest::run(FULL_SIZE); });
    const double native = seconds_for([] { run_floating(SEED, FULL_SIZE); });
    std::printf("68881\n  %-16s %22.0f %28.0f\n", "escape times", instructions / emulated / 1e6,
                emulated / native);
}

// Counts and then runs again, for the same reason as count_processor.
uint64 count_floating(uint32 size)
{
    const FloatingGuest guest;
    const uint64 instructions = FloatingGuest::count_instructions(size);
    counted_section([size] { FloatingGuest::run(size); });
    return instructions;
}

// The timed and the counted redraw both start from this picture, so their figures describe the
// same work.
void open_busy_screen()
{
    VideoInit(false);
    std::ranges::copy(patterned_bytes(MacFrameSize), MacFrameBaseHost);
}

void time_redraw()
{
    open_busy_screen();
    std::printf("A redraw, with the desktop's drawing: %.0f microseconds\n",
                seconds_for(VideoInterrupt, 200) * 1e6);
}

// The unit is a pixel: a screen of 512 by 342 would give 175104.
uint64 count_redraw()
{
    open_busy_screen();
    counted_section(VideoInterrupt);
    return VideoMonitor.width * VideoMonitor.height;
}

// Both read a whole image, in the same pieces and into the same memory.
void time_disk_read()
{
    // 64 pieces of 64 KB make an image of 4 MB. The buffer takes 0x100000 to 0x10FFFF, well clear
    // of the records at 0x1000 to 0x1200.
    constexpr uint32 PIECE = 0x10000, PIECES = 64, TRIES = 200;
    constexpr uint32 PB = 0x1000, DCE = 0x1100, STATUS_RECORD = 0x1200, BUFFER = 0x100000;
    constexpr uint16 READ_TRAP = 0xA002;

    const ProgramFolder folder;
    folder.write("bench.hfv", patterned_bytes(PIECE * PIECES));
    const TestMachine machine;
    // No Mac system is loaded to serve the driver's traps, so whichever one it makes, it finds the
    // status record's address in A0.
    TestMachine::on_trap([](uint16, M68kRegisters &r) { r.addr_regs[0] = STATUS_RECORD; });
    PrefsInit();
    DiskInit();
    DiskOpen(PB, DCE);
    // One request serves for all the reads: the loop below changes nothing in it, and sets the
    // position just once a try.
    mac_write16(PB + ioTrap, READ_TRAP);
    mac_write16(PB + ioVRefNum, 1);
    mac_write32(PB + ioBuffer, BUFFER);
    mac_write32(PB + ioReqCount, PIECE);

    const Job through_driver = [] {
        mac_write32(DCE + dCtlPosition, 0);
        for (uint32 i = 0; i < PIECES; i++)
            require(DiskPrime(PB, DCE) == noErr, "the driver cannot read the image");
    };
    const int file = open((folder.path() / "bench.hfv").c_str(), O_RDONLY);
    const Job plain = [&] {
        // Each read moves the file's offset, so without this the second try would start at the end
        // of the file and fail.
        lseek(file, 0, SEEK_SET);
        // Insisting on the full count catches a short read as well as an error, and also a failed
        // open, since reading from descriptor -1 fails.
        for (uint32 i = 0; i < PIECES; i++)
            require(read(file, mac_to_host(BUFFER), PIECE) == PIECE, "cannot read the image");
    };
    const double driver_time = seconds_for(through_driver, TRIES);
    const double plain_time = seconds_for(plain, TRIES);
    // Each time covers all 64 pieces: 6.4 milliseconds for a try would be printed as 100
    // microseconds a read.
    std::printf("A 64 KB disk read: %.1f microseconds, %.2f times a plain read\n",
                driver_time / PIECES * 1e6, driver_time / plain_time);
    close(file);
    DiskExit();
}

// The real program, on a ROM whose first instruction powers off.
void time_start()
{
    constexpr uint32 ROM_ENTRY = 0x2A;
    const ProgramFolder folder;
    std::filesystem::copy_file(CHECK_ROM, folder.path() / "mac.rom");
    auto rom = folder.read("mac.rom");
    // Stored big-endian, as the 68k reads its instructions.
    store_be16(&rom[ROM_ENTRY], EOP_POWER_OFF);
    folder.write("mac.rom", rom);

    // Each try is a whole run of the program, so the time includes loading the ROM and shutting
    // down.
    const double time = seconds_for([&] {
        require(run_emulator({"--headless", folder.path()}).status == 0, "the emulator failed");
    });
    std::printf("From start to the first 68k instruction and out again: %.0f ms\n", time * 1e3);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 1) {
        time_processor(true);
        time_processor(false);
        time_floating();
        time_redraw();
        time_disk_read();
        time_start();
        return EXIT_SUCCESS;
    }

    const std::string_view job = argv[1];
    const bool processor = job == "68000" || job == "68030" || job == "68881";
    // atoi gives 0 for text that is not a number, which the check below then refuses as a size
    // under 1.
    const int size = argc == 3 ? std::atoi(argv[2]) : FULL_SIZE;
    // This must come before the choice below, where any name that is not a processor's would count
    // as a redraw.
    require((argc == 2 && (processor || job == "redraw")) ||
                (argc == 3 && processor && size >= 1 && size <= FULL_SIZE),
            "usage: benchmark [68000 [SIZE]|68030 [SIZE]|68881 [SIZE]|redraw]");
    const uint64 units = job == "68881" ? count_floating(size)
                         : processor    ? count_processor(job == "68000", size)
                                        : count_redraw();
    std::printf("%llu\n", static_cast<unsigned long long>(units));
}
