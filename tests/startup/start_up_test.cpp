// Starting and ending, mostly seen from outside the real executable.
#include "byte_order.h"
#include "cpu/host_memory.h"
#include "host/prefs.h"
#include "host/xpram.h"
#include "machine.h"
#include "rom/emul_op.h"
#include "startup/components.h"
#include "startup/mac_memory.h"
#include "startup/threads.h"
#include "support/emulator.h"
#include "support/file_size_limit.h"
#include "support/program_folder.h"
#if QUILLORY_WINDOW
#include "support/x_server.h"
#endif

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace {

using Bytes = ProgramFolder::Bytes;
using Words = std::vector<uint16>;

constexpr char XPRAM_FILE[] = "QuilloryII.xpram";
constexpr char RUNNING[] = "Illegal instruction";

const Words SPIN{0x60FE};          // BRA.S *
const Words STOP{0x4E72, 0x2700};  // STOP #$2700

Bytes blank_rom(uint16 version, std::size_t size = 0x80000)
{
    Bytes rom(size);
    store_be16(&rom[8], version);
    return rom;
}

// Sets parameter-RAM byte 0x10 to 0x5A, says that it is running, and goes on to the given code.
Bytes rom_ending_in(const Words &ending, std::size_t size = 0x80000)
{
    Words code{
        0x7240,                  // MOVEQ #$10<<2,D1
        0x745A,                  // MOVEQ #$5A,D2
        EOP_CLOCK_PRAM,          //
        0x41FA,         0x0008,  // LEA ending(PC),A0
        0x21C8,         0x0010,  // MOVE.L A0,$10.W
        0x4AFC,                  // ILLEGAL
    };
    code.insert(code.end(), ending.begin(), ending.end());

    Bytes rom = blank_rom(ROM_VERSION_CLASSIC, size);
    constexpr uint32 RESET_ENTRY = 0x2A;
    for (std::size_t i = 0; i < code.size(); ++i)
        store_be16(&rom[RESET_ENTRY + 2 * i], code[i]);
    return rom;
}

// Of the lines of the text, those that name the file.
std::string lines_naming(const std::string &text, const std::string &name)
{
    std::string lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.find(name) != std::string::npos)
            lines += line + '\n';
    }
    return lines;
}

class StartUp : public testing::Test {
protected:
    StartUp() { folder.write(XPRAM_FILE, old_xpram); }

    std::vector<std::string> arguments(std::vector<std::string> options = {}) const
    {
        options.insert(options.end(), {"--headless", folder.path()});
        return options;
    }

    // With the default start-up disk, and with what rom_ending_in sets.
    Bytes new_xpram() const
    {
        Bytes bytes = old_xpram;
        store_be32(&bytes[0x78], 0);
        bytes[0x10] = 0x5A;
        return bytes;
    }

    ProgramFolder folder;
    const Bytes old_xpram = patterned_bytes(256);
};

TEST_F(StartUp, ABadRomIsExplainedAndLeavesParameterRamAlone)
{
    const std::string bad_size =
        "Invalid ROM file size. Quillory II requires a 512K or 1MB MacII ROM.\n";
    const std::pair<std::optional<Bytes>, std::string> cases[] = {
        {std::nullopt, "Cannot open ROM file.\n"},
        {Bytes(), bad_size},
        {blank_rom(ROM_VERSION_CLASSIC, 0x8000), bad_size},
        {blank_rom(ROM_VERSION_CLASSIC, 300000), bad_size},
        {blank_rom(0x0178, 0x10000), "Unsupported ROM type.\n"},
        {blank_rom(ROM_VERSION_CLASSIC, 0x20000),
         "The ROM is cut short: one of version $0276 has 512 KB, and mac.rom has 128 KB.\n"},
        {blank_rom(ROM_VERSION_32, 0x40000), "The ROM is cut short: one of version $067C has 512 "
                                             "KB or 1 MB, and mac.rom has 256 KB.\n"},
    };
    for (const auto &[rom, message] : cases) {
        if (rom)
            folder.write("mac.rom", *rom);
        const Outcome outcome = run_emulator(arguments({"--frames", "0"}));
        EXPECT_EQ(outcome.errors, message);
        EXPECT_EQ(outcome.status, 1) << message;
        EXPECT_EQ(folder.read(XPRAM_FILE), old_xpram) << message;
    }
}

TEST_F(StartUp, ARomThatCannotBePatchedIsUnsupported)
{
    folder.write("mac.rom", blank_rom(ROM_VERSION_32));
    const Outcome outcome = run_emulator(arguments());
    EXPECT_EQ(outcome.errors, "Unsupported ROM type.\n");
    EXPECT_EQ(outcome.status, 1);
}

// A return to native code that nothing called is as stray as an operation that does not exist.
TEST_F(StartUp, EveryEndOfTheEmulationSavesParameterRam)
{
    const struct {
        Words ending;
        int status;
        std::string message;
    } cases[] = {
        {{EOP_POWER_OFF}, 0, ""},
        {{EOP_RETURN_TO_HOST},
         1,
         "The Mac called emulator operation 7100 at 0040003a, to return to native code that had "
         "not called it.\n"},
        {{0x7130}, 1, "The Mac called emulator operation 7130, which does not exist.\n"},
        {{0x4EF9, 0x00F0, 0x0000}, 1, ""},  // JMP to unmapped space
    };
    for (const auto &[ending, status, message] : cases) {
        SCOPED_TRACE(ending[0]);
        folder.write(XPRAM_FILE, old_xpram);
        folder.write("MAC.ROM", rom_ending_in(ending, 2 * ROM_AREA_SIZE));
        const Outcome outcome = run_emulator(arguments());
        EXPECT_EQ(outcome.status, status);
        EXPECT_NE(outcome.errors.find(message), std::string::npos) << outcome.errors;
        EXPECT_EQ(folder.read(XPRAM_FILE), new_xpram());
    }
}

// A hang-up, as when the terminal closes, is taken as Ctrl-C.
TEST_F(StartUp, HomeSavesParameterRamWhateverTheMacIsDoing)
{
    const Words keep_writing{0x7240, EOP_CLOCK_PRAM, 0x60FA};  // The first write, in a loop.
    const std::pair<Words, void (Emulator::*)() const> cases[] = {
        {SPIN, &Emulator::press_ctrl_c},
        {STOP, &Emulator::press_ctrl_c},
        {keep_writing, &Emulator::press_ctrl_c},
        {{EOP_POWER_OFF}, &Emulator::press_ctrl_c},
        {SPIN, &Emulator::hang_up},
    };
    for (const auto &[ending, home] : cases) {
        SCOPED_TRACE(ending[0]);
        folder.write(XPRAM_FILE, old_xpram);
        folder.write("mac.rom", rom_ending_in(ending));
        Emulator emulator(arguments());
        ASSERT_TRUE(emulator.wait_for_error(RUNNING));
        (emulator.*home)();
        EXPECT_EQ(emulator.wait_for_end().status, 0);
        EXPECT_EQ(folder.read(XPRAM_FILE), new_xpram());
    }
}

// However soon it comes, even before the program's own constructors run, a quit signal is taken as
// one that comes later.
TEST_F(StartUp, AQuitSignalAtTheStartEndsTheRunAsHomeWould)
{
#ifndef SIGNAL_ON_LOAD_LIBRARY
    GTEST_SKIP() << "This build's program is static, and loads no library";
#else
    // The library comes before AddressSanitizer's, which would otherwise refuse to run.
    const char *asan_options = std::getenv("ASAN_OPTIONS");
    const std::string link_order = std::string("ASAN_OPTIONS=verify_asan_link_order=0") +
                                   (asan_options ? std::string(":") + asan_options : "");
    folder.write("mac.rom", rom_ending_in(SPIN));
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        folder.write(XPRAM_FILE, old_xpram);
        const Outcome outcome = Emulator(arguments(), RLIM_INFINITY,
                                         {"LD_PRELOAD=" SIGNAL_ON_LOAD_LIBRARY,
                                          "SIGNAL_ON_LOAD=" + std::to_string(signal), link_order})
                                    .wait_for_end();
        EXPECT_EQ(outcome.status, 0) << outcome.errors;

        // The program may end before it has read parameter RAM, or after the Mac has written it.
        const Bytes saved = folder.read(XPRAM_FILE);
        const Bytes written = new_xpram();
        ASSERT_EQ(saved.size(), old_xpram.size());
        for (std::size_t i = 0; i < saved.size(); i++)
            EXPECT_TRUE(saved[i] == old_xpram[i] || saved[i] == written[i]) << i;
    }
#endif
}

#if QUILLORY_WINDOW
TEST_F(StartUp, LosingTheDisplayEndsTheProgramAsHomeWould)
{
    const std::pair<const char *, std::function<void(XServer &)>> losses[] = {
        {"the X server ends", [](XServer &server) { server.stop(); }},
        {"the window is destroyed",
         [](XServer &server) { ASSERT_TRUE(server.destroy_window("Quillory II")); }},
    };
    folder.write("mac.rom", rom_ending_in(SPIN));
    folder.write("disk.hfv", Bytes(0x10000));  // Open on the CPU thread till the end.
    for (const auto &[loss, lose] : losses) {
        SCOPED_TRACE(loss);
        folder.write(XPRAM_FILE, old_xpram);
        XServer server;
        Emulator emulator({folder.path()});
        ASSERT_TRUE(emulator.wait_for_error(RUNNING));
        lose(server);

        // Xlib gives up on the display with exit(1).
        const Outcome outcome = emulator.wait_for_end();
        EXPECT_EQ(outcome.status, 1) << outcome.errors;
        EXPECT_NE(outcome.errors.find("with status 1, so the program ends as HOME ends it\n"),
                  std::string::npos)
            << outcome.errors;
        EXPECT_EQ(folder.read(XPRAM_FILE), new_xpram());
    }
}
#endif

TEST_F(StartUp, FramesRunOutAsHomeWould)
{
    folder.write("mac.rom", rom_ending_in(SPIN));
    for (const char *frames : {"0", "3"}) {
        ZapPRAM();
        EXPECT_EQ(run_emulator(arguments({"--frames", frames})).status, 0);
        EXPECT_EQ(folder.read(XPRAM_FILE).size(), 256u);
    }
}

// A folder in its place, a link, or none and no room for one: whatever was there stays as it was,
// and nothing is left beside it.
TEST_F(StartUp, ParameterRamThatCannotBeSavedIsNamedAndFailsTheRun)
{
    namespace fs = std::filesystem;
    const std::string linked = "quillory: QuilloryII.xpram: symbolic links are not followed\n";
    const std::string unsaved =
        "Cannot save parameter RAM in " + ProgramFolder::stick_path(XPRAM_FILE) + ".\n";
    const struct {
        std::string kind;
        std::function<void()> make;
        std::optional<rlim_t> room;
        std::vector<std::string> left;
        std::string said;
    } cases[] = {
        {"folder",
         [&] { fs::create_directory(folder.path() / XPRAM_FILE); },
         std::nullopt,
         {XPRAM_FILE, "mac.rom"},
         unsaved},
        {"link",
         [&] {
             folder.write("elsewhere", old_xpram);
             fs::create_symlink("elsewhere", folder.path() / XPRAM_FILE);
         },
         std::nullopt,
         {XPRAM_FILE, "elsewhere", "mac.rom"},
         linked + unsaved},
        {"none", [] {}, 0, {"mac.rom"}, unsaved},
    };
    for (const auto &[kind, make, room, left, said] : cases) {
        for (const bool home : {false, true}) {
            SCOPED_TRACE(testing::Message() << kind << (home ? ", HOME" : ""));
            for (const std::string &name : folder.names())
                fs::remove_all(folder.path() / name);
            make();
            folder.write("mac.rom", rom_ending_in(home ? SPIN : Words{EOP_POWER_OFF}));
            std::optional<FileSizeLimit> full;
            if (room)
                full.emplace(*room);
            Emulator emulator(arguments());
            ASSERT_TRUE(emulator.wait_for_error(RUNNING));
            if (home)
                emulator.press_ctrl_c();
            const Outcome outcome = emulator.wait_for_end();
            full.reset();

            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(lines_naming(outcome.errors, XPRAM_FILE), said) << outcome.errors;
            EXPECT_EQ(folder.names(), left);
            if (kind == "link") {
                EXPECT_EQ(folder.read("elsewhere"), old_xpram);
            }
        }
    }
}

// The folder's own spelling is the one that the user will look for.
TEST_F(StartUp, ImagesThatCannotBeUsedAreNamedAsTheyAreSpelt)
{
    folder.write("mac.rom", rom_ending_in({EOP_POWER_OFF}));
    std::filesystem::create_directory(folder.path() / "old.dsk");
    folder.write("Tiny.hfv", Bytes(1));
    const Outcome outcome = run_emulator(arguments());
    EXPECT_EQ(outcome.status, 0);
    for (const std::string &message :
         {"Cannot use " + ProgramFolder::stick_path("old.dsk") + " as a disk: it is a folder.\n",
          "Cannot use " + ProgramFolder::stick_path("Tiny.hfv") +
              " as a disk: it is shorter than one block of 512 bytes.\n"})
        EXPECT_NE(outcome.errors.find(message), std::string::npos) << outcome.errors;
}

TEST_F(StartUp, HelpAndUsageErrorsComeBeforeTheProgram)
{
    const Outcome help = run_emulator({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: quillory [--headless]")) << help.output;

    const Outcome error = run_emulator({"--headless", "/no/such"});
    EXPECT_EQ(error.status, 2);
    EXPECT_EQ(error.errors, "quillory: cannot open folder '/no/such': No such file or directory\n");

    // A screenshot that could not be kept would waste the run.
    folder.write("mac.rom", rom_ending_in({EOP_POWER_OFF}));
    const std::string missing = folder.path() / "missing" / "lcd.png";
    const std::string astray = folder.path() / "astray.png";
    std::filesystem::create_symlink("missing/lcd.png", astray);
    const std::string circle = folder.path() / "circle.png";
    std::filesystem::create_symlink("circle.png", circle);
    for (const auto &[path, reason] : {std::pair{missing, "No such file or directory"},
                                       {astray, "No such file or directory"},
                                       {"", "No such file or directory"},
                                       {circle, "Too many levels of symbolic links"},
                                       {folder.path().string(), "Is a directory"}}) {
        const Outcome refused = run_emulator(arguments({"--screenshot", path}));
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.errors,
                  "quillory: cannot write screenshot '" + path + "': " + reason + "\n");
        EXPECT_EQ(folder.read(XPRAM_FILE), old_xpram);
    }

    // A link to a file that is yet to be made is as good as the file.
    const std::string ahead = folder.path() / "ahead.png";
    std::filesystem::create_symlink("lcd.png", ahead);
    EXPECT_EQ(run_emulator(arguments({"--screenshot", ahead})).status, 0);
    EXPECT_FALSE(folder.read("lcd.png").empty());

    // One that goes bad during the run fails it as one that was bad before it.
    const Outcome full = run_emulator(arguments({"--screenshot", "/dev/full"}));
    EXPECT_EQ(full.status, 2);
    EXPECT_TRUE(full.errors.ends_with("screenshot '/dev/full': No space left on device\n"))
        << full.errors;
}

// The sanitizers reserve far more address space than the program uses, and qemu more again.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__mips__)
constexpr bool LIMITS_TELL = false;
#else
constexpr bool LIMITS_TELL = true;
#endif

// From too little to load the program, through too little for its own threads or for the Mac, to
// enough. A shortage may be met at any page on the way, also where the program is already failing
// or ending, so each page is tried, many at once, and every other one with a screenshot to take.
TEST_F(StartUp, ShortOfMemoryItSaysWhatItLacks)
{
    if (!LIMITS_TELL)
        GTEST_SKIP() << "The address space that this build takes says nothing of the program's";
    const std::set<std::string> reasons = {
        "quillory: cannot start the thread that takes Ctrl-C\n",
        "quillory: cannot start the thread user_main\n",
        "Not enough free memory.\n",
        "Cannot start the thread 60hz_thread.\n",
    };
    constexpr int CANNOT_LOAD = 127;  // The loader's own status, before the program can run.
    constexpr rlim_t LOWEST = 10 << 20, HIGHEST = 48 << 20, PAGE = 4 << 10, AT_ONCE = 16;
    const std::string screenshot = folder.path() / "lcd.png";
    const std::string no_screenshot =
        "quillory: cannot write screenshot '" + screenshot + "': Cannot allocate memory\n";

    // Runs at once that shared a folder would save parameter RAM over each other.
    std::vector<std::string> folders;
    for (rlim_t run = 0; run < AT_ONCE; run++) {
        folders.push_back(folder.path() / std::to_string(run));
        std::filesystem::create_directory(folders.back());
        folder.write(std::to_string(run) + "/mac.rom", rom_ending_in(SPIN));
    }
    std::set<std::string> given;
    bool ran = false;
    for (rlim_t first = LOWEST; first <= HIGHEST; first += AT_ONCE * PAGE) {
        std::vector<std::pair<rlim_t, std::unique_ptr<Emulator>>> runs;
        for (rlim_t limit = first; limit < first + AT_ONCE * PAGE && limit <= HIGHEST;
             limit += PAGE) {
            std::vector<std::string> options{"--frames", "3"};
            if (limit / PAGE % 2)
                options.insert(options.end(), {"--screenshot", screenshot});
            options.insert(options.end(), {"--headless", folders[runs.size()]});
            runs.emplace_back(limit, std::make_unique<Emulator>(options, limit));
        }
        for (const auto &[limit, emulator] : runs) {
            SCOPED_TRACE(limit >> 10);
            const Outcome outcome = emulator->wait_for_end();
            ran |= outcome.status == 0;

            // A run may go well, and leave too little at the end for the picture.
            std::string errors = outcome.errors;
            const bool unpictured = errors.ends_with(no_screenshot);
            if (unpictured)
                errors.resize(errors.size() - no_screenshot.size());
            if (outcome.status == 0 || outcome.status == CANNOT_LOAD ||
                (outcome.status == 2 && unpictured && errors.starts_with(RUNNING)))
                continue;
            EXPECT_EQ(outcome.status, 1) << outcome.errors;
            const std::string last = errors.substr(errors.rfind('\n', errors.size() - 2) + 1);
            EXPECT_TRUE(reasons.contains(last)) << outcome.errors;
            given.insert(last);
        }
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(given, reasons);
}

// As the PSP's kernel would, the stand-in answers with an error when it has no room for a thread.
TEST(Threads, OneThatCannotStartIsNamedAndFailsTheStart)
{
    if (!LIMITS_TELL)
        GTEST_SKIP() << "The address space that this build takes says nothing of the program's";
    EXPECT_EXIT(
        {
            rlimit limit;
            getrlimit(RLIMIT_AS, &limit);
            std::ifstream statm("/proc/self/statm");
            std::size_t pages;
            statm >> pages;
            limit.rlim_cur = pages * sysconf(_SC_PAGESIZE) + (1 << 20);
            setrlimit(RLIMIT_AS, &limit);
            std::exit(start_60hz_thread() ? 0 : 3);
        },
        testing::ExitedWithCode(3), "^Cannot start the thread 60hz_thread.\n$");
}

TEST_F(StartUp, PreferencesChooseTheProcessorAndTheStartUpDisk)
{
    const struct {
        uint16 version;
        int32 cpu;
        bool fpu;
        int cpu_type, fpu_type;
    } cases[] = {
        {ROM_VERSION_CLASSIC, 4, true, CPU_68000, 0},
        {ROM_VERSION_32, 1, true, CPU_68020, 1},
        {ROM_VERSION_32, 3, false, CPU_68030, 0},
        {ROM_VERSION_32, 7, false, CPU_68040, 1},
    };
    for (const auto &[version, cpu, fpu, cpu_type, fpu_type] : cases) {
        SCOPED_TRACE(cpu);
        folder.write("mac.rom", blank_rom(version));
        PrefsInit();
        PrefsReplaceInt32("cpu", cpu);
        PrefsReplaceBool("fpu", fpu);
        PrefsReplaceInt16("bootdrive", -2);
        PrefsReplaceInt16("bootdriver", 0x1234);

        ASSERT_TRUE(allocate_mac_memory() && load_rom());
        InitAll();  // A blank 32-bit ROM fails, but only at the last step.
        EXPECT_EQ(machine().cpu, cpu_type);
        EXPECT_EQ(machine().fpu, fpu_type);
        EXPECT_EQ(machine().twenty_four_bit, version == ROM_VERSION_CLASSIC);
        Exit680x0();
        ExitAll();
        free_mac_memory();
        EXPECT_EQ(load_be32(&folder.read(XPRAM_FILE).at(0x78)), 0xFFFE1234);
    }
}

}  // namespace
