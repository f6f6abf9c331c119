// A Mac whose ROM has been patched, and a Device Manager just big enough to call a driver in it.
#pragma once

#include "code_words.h"
#include "cpu/memory.h"
#include "mac_os.h"
#include "rom/driver_image.h"
#include "rom/rom_patches.h"
#include "rom/rom_search.h"
#include "support/rom_image.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

inline RomImage patchable_rom(const MachineModel &model)
{
    return model.rom_version == ROM_VERSION_32 ? RomImage::patchable(model.rom_size)
                                               : RomImage(model.rom_version, model.rom_size);
}

// How a call to a driver ended.
struct Completion {
    int16 d0;
    int16 io_result;
    bool reached_io_done;

    bool operator==(const Completion &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Completion &end)
{
    return out << "D0 " << end.d0 << ", ioResult " << end.io_result << ", IODone "
               << end.reached_io_done;
}

class PatchedMac : public TestMachine {
public:
    static constexpr uint32 PB = 0xA000;
    static constexpr uint32 DCE = 0xA100;
    static constexpr uint16 IMMEDIATE = 0x0200;  // In ioTrap.
    static constexpr int16 NOT_STORED = 0x7777;

    explicit PatchedMac(MachineModel model = {}) : TestMachine(model)
    {
        patchable_rom(model).load();
        EXPECT_TRUE(PatchROM());
        write_words(IO_DONE, {moveq(1, 7), RTS});
        mac_write32(JIODone, IO_DONE);
    }

    // Runs a routine of the driver at a Mac address, on whatever else is in the parameter block.
    static Completion call(uint32 driver, DriverEntry entry, uint16 trap)
    {
        mac_write16(PB + ioTrap, trap);
        mac_write16(PB + ioResult, NOT_STORED);
        M68kRegisters r{.data_regs = {}, .addr_regs = {PB, DCE}, .sr_word = 0};
        Execute68k(driver + mac_read16(driver + entry), &r);
        return {int16(r.data_regs[0]), int16(mac_read16(PB + ioResult)), r.data_regs[7] == 1};
    }

private:
    static constexpr uint32 IO_DONE = 0x9000;
};

// Follows the ids from the root of the declaration ROM as the Slot Manager does, to a Mac address.
inline uint32 slot_rom_record(std::initializer_list<uint8> ids)
{
    const auto target_of = [](uint32 entry) {
        return entry + (int32(mac_read32(entry) << 8) >> 8);
    };
    uint32 record = target_of(machine().rom_base + ROMSize - 20);
    for (const uint8 id : ids) {
        for (; mac_read8(record) != id; record += 4) {
            if (mac_read8(record) > id) {  // Ids ascend, up to the end mark.
                ADD_FAILURE() << "No entry " << int(id);
                return 0;
            }
        }
        record = target_of(record);
    }
    return record;
}
