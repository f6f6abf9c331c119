#include "support/m68k_program.h"

#include "cpu/glue.h"
#include "cpu/memory.h"
#include "support/test_machine.h"

#include <algorithm>
#include <fstream>
#include <iterator>

bool load_m68k_program(const std::string &path, uint32 address)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8> image{std::istreambuf_iterator<char>(file), {}};
    const auto target = mac_writable_span(address, image.size());
    if (image.empty() || !target)
        return false;
    std::ranges::copy(image, target->begin());
    return true;
}

uint32 call_m68k_function(uint32 address, const std::vector<uint32> &arguments)
{
    // C takes its arguments from the stack, and the bridge passes only registers.
    TestMachine::Words glue;
    for (const uint32 argument : arguments)  // move.l #argument,-(sp), the last one first
        glue.insert(glue.begin(), {0x2F3C, uint16(argument >> 16), uint16(argument)});
    glue.push_back(0x4E90);                                           // jsr (a0)
    glue.insert(glue.end(), {0x4FEF, uint16(4 * arguments.size())});  // lea size(sp),sp
    glue.push_back(0x4E75);                                           // rts
    TestMachine::write_words(TestMachine::CODE, glue);

    M68kRegisters r{};
    r.addr_regs[0] = address;
    Execute68k(TestMachine::CODE, &r);
    return r.data_regs[0];
}
