/*
 * Checks how values change between memory or data registers and the FPU registers, in the integer,
 * binary and packed decimal formats. A Conversion pairs a memory image with a value; expect_load
 * takes it from image to register, and expect_store goes the other way and also looks for writes
 * beyond the operand. Exact values go through both, and values that lose something through the one
 * that loses it. Rounding comes from the control register, which tests of the modes set before
 * each store.
 */
#include "fpu_fixture.h"

#include <cfloat>

namespace {

struct Conversion {
    Format format;
    // The operand starts at the top of the first long, as memory is big-endian. For the narrow
    // formats, the rest of that long is the filler EE, so one image serves for loads and stores.
    std::vector<uint32> image;
    Value value;
};

class FpuFormats : public Fpu {
protected:
    // The status is not looked at here; the value in fp1 decides.
    static void expect_load(const Conversion &c)
    {
        write_longs(DATA, c.image);
        execute({0xF210, load_fp1(c.format)});  // From (a0).
        EXPECT_EQ(fp(1), c.value) << "format " << c.format;
    }

    // What the store does not cover keeps the filler, 0xEE. Packed decimal keeps all 17 digits.
    static void expect_store(Conversion c, uint16 k_factor = 17)
    {
        constexpr uint32 FILLER = 0xEEEEEEEE;
        write_longs(DATA, Longs(4, FILLER));
        set_fp(1, c.value);
        // The k-factor shares the low seven bits of the extension word. It is added for packed
        // decimal alone, since in the other formats those bits must stay 0.
        execute({0xF210, uint16(store_fp1(c.format) | (c.format == PACKED ? k_factor : 0))});
        // Padding to four longs makes the comparison cover the memory behind the operand: a single
        // must leave three longs of filler untouched. The Conversion is passed by value because of
        // this change.
        c.image.resize(4, FILLER);
        EXPECT_EQ(read_longs(DATA, 4), c.image) << "format " << c.format << ", " << c.value;
    }
};

TEST_F(FpuFormats, ExactValuesConvertBothWays)
{
    const Value NEGATIVE_QUIET_NAN = pattern(0xFFFC000000000000);
    // The exponent of an extended number is biased by 0x3FFF, so 1 has 3FFF and the smallest
    // subnormal double 3FFF - 1074 = 3BCD, with 8000 added for a minus sign. In packed decimal the
    // first long holds the signs, three exponent digits and, in its last nibble, the digit before
    // the point: C0020006 25000000 reads as -6.25e-2.
    const Conversion cases[] = {
        {BYTE, {0x80EEEEEE}, -128},
        {WORD, {0xFFFEEEEE}, -2},
        {LONG, {0x80000000}, -2147483648.0},
        {LONG, {0x7FFFFFFF}, 2147483647},
        {SINGLE, {0}, 0.0},
        {SINGLE, {0xC0200000}, -2.5},
        {SINGLE, {0x7F7FFFFF}, FLT_MAX},
        {SINGLE, {0x00800000}, 0x1p-126},
        {SINGLE, {0x007FFFFF}, 0x7FFFFFp-149},
        {SINGLE, {0x80000001}, -0x1p-149},
        {SINGLE, {0xFF800000}, -INF},
        {SINGLE, {0x7FC00000}, QUIET_NAN},
        {SINGLE, {0xFFE00000}, NEGATIVE_QUIET_NAN},
        {DOUBLE, {0x400921FB, 0x54442D18}, 3.141592653589793},
        {DOUBLE, {0x80000000, 1}, -0x1p-1074},
        {DOUBLE, {0x7FF80000, 0}, QUIET_NAN},
        {DOUBLE, {0xFFFC0000, 0}, NEGATIVE_QUIET_NAN},
        {EXTENDED, {0, 0, 0}, 0.0},
        {EXTENDED, {0x3FFF0000, 0x80000000, 0}, 1},
        {EXTENDED, {0xC0000000, 0xC90FDAA2, 0x2168C000}, -3.141592653589793},
        {EXTENDED, {0x43FE0000, 0xFFFFFFFF, 0xFFFFF800}, DBL_MAX},
        {EXTENDED, {0x3C010000, 0x80000000, 0}, 0x1p-1022},
        {EXTENDED, {0x3C000000, 0xC0000000, 0}, 0x1.8p-1023},
        {EXTENDED, {0xBBCD0000, 0x80000000, 0}, -0x1p-1074},
        {EXTENDED, {0xFFFF0000, 0x80000000, 0}, -INF},
        {EXTENDED, {0x7FFF0000, 0xC0000000, 0}, QUIET_NAN},
        {EXTENDED, {0xFFFF0000, 0xE0000000, 0}, NEGATIVE_QUIET_NAN},
        {PACKED, {0x00040001, 0x23456780, 0}, 12345.678},
        {PACKED, {0xC0020006, 0x25000000, 0}, -0.0625},
        {PACKED, {0x03080001, 0x79769313, 0x48623157}, DBL_MAX},
        {PACKED, {0x80000000, 0, 0}, -0.0},
    };
    for (const Conversion &c : cases) {
        expect_load(c);
        expect_store(c);
    }
}

TEST_F(FpuFormats, LoadsOfWhatADoubleDoesNotKeep)
{
    // A double drops the low 11 bits, so 7FF is more than half of the last place kept and rounds
    // up to 1. In the unnormalised row the exponent is 0x403E - 0x3FFF = 63, which makes the
    // fraction a plain integer, 5. The NaN whose one fraction bit lies among the dropped ones must
    // not turn into an infinity. Exponent 3BCC with a bare integer bit is exactly half the
    // smallest subnormal and goes to 0, the even one.
    const Conversion cases[] = {
        {EXTENDED, {0x3FFF0000, 0x80000000, 0x7FF}, pattern(0x3FF0000000000001)},  // Rounded.
        {EXTENDED, {0x403E0000, 0, 5}, 5},                                         // Unnormalised.
        {EXTENDED, {0x50000000, 0, 0}, 0.0},
        {EXTENDED, {0xD0000000, 0, 0}, -0.0},
        {EXTENDED, {0xC3FF0000, 0xC0000000, 0}, -INF},  // Too large.
        {EXTENDED, {0x7FFF0000, 0, 0}, INF},
        {EXTENDED, {0x7FFF0000, 0x40000000, 0}, QUIET_NAN},
        {EXTENDED, {0x7FFF0000, 0x80000000, 1}, QUIET_NAN},
        {EXTENDED, {0x3BCC0000, 0x80000000, 1}, 0x1p-1074},  // Just over half of it.
        {EXTENDED, {0x3BCC0000, 0x80000000, 0}, 0.0},
        {EXTENDED, {0x00000000, 0x7FFFFFFF, 0}, 0.0},
        {PACKED, {0x09990001, 0, 0}, INF},
        {PACKED, {0x3002FFF1, 0x50000000, 0}, 150},  // Unused bits.
        {PACKED, {0x00020001, 0x5A000000, 0}, 1.5},  // A nibble that is no digit.
    };
    for (const Conversion &c : cases)
        expect_load(c);
}

TEST_F(FpuFormats, StoresOfWhatTheFormatDoesNotKeep)
{
    // A single subnormal counts in units of 2^-149, so 1.75 of them are stored as 2. Just below
    // 2^-126, rounding carries into the exponent and gives the smallest normal number. -1.5 *
    // 2^128 is beyond the format and becomes an infinity, and the signalling NaN keeps nothing of
    // its fraction but the quiet bit it gains.
    const Conversion cases[] = {
        {LONG, {0}, QUIET_NAN},
        {SINGLE, {0x3DCCCCCD}, 0.1},  // Rounded to nearest.
        {SINGLE, {0xFF800000}, -0x1.8p128},
        {SINGLE, {0x7FC00000}, pattern(0x7FF0000000000001)},
        {SINGLE, {0x00000002}, 0x1.Cp-149},
        {SINGLE, {0x00800000}, 0x1.FFFFFFp-127},
        {SINGLE, {0}, 1.7e-300},
        {PACKED, {0xFFFF0000, 0, 0}, -INF},
    };
    for (const Conversion &c : cases)
        expect_store(c);
}

// The images that a store of an infinity or a NaN writes.
TEST_F(FpuFormats, PackedInfinitiesAndNansReadAsTheyAreWritten)
{
    // Unlike an extended NaN, the packed one has the integer bit clear: the quiet bit alone is
    // 40000000, not C0000000. The 52 fraction bits of a double end at bit 11, hence the final
    // F800.
    const Conversion cases[] = {
        {PACKED, {0x7FFF0000, 0, 0}, INF},
        {PACKED, {0xFFFF0000, 0, 0}, -INF},
        {PACKED, {0x7FFF0000, 0x40000000, 0}, QUIET_NAN},
        {PACKED, {0xFFFF0000, 0x7FFFFFFF, 0xFFFFF800}, pattern(0xFFFFFFFFFFFFFFFF)},
    };
    for (const Conversion &c : cases) {
        expect_load(c);
        expect_store(c);
    }
}

// A k-factor above 0 is the number of significant digits; one of 0 or less, the number of digits
// after the decimal point. The places after them are zero. The answers are the manual's rule
// applied to the exact decimal value of each double.
TEST_F(FpuFormats, PackedStoresKeepTheKFactor)
{
    // With k = -2, -216821.68588... keeps two decimals, -216821.69, which is written as
    // -2.1682169e5. With k = 1, 197892.6 becomes 2e5. The double nearest to 0.1 is a little more
    // than 0.1, so with 17 digits RZ gives a plain 1 and RP adds 1 in the last place. For a
    // negative value RM enlarges the digits and RP cuts them.
    const struct {
        Rounding mode;
        int k_factor;
        double value;
        Longs image;
    } cases[] = {
        {RN, 5, 32.109647947060424, {0x00010003, 0x21100000, 0}},
        {RN, -2, -216821.68588399258, {0x80050002, 0x16821690, 0}},
        {RN, 1, 197892.6136651704, {0x00050002, 0, 0}},
        {RN, 0, 12345.678, {0x00040001, 0x23460000, 0}},
        {RN, 0, 0.001, {0x40030001, 0, 0}},  // At least one digit.
        {RN, -64, 1.5, {0x00000001, 0x50000000, 0}},
        {RN, 20, 1.0 / 3, {0x40010003, 0x33333333, 0x33333331}},  // At most 17.
        {RN, 17, 0x1p-1074, {0x43240004, 0x94065645, 0x84124654}},

        // In every mode, from the exact value: 0.35 is a little less than it reads.
        {RN, 1, 0.35, {0x40010003, 0, 0}},
        {RN, 1, 0.25, {0x40010002, 0, 0}},  // Halfway, to the even digit.
        {RN, 1, 0.75, {0x40010008, 0, 0}},
        {RN, 2, 9.96, {0x00010001, 0, 0}},  // Carried into the exponent.
        {RZ, 3, 2.5555, {0x00000002, 0x55000000, 0}},
        {RP, 3, 2.5555, {0x00000002, 0x56000000, 0}},
        {RM, 3, -2.5551, {0x80000002, 0x56000000, 0}},
        {RP, 3, -2.5559, {0x80000002, 0x55000000, 0}},
        {RP, 2, 9.91, {0x00010001, 0, 0}},
        {RZ, 17, 0.1, {0x40010001, 0, 0}},
        {RP, 17, 0.1, {0x40010001, 0, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", k " << c.k_factor);
        regs.fp_control = c.mode << 4;
        // The field is seven bits wide in two's complement, so -2 goes in as 0x7E and -64 as 0x40.
        expect_store({PACKED, c.image, c.value}, c.k_factor & 0x7F);

        // fmove.p fp1,(a0){d2}
        data_register(2) = 0x12345600 | (c.k_factor & 0x7F);
        write_longs(DATA, Longs(3, 0));
        // Here the instruction names d2 in bits 4 to 6 and the k-factor comes from that register.
        // The 0x123456 above it must be ignored.
        execute({0xF210, uint16(store_fp1(PACKED_DYNAMIC) | 2 << 4)});
        EXPECT_EQ(read_longs(DATA, 3), c.image);
    }
}

TEST_F(FpuFormats, NegativeZeroKeepsItsSign)
{
    const Conversion cases[] = {
        {SINGLE, {0x80000000}, -0.0},
        {DOUBLE, {0x80000000, 0}, -0.0},
        {EXTENDED, {0x80000000, 0, 0}, -0.0},
    };
    for (const Conversion &c : cases) {
        expect_load(c);
        // Clearing the status first makes sure that N and Z come from ftst. They show the sign of
        // a zero independently of how two values are compared.
        regs.fp_status = 0;
        execute({0xF200, 0x043A});  // ftst fp1
        EXPECT_EQ(regs.fp_status, (CC_N | CC_Z) << 24) << "format " << c.format;
        expect_store(c);
    }

    // FMOVEM takes a path of its own, with a register mask in place of a format, so the sign is
    // checked there too, out of fp3 and into fp4.
    set_fp(3, -0.0);
    execute({0xF210, 0xF010});  // fmovem.x fp3,(a0)
    EXPECT_EQ(read_longs(DATA, 3), (Longs{0x80000000, 0, 0}));
    execute({0xF210, 0xD008});  // fmovem.x (a0),fp4
    EXPECT_EQ(fp(4), -0.0);
}

// The answers are the integers that the manual's rounding modes give, as IEEE 754 defines them.
TEST_F(FpuFormats, IntegersRoundByTheControlRegister)
{
    const struct {
        Rounding mode;
        double value;
        int32 integer;
    } cases[] = {
        {RN, 2.7, 3},   {RN, -2.7, -3}, {RN, 2.5, 2},   {RN, 3.5, 4},   {RN, -2.5, -2},
        {RN, -1.5, -2}, {RN, 0.5, 0},   {RN, -0.5, 0},  {RN, 2.2, 2},   {RN, -0.9, -1},
        {RZ, 2.7, 2},   {RZ, -2.7, -2}, {RZ, 3.5, 3},   {RM, -2.1, -3}, {RM, 2.9, 2},
        {RM, -0.5, -1}, {RP, 2.1, 3},   {RP, -2.9, -2}, {RP, 0.5, 1},
    };
    const std::pair<Format, uint32> widths[] = {{BYTE, 0xFF}, {WORD, 0xFFFF}, {LONG, 0xFFFFFFFF}};
    for (const auto &c : cases) {
        for (const auto &[format, mask] : widths) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << c.mode << ", format " << format << ", " << c.value);
            regs.fp_control = c.mode << 4;
            set_fp(1, c.value);
            data_register(3) = 0x12345678;
            execute({0xF203, store_fp1(format)});  // To d3.
            // A store to a data register replaces just the low byte or word: -3 as a byte makes
            // 0x123456FD of 0x12345678.
            EXPECT_EQ(data_register(3), (0x12345678 & ~mask) | (uint32(c.integer) & mask));

            write_longs(DATA, {0xEEEEEEEE});
            execute({0xF210, store_fp1(format)});  // To (a0).
            // In memory the operand sits at the top of the long, so a byte has to be shifted down
            // by 32 - 8 = 24 bits before it is compared.
            const uint32 shift = 32 - std::popcount(mask);
            EXPECT_EQ(mac_read32(DATA) >> shift, uint32(c.integer) & mask);
        }
    }
}

TEST_F(FpuFormats, IntegersRoundAsTheHostDoes)
{
    for (const Rounding mode : {RN, RZ, RM, RP}) {
        regs.fp_control = mode << 4;
        // From -10.25 to 10.25, in steps that a double holds exactly, with the halves among them.
        for (int quarters = -41; quarters <= 41; quarters++) {
            const double value = quarters / 4.0;
            set_fp(1, value);
            execute({0xF203, store_fp1(LONG)});  // To d3.
            EXPECT_EQ(int32(data_register(3)), host_rounded(value, mode))
                << "mode " << mode << ", " << value;
        }
    }
}

// The manual's operand error, which stores the largest integer of the source's sign that the
// format holds. Rounding comes first.
TEST_F(FpuFormats, IntegersSaturateAtTheEndsOfTheirFormat)
{
    // 127.5 rounds to 128, one more than a byte holds, and is stored as 7F. -128.5 rounds to the
    // even -128, which still fits, so its 80 is a true result, while the 80 for -129 is the limit.
    const Conversion cases[] = {
        {BYTE, {0x7FEEEEEE}, 1e100},        {BYTE, {0x7FEEEEEE}, 127.5},
        {BYTE, {0x7FEEEEEE}, 128},          {BYTE, {0x80EEEEEE}, -128.5},
        {BYTE, {0x80EEEEEE}, -129},         {BYTE, {0x80EEEEEE}, -INF},
        {WORD, {0x7FFFEEEE}, 70000},        {WORD, {0x7FFFEEEE}, 32767.5},
        {WORD, {0x8000EEEE}, -32768.5},     {WORD, {0x8000EEEE}, -70000},
        {WORD, {0x7FFFEEEE}, INF},          {LONG, {0x7FFFFFFF}, 3e9},
        {LONG, {0x7FFFFFFF}, 2147483647.5}, {LONG, {0x80000000}, -2147483648.5},
        {LONG, {0x80000000}, -INF},
    };
    for (const Conversion &c : cases)
        expect_store(c);
}

TEST_F(FpuFormats, DataRegistersHoldTheNarrowFormats)
{
    // Loading the byte FD must give -3 whatever the upper 24 bits hold. The store then starts from
    // 0x12345678, which has the same upper bits, and must bring back the same register image.
    const struct {
        Format format;
        uint32 d3;
        double value;
    } cases[] = {{BYTE, 0x123456FD, -3},
                 {WORD, 0x1234FFFD, -3},
                 {LONG, 0xFFFFFFFD, -3},
                 {SINGLE, 0xC0400000, -3},
                 {SINGLE, 0x80000000, -0.0}};
    for (const auto &c : cases) {
        data_register(3) = c.d3;
        set_fp(1, 0);
        execute({0xF203, load_fp1(c.format)});
        EXPECT_EQ(fp(1), c.value);

        data_register(3) = 0x12345678;
        regs.fp_status = 0;
        execute({0xF203, store_fp1(c.format)});
        EXPECT_EQ(data_register(3), c.d3);
        // Storing -3 must not set N: a move out of the FPU leaves the condition codes alone.
        EXPECT_EQ(regs.fp_status, 0U);
    }
}

}  // namespace
