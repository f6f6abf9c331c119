#include "fpu_fixture.h"

namespace {

class FpuFrames : public Fpu {
protected:
    using Fpu::Fpu;

    static void expect_idle_frame(const Longs &frame)
    {
        const uint32 size = 4 * frame.size();
        execute({0xF327});  // fsave -(sp)
        EXPECT_EQ(stack_pointer(), STACK - size);
        EXPECT_EQ(read_longs(STACK - size, frame.size()), frame);

        execute({0xF328, 0x0010});  // fsave 16(a0)
        EXPECT_EQ(read_longs(DATA + 16, frame.size()), frame);
        execute({0xF368, 0x0010});  // frestore 16(a0)
        EXPECT_EQ(address_register(0), DATA);
    }

    static uint32 restored_size(uint32 header)
    {
        address_register(0) = DATA;
        mac_write32(DATA, header);
        execute({0xF358});  // frestore (a0)+
        return address_register(0) - DATA;
    }
};

class FpuFrames68040 : public FpuFrames {
protected:
    FpuFrames68040() : FpuFrames(CPU_68040) {}
};

TEST_F(FpuFrames, FramesOfTheCoprocessor)
{
    expect_idle_frame({0x1F180000, 0, 0, 0, 0, 0, 0x70000000});
    regs.fp_control = 0x30;
    const std::pair<uint32, uint32> sizes[] = {
        {0x00180000, 4}, {0x1F180000, 28}, {0x1F380000, 60}, {0x1FB40000, 184}, {0x1F300000, 4}};
    for (const auto &[header, size] : sizes)
        EXPECT_EQ(restored_size(header), size) << std::hex << header;
    EXPECT_EQ(regs.fp_control, 0x30U);  // Not even a null frame resets the FPU.
}

TEST_F(FpuFrames68040, FramesOfTheBuiltInUnit)
{
    expect_idle_frame({0x41000000});
    const std::pair<uint32, uint32> sizes[] = {
        {0x00300000, 4}, {0x41000000, 4}, {0x41300000, 48}, {0x41600000, 96}, {0x41180000, 4}};
    for (const auto &[header, size] : sizes)
        EXPECT_EQ(restored_size(header), size) << std::hex << header;
}

TEST_F(FpuFrames, SavingAndRestoringArePrivileged)
{
    for (const uint16 opcode : {0xF320, 0xF358}) {  // fsave -(a0), frestore (a0)+
        regs.sr_word = 0;
        MakeFromSR();
        expect_exception({opcode}, VECTOR_PRIVILEGE);
        EXPECT_EQ(address_register(0), DATA);
    }
}

}  // namespace
