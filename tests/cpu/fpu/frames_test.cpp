/*
 * Checks the state frames that FSAVE writes and FRESTORE reads, for the 68030's coprocessor and
 * for the 68040's built-in unit. The checks themselves sit in the shared fixture, and the tests
 * pass in the idle frame their processor should write; the 68040's fixture differs only in the CPU
 * it starts. Frames pass through memory near DATA, by way of A0, or just below STACK, so both
 * registers must be back in place before a check that relies on them.
 */
#include "fpu_fixture.h"

namespace {

class FpuFrames : public Fpu {
protected:
    using Fpu::Fpu;

    // Needs the stack pointer at STACK and A0 at DATA. It leaves the stack pointer at the frame's
    // start, so a caller that repeats the check must reset it. The closing FRESTORE takes back the
    // frame just saved.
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

    // Restoring a null frame resets the FPU, which then saves a null frame.
    static void expect_reset_by_null_frame(const Longs &idle)
    {
        for (int n = 0; n < 8; n++)
            set_fp(n, n);
        regs.fp_control = 0x50;
        regs.fp_status = 0x08000000;
        regs.fp_iaddr = CODE;
        EXPECT_EQ(restored_size(0), 4U);
        EXPECT_EQ(regs.fp_control, 0U);
        EXPECT_EQ(regs.fp_status, 0U);
        EXPECT_EQ(regs.fp_iaddr, 0U);
        for (int n = 0; n < 8; n++)
            EXPECT_EQ(fp(n), DEFAULT_NAN) << "fp" << n;
        for (int i = 0; i < 2; i++) {  // Saving is no instruction that ends it.
            stack_pointer() = STACK;
            mac_write32(STACK - 4, 0xFFFFFFFF);
            execute({0xF327});  // fsave -(sp)
            EXPECT_EQ(stack_pointer(), STACK - 4);
            EXPECT_EQ(mac_read32(STACK - 4), 0U);
        }

        // Until an instruction changes the FPU's registers, or an idle frame is restored.
        const Words instructions[] = {
            {0xF200, 0x9000},        // fmove.l d0,fpcr
            {0xF23C, 0x4000, 0, 0},  // fmove.l #0,fp0
            {0xF200, 0x003A},        // ftst fp0, of a NaN
            {0xF358},                // frestore (a0)+, of an idle frame
        };
        for (const Words &instruction : instructions) {
            SCOPED_TRACE(testing::PrintToString(instruction));
            // Each instruction starts from a freshly reset FPU, as the one before left it idle. A0
            // is set again after the instruction because frestore (a0)+ moves it.
            restored_size(0);
            data_register(0) = 0x10;
            write_longs(DATA, idle);
            address_register(0) = DATA;
            execute(instruction);
            address_register(0) = DATA;
            stack_pointer() = STACK;
            expect_idle_frame(idle);
        }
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
    // The second byte counts what follows the header: 0x1F380000 has 0x38, or 56, and the header's
    // own 4 bytes make 60. With a top byte of zero, or a count of 0x30 here, only the header is
    // passed over.
    const std::pair<uint32, uint32> sizes[] = {
        {0x00180000, 4}, {0x1F180000, 28}, {0x1F380000, 60}, {0x1FB40000, 184}, {0x1F300000, 4}};
    for (const auto &[header, size] : sizes)
        EXPECT_EQ(restored_size(header), size) << std::hex << header;
}

TEST_F(FpuFrames, ANullFrameResetsTheCoprocessor)
{
    expect_reset_by_null_frame({0x1F180000, 0, 0, 0, 0, 0, 0x70000000});
}

TEST_F(FpuFrames68040, ANullFrameResetsTheBuiltInUnit)
{
    expect_reset_by_null_frame({0x41000000});
}

TEST_F(FpuFrames68040, FramesOfTheBuiltInUnit)
{
    expect_idle_frame({0x41000000});
    const std::pair<uint32, uint32> sizes[] = {
        {0x00300000, 4}, {0x41000000, 4}, {0x41300000, 52}, {0x41600000, 100}, {0x41180000, 4}};
    for (const auto &[header, size] : sizes)
        EXPECT_EQ(restored_size(header), size) << std::hex << header;
}

TEST_F(FpuFrames, SavingAndRestoringArePrivileged)
{
    for (const uint16 opcode : {0xF320, 0xF358}) {  // fsave -(a0), frestore (a0)+
        // Taking the exception enters supervisor mode, so each opcode needs user mode set afresh.
        regs.sr_word = 0;
        MakeFromSR();
        expect_exception({opcode}, VECTOR_PRIVILEGE);
        EXPECT_EQ(address_register(0), DATA);
    }
}

}  // namespace
