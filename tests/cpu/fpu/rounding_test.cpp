// Rounding by the control register's mode and precision: of results, of stores to narrower
// formats, and of loads of more bits than a double holds. The answers are bit patterns worked out
// from the manual's rules by exact arithmetic, or the host's own arithmetic under the same mode.
#include "fpu_fixture.h"

#include <cfloat>
#include <string>

namespace {

// The precisions, as FPCR's bits 7-6 give them.
enum Precision : uint32 { EXTENDED_PRECISION, SINGLE_PRECISION, DOUBLE_PRECISION };

// The two fields do not overlap, so or-ing them is enough: control(RM, DOUBLE_PRECISION) is 2 << 6
// | 2 << 4, or 0xA0. Leaving the precision out gives zero in bits 7-6.
constexpr uint32 control(Rounding mode, Precision precision = EXTENDED_PRECISION)
{
    return precision << 6 | mode << 4;
}

// A NaN that the host makes is the chip's default one.
template <class Number, class Operation>
Value host_result(Rounding mode, Number a, Number b, Operation operation)
{
    // Value compares bits, and the sign and fraction of a NaN made by the host differ between
    // processors, so such a NaN has to be replaced before any comparison. A float result widens to
    // a double exactly, so the conversion to Value adds no second rounding.
    const Number result = in_host_mode(mode, a, b, operation);
    return std::isnan(result) ? DEFAULT_NAN : Value(result);
}

// A number whose exponent may be anywhere in a double's range, denormals and all; or, given a
// narrower spread of exponents, about 1.
class Numbers {
public:
    // The top 52 bits become the fraction, giving a number from 1 up to but not including 2, and
    // bit 0, which the shift discards, gives the sign. The exponent runs from -spread to spread -
    // 1. With the default of 1100 that passes both ends of a double's range, so infinities and
    // zeros turn up among the operands as well; with 30 it stays between -30 and 29.
    double next(int spread = 1100)
    {
        const uint64 bits = random();
        const int exponent = int(random() % (2 * spread)) - spread;
        const double number = std::ldexp(1 + double(bits >> 12) * 0x1p-52, exponent);
        return bits & 1 ? -number : number;
    }

    // A xorshift generator. The seed is fixed, so a run draws the same sequence each time and a
    // failure can be repeated.
    uint64 random()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

private:
    // Must not be zero: shifts and exclusive ors of zero give zero again, and the sequence would
    // never leave it.
    uint64 state_ = 0x9E3779B97F4A7C15;
};

class FpuRounding : public Fpu {
protected:
    // Goes through FP1 and expects A0 to be DATA still. The rounding mode is whatever FPCR holds,
    // so callers set that first.
    static uint32 stored_single(Value value)
    {
        set_fp(1, value);
        execute({0xF210, store_fp1(SINGLE)});  // To (a0).
        return mac_read32(DATA);
    }
};

TEST_F(FpuRounding, SinglesAreStoredRoundedByTheMode)
{
    // The singles on either side of 0.1 are 0x3DCCCCCC and 0x3DCCCCCD, and the upper one is
    // nearer. For a negative value RM moves away from zero and RP towards it, so -0.1 under RM
    // ends in CD. The last case lies a quarter of a unit below 2^-126: rounding up carries out of
    // the fraction into the exponent, which turns a denormal into the least normal single,
    // 0x00800000.
    const struct {
        Rounding mode;
        double value;
        uint32 image;
    } cases[] = {
        {RN, 0.1, 0x3DCCCCCD},
        {RZ, 0.1, 0x3DCCCCCC},
        {RP, 0.1, 0x3DCCCCCD},
        {RM, -0.1, 0xBDCCCCCD},
        {RN, -33950.213754756027, 0xC7049E37},
        {RM, -33950.213754756027, 0xC7049E37},
        {RZ, -33950.213754756027, 0xC7049E36},
        {RP, -33950.213754756027, 0xC7049E36},

        // Beyond the largest single, 2^128 - 2^104. Halfway to 2^128, the nearest even is 2^128.
        {RN, 0x1p128, 0x7F800000},
        {RZ, 0x1p128, 0x7F7FFFFF},
        {RM, 0x1p128, 0x7F7FFFFF},
        {RP, 0x1p128, 0x7F800000},
        {RM, -0x1p128, 0xFF800000},
        {RP, -0x1p128, 0xFF7FFFFF},
        {RN, 0x1p128 - 0x1p103, 0x7F800000},
        {RZ, 0x1p128 - 0x1p103, 0x7F7FFFFF},
        {RN, 0x1p128 - 0x1p103 - 0x1p80, 0x7F7FFFFF},

        // Denormals, whose unit is 2^-149.
        {RZ, 1.6249007790946848e-40, 0x0001C4F4},
        {RN, 1.6249007790946848e-40, 0x0001C4F5},
        {RN, 1e-50, 0x00000000},
        {RP, 1e-50, 0x00000001},
        {RM, -1e-50, 0x80000001},
        {RZ, -1e-50, 0x80000000},
        {RN, 0x1.8p-150, 0x00000001},
        {RN, 0x1p-150, 0x00000000},  // Halfway, to the even 0.
        {RN, 0x1.FFFFFFp-127, 0x00800000},
    };
    for (const auto &c : cases) {
        regs.fp_control = control(c.mode);
        EXPECT_EQ(stored_single(c.value), c.image) << "mode " << c.mode << ", " << c.value;
        // Cleared so that the comparison sees only what this store writes, not a leftover of the
        // previous case.
        data_register(3) = 0;
        execute({0xF203, store_fp1(SINGLE)});  // To d3.
        EXPECT_EQ(data_register(3), c.image);
    }
}

TEST_F(FpuRounding, SinglesAreStoredAsTheHostConvertsThem)
{
    Numbers numbers;
    for (int i = 0; i < 3000; i++) {
        // Exponents from -160 to 159 overshoot a single's range on both sides, 2^-149 to just
        // under 2^128, so overflow, denormals and rounding to zero are all drawn.
        const double value = numbers.next(160);
        for (const Rounding mode : {RN, RZ, RM, RP}) {
            regs.fp_control = control(mode);
            const double single =
                host_result(mode, value, 0.0, [](double x, double) { return float(x); }).number();
            // The lambda has already rounded to a float in the chosen mode. This second conversion
            // runs under round-to-nearest, but it is exact, since the double holds a float's
            // value.
            EXPECT_EQ(stored_single(value), std::bit_cast<uint32>(float(single)))
                << "mode " << mode << ", " << Value(value);
        }
    }
}

TEST_F(FpuRounding, ExtendedLoadsRoundByTheMode)
{
    // The first word is the sign and an exponent biased by 0x3FFF, and the two longs after it are
    // a 64-bit mantissa with its integer bit written out. A double keeps 53 of those bits, so the
    // low 11 are rounded away and 0x400 is exactly half a unit. Thus 0x401 rounds up to the next
    // double under RN, 0x400 ties to the even 1, and 0xC00, one and a half units, ties to the even
    // 2 units.
    const struct {
        Rounding mode;
        Longs image;
        Value value;
    } cases[] = {
        {RN, {0x3FFF0000, 0x80000000, 0x00000401}, pattern(0x3FF0000000000001)},
        {RZ, {0x3FFF0000, 0x80000000, 0x00000401}, 1},
        {RN, {0x3FFF0000, 0x80000000, 0x00000400}, 1},  // Halfway, to the even neighbour.
        {RN, {0x3FFF0000, 0x80000000, 0x00000C00}, pattern(0x3FF0000000000002)},
        {RZ, {0x3FFF0000, 0x80000000, 0x000007FF}, 1},
        {RP, {0x3FFF0000, 0x80000000, 0x00000001}, pattern(0x3FF0000000000001)},
        {RM, {0x3FFF0000, 0x80000000, 0x00000001}, 1},
        {RM, {0xBFFF0000, 0x80000000, 0x00000001}, pattern(0xBFF0000000000001)},
        {RP, {0xBFFF0000, 0x80000000, 0x00000001}, -1},

        // 2^1024 - 2^960, between the largest double and 2^1024.
        {RN, {0x43FE0000, 0xFFFFFFFF, 0xFFFFFC00}, INF},
        {RZ, {0x43FE0000, 0xFFFFFFFF, 0xFFFFFC00}, DBL_MAX},
        {RM, {0xC3FE0000, 0xFFFFFFFF, 0xFFFFFC00}, -INF},
        {RP, {0xC3FE0000, 0xFFFFFFFF, 0xFFFFFC00}, -DBL_MAX},

        // 2^-1075, half of the least denormal.
        {RN, {0x3BCC0000, 0x80000000, 0}, 0.0},
        {RP, {0x3BCC0000, 0x80000000, 0}, 0x1p-1074},
        {RM, {0xBBCC0000, 0x80000000, 0}, -0x1p-1074},
        {RZ, {0xBBCC0000, 0x80000000, 0}, -0.0},
    };
    for (const auto &c : cases) {
        regs.fp_control = control(c.mode);
        write_longs(DATA, c.image);
        execute({0xF210, load_fp1(EXTENDED)});  // From (a0).
        EXPECT_EQ(fp(1), c.value) << "mode " << c.mode << ", " << testing::PrintToString(c.image);
        // FMOVEM has to round an extended image by the mode just as FMOVE does. The plain (a0)
        // mode leaves A0 alone, so both instructions read the same image.
        execute({0xF210, 0xD004});  // fmovem.x (a0),fp5
        EXPECT_EQ(fp(5), c.value);
    }
}

// At single precision the operand's 64 bits are rounded straight to 24: rounded first to 53, some
// would fall halfway between two singles, or onto a single.
TEST_F(FpuRounding, ExtendedOperandsAtSinglePrecisionAreRoundedOnce)
{
    // Take the first case, 1 + 2^-24 + 2^-60. Rounding to 53 bits would drop the 2^-60 and leave
    // an exact tie, which goes to the even 1, although the operand is nearer to 1 + 2^-23. The
    // third case fails the other way: rounded up to 1 + 3 * 2^-24 first, it would tie to the even
    // 1 + 2^-22. The cases at the end have exponents of 16383 and -16382, where even a double
    // would overflow or vanish.
    const struct {
        Rounding mode;
        Longs image;
        Value value;
    } cases[] = {
        {RN, {0x3FFF0000, 0x80000080, 0x00000008}, 1 + 0x1p-23},  // 1 + 2^-24 + 2^-60
        {RN, {0x3FFF0000, 0x80000080, 0x00000000}, 1},            // Halfway, to the even one.
        {RN, {0x3FFF0000, 0x8000017F, 0xFFFFFFF8}, 1 + 0x1p-23},  // 1 + 3 * 2^-24 - 2^-60
        {RN, {0xBFFF0000, 0x80000080, 0x00000008}, -1 - 0x1p-23},
        {RZ, {0x3FFF0000, 0x800000FF, 0xFFFFFFFF}, 1},
        {RP, {0x3FFF0000, 0x80000000, 0x00000001}, 1 + 0x1p-23},
        {RM, {0x3FFF0000, 0x80000000, 0x00000001}, 1},
        // Beyond a double's range, and below it.
        {RN, {0x7FFE0000, 0x80000000, 0x00000000}, INF},
        {RZ, {0x7FFE0000, 0x80000000, 0x00000000}, FLT_MAX},
        {RP, {0x00010000, 0x80000000, 0x00000000}, 0x1p-149},
        {RN, {0x00010000, 0x80000000, 0x00000000}, 0.0},
    };
    for (const auto &c : cases) {
        regs.fp_control = control(c.mode, SINGLE_PRECISION);
        write_longs(DATA, c.image);
        execute({0xF210, load_fp1(EXTENDED)});  // From (a0).
        EXPECT_EQ(fp(1), c.value) << "mode " << c.mode << ", " << testing::PrintToString(c.image);
    }
}

// The host reads the same digits in the same mode.
TEST_F(FpuRounding, PackedLoadsRoundByTheMode)
{
    // In the first long, bit 31 is the number's sign, bit 30 the exponent's sign, bits 27-16 three
    // decimal digits of exponent, and the low four bits the integer digit. The other two longs
    // hold 16 fraction digits. So 0x43240004 starts a number 4.… with the exponent -324.
    const std::pair<Longs, const char *> numbers[] = {
        {{0x40010001, 0, 0}, "1E-1"},
        {{0xC0010001, 0, 0}, "-1E-1"},
        {{0x00000000, 0x10000000, 0}, "0.1"},  // The first digit need not be the integer one.
        {{0x00000001, 0x50000000, 0}, "1.5"},
        {{0x00000003, 0x14159265, 0x35897932}, "3.1415926535897932"},
        {{0x40010009, 0x99999999, 0x99999999}, "0.99999999999999999"},  // Nearest is 1.
        {{0x00000001, 0x00000005, 0x96046448}, "1.0000000596046448"},
        {{0x04000001, 0, 0}, "1E400"},
        {{0x84000001, 0, 0}, "-1E400"},
        {{0x44000001, 0, 0}, "1E-400"},
        {{0x43240004, 0x94065645, 0x84124654}, "4.9406564584124654E-324"},  // Least denormal.
        {{0x80000000, 0, 0}, "-0"},
    };
    for (const Rounding mode : {RN, RZ, RM, RP}) {
        for (const auto &[image, digits] : numbers) {
            regs.fp_control = control(mode);
            write_longs(DATA, image);
            execute({0xF210, load_fp1(PACKED)});  // From (a0).
            // The text is parsed inside the lambda because only there is the host's rounding mode
            // switched. The two numeric operands are unused.
            const Value number = host_result(mode, 0.0, 0.0, [text = digits](double, double) {
                return std::strtod(text, nullptr);
            });
            EXPECT_EQ(fp(1), number) << "mode " << mode << ", " << digits;
        }
    }

    // Rounded to single precision, as if the digits were rounded once.
    regs.fp_control = control(RN, SINGLE_PRECISION);
    // These digits exceed 1 + 2^-24 by about 2.5 * 10^-17, far less than half a double's unit
    // there. Going through a double would therefore lose the excess and tie to the even 1;
    // rounding once gives the single above.
    write_longs(DATA, {0x00000001, 0x00000005, 0x96046448});  // Above 1 + 2^-24.
    execute({0xF210, load_fp1(PACKED)});
    EXPECT_EQ(fp(1), 1 + 0x1p-23);
}

TEST_F(FpuRounding, ResultsRoundByTheModeAndPrecision)
{
    constexpr double TINY = 0x1p-600;
    // FMOVE and FSQRT take only the source, so the 9 in their dst is there to be overwritten. The
    // denormal cases are easiest to follow in units of the least denormal: 0x3p-1074 * 0.5 is 1.5
    // units, which RM cuts to 1 and RP raises to 2. At single precision the unit is 2^-149, so
    // 2^-140 / 3 is 512 / 3, about 170.67 units, and RN gives 171, or 0xAB.
    const struct {
        uint32 control;
        Opmode opmode;
        Value dst, src, result;
        uint32 codes;
    } cases[] = {
        // A sum that cancels out is negative only when rounding down.
        {control(RM), FADD, 1.5, -1.5, -0.0, CC_N | CC_Z},
        {control(RM), FSUB, 1.5, 1.5, -0.0, CC_N | CC_Z},
        {control(RP), FADD, 1.5, -1.5, 0.0, CC_Z},
        {control(RZ), FADD, 1.5, -1.5, 0.0, CC_Z},
        {control(RM), FADD, 0.0, 0.0, 0.0, CC_Z},
        {control(RM), FADD, -0.0, 0.0, -0.0, CC_N | CC_Z},
        {control(RP), FADD, -0.0, -0.0, -0.0, CC_N | CC_Z},
        {control(RP), FADD, 1, 0x1p-80, pattern(0x3FF0000000000001), 0},
        {control(RM), FSUB, 1, 0x1p-80, pattern(0x3FEFFFFFFFFFFFFF), 0},

        // Beyond a double's range.
        {control(RZ, DOUBLE_PRECISION), FMUL, 1e300, 1e300, DBL_MAX, 0},
        {control(RM), FMUL, 1e300, 1e300, DBL_MAX, 0},
        {control(RP), FMUL, 1e300, 1e300, INF, CC_I},
        {control(RP), FMUL, -1e300, 1e300, -DBL_MAX, CC_N},
        {control(RZ), FDIV, 1e300, 1e-300, DBL_MAX, 0},
        {control(RZ), FADD, DBL_MAX, DBL_MAX, DBL_MAX, 0},
        {control(RZ), FMUL, INF, 2, INF, CC_I},  // An infinity of the operands stays.
        {control(RZ), FDIV, 1, 0, INF, CC_I},

        // Below it.
        {control(RP), FMUL, TINY, TINY, 0x1p-1074, 0},
        {control(RM), FMUL, -TINY, TINY, -0x1p-1074, CC_N},
        {control(RZ), FMUL, -TINY, TINY, -0.0, CC_N | CC_Z},
        {control(RM), FMUL, 0x3p-1074, 0.5, 0x1p-1074, 0},
        {control(RP), FMUL, 0x3p-1074, 0.5, 0x2p-1074, 0},
        {control(RZ), FDIV, 0x3p-1074, 2, 0x1p-1074, 0},

        {control(RZ), FSCALE, 3, -1075, 0x1p-1074, 0},
        {control(RN), FSCALE, 3, -1075, 0x2p-1074, 0},
        {control(RP), FSCALE, 1, -1080, 0x1p-1074, 0},
        {control(RZ), FSCALE, -1.5, 1024, -DBL_MAX, CC_N},
        // The scale saturates at the foot of a long's range.
        {control(RZ), FSCALE, 1, -0x1p31, 0.0, CC_Z},
        {control(RZ), FSCALE, -1, -1e10, -0.0, CC_N | CC_Z},
        {control(RN), FSCALE, 1, -0x1p31, 0.0, CC_Z},

        {control(RP), FDIV, 1, 3, pattern(0x3FD5555555555556), 0},
        {control(RZ), FDIV, 1, 3, pattern(0x3FD5555555555555), 0},
        {control(RZ), FSQRT, 9, 2, pattern(0x3FF6A09E667F3BCC), 0},
        {control(RP), FSQRT, 9, 2, pattern(0x3FF6A09E667F3BCD), 0},
        {control(RM), FSQRT, 9, 0x1p-1074, 0x1p-537, 0},
        {control(RM), FSQRT, 9, -0.0, -0.0, CC_N | CC_Z},

        {control(RN, SINGLE_PRECISION), FADD, 1, 0x1p-30, 1, 0},
        {control(RP, SINGLE_PRECISION), FADD, 1, 0x1p-30, 1 + 0x1p-23, 0},
        {control(RN, SINGLE_PRECISION), FMOVE, 9, 0.1, pattern(0x3FB99999A0000000), 0},
        {control(RN, SINGLE_PRECISION), FMOVE, 9, 16777217, 16777216, 0},

        // Single precision keeps a single's range: past 2^128 - 2^104, its largest number, an
        // infinity or that number, as the mode says.
        {control(RN, SINGLE_PRECISION), FMOVE, 9, 0x1p128, INF, CC_I},
        {control(RZ, SINGLE_PRECISION), FMOVE, 9, 0x1p128, FLT_MAX, 0},
        {control(RM, SINGLE_PRECISION), FMOVE, 9, 0x1p128, FLT_MAX, 0},
        {control(RM, SINGLE_PRECISION), FMOVE, 9, -0x1p128, -INF, CC_N | CC_I},
        {control(RP, SINGLE_PRECISION), FMOVE, 9, -0x1p128, -FLT_MAX, CC_N},
        {control(RN, SINGLE_PRECISION), FMOVE, 9, 0x1p128 - 0x1p104, FLT_MAX, 0},
        {control(RN, SINGLE_PRECISION), FMOVE, 9, 0x1p128 - 0x1p103, INF, CC_I},
        {control(RN, SINGLE_PRECISION), FMUL, 1e30, 1e30, INF, CC_I},
        {control(RZ, SINGLE_PRECISION), FADD, 0x1p970, DBL_MAX, FLT_MAX, 0},
        {control(RZ, SINGLE_PRECISION), FMUL, 1e300, 1e300, FLT_MAX, 0},
        {control(RP, SINGLE_PRECISION), FMUL, -1e300, 1e300, -FLT_MAX, CC_N},
        {control(RZ, SINGLE_PRECISION), FDIV, 1e300, 1e-300, FLT_MAX, 0},
        {control(RP, SINGLE_PRECISION), FSCALE, 1, 128, INF, CC_I},
        // Below 2^-126, the denormals, on a grid of 2^-149.
        {control(RN, SINGLE_PRECISION), FMOVE, 9, 0x1p-150, 0.0, CC_Z},
        {control(RN, SINGLE_PRECISION), FMOVE, 9, 0x1.8p-150, 0x1p-149, 0},
        {control(RP, SINGLE_PRECISION), FMOVE, 9, 0x1p-150, 0x1p-149, 0},
        {control(RM, SINGLE_PRECISION), FMOVE, 9, -0x1p-1074, -0x1p-149, CC_N},
        {control(RZ, SINGLE_PRECISION), FMOVE, 9, -0x1p-1074, -0.0, CC_N | CC_Z},
        {control(RN, SINGLE_PRECISION), FMOVE, 9, 0x1.FFFFFFp-127, 0x1p-126, 0},
        {control(RN, SINGLE_PRECISION), FMOVE, 9, 0x1.000001p-127, 0x1p-127, 0},
        {control(RZ, SINGLE_PRECISION), FMUL, 0x3p-149, 0.5, 0x1p-149, 0},
        {control(RP, SINGLE_PRECISION), FMUL, 0x3p-149, 0.5, 0x2p-149, 0},
        {control(RN, SINGLE_PRECISION), FMUL, 0x1p-600, 0.1, 0.0, CC_Z},
        {control(RN, SINGLE_PRECISION), FDIV, 0x1p-140, 3, 0xABp-149, 0},
        {control(RN, SINGLE_PRECISION), FSUB, 0x1p-126, 0x1p-149, 0x1p-126 - 0x1p-149, 0},
        // Halfway between two singles as a double, but above it exactly: not to the even one.
        {control(RN, SINGLE_PRECISION), FADD, 1 + 0x1p-24, 0x1p-80, 1 + 0x1p-23, 0},
        {control(RN, SINGLE_PRECISION), FADD, 1 + 0x1p-24, -0x1p-80, 1, 0},
        {control(RN, SINGLE_PRECISION), FADD, 1 + 0x1p-24, 0, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << std::hex << c.control << ", opmode "
                                        << c.opmode << ": " << c.dst << ", " << c.src);
        regs.fp_control = c.control;
        regs.fp_status = 0;
        EXPECT_EQ(operate(c.opmode, c.dst, c.src), c.result);
        // Compares the whole register, cleared before the operation, so nothing besides the
        // condition codes in its top byte may have been set.
        EXPECT_EQ(regs.fp_status, c.codes << 24);
    }
}

template <class Number>
struct HostOperation {
    Opmode opmode;
    // Takes the destination first and the source second, the order operate uses, so FSUB is x - y
    // and FDIV is x / y.
    Number (*host)(Number, Number);
};

// One table for each host type: the arithmetic must be done in Number itself, so that the float
// version gives the single-precision answers and the double version the full ones.
template <class Number>
constexpr HostOperation<Number> HOST_OPERATIONS[] = {
    {FADD, [](Number x, Number y) { return x + y; }},
    {FSUB, [](Number x, Number y) { return x - y; }},
    {FMUL, [](Number x, Number y) { return x * y; }},
    {FDIV, [](Number x, Number y) { return x / y; }},
    {FSQRT, [](Number, Number y) { return std::sqrt(y); }},
};

// Each pair drawn runs through five operations in four modes, so the 2000 draws make 40000
// comparisons. The draw callback gets the loop's index to vary the kind of pair. Its return type
// decides nothing: Number must be named by the caller, and the operands have to be of that type.
class FpuRoundingLikeTheHost : public FpuRounding {
protected:
    // Compares each operation with the host's in every mode, on the pairs of operands drawn.
    template <class Number, class Draw>
    static void expect_host_results(Precision precision, Draw draw)
    {
        Numbers numbers;
        for (int i = 0; i < 2000; i++) {
            const auto [a, b] = draw(numbers, i);
            for (const auto &[opmode, host] : HOST_OPERATIONS<Number>) {
                // About half of the draws are negative, and their roots would all be the same NaN,
                // which would test no rounding.
                const Number src = opmode == FSQRT ? std::fabs(b) : b;
                for (const Rounding mode : {RN, RZ, RM, RP}) {
                    regs.fp_control = control(mode, precision);
                    EXPECT_EQ(operate(opmode, a, src), host_result(mode, a, src, host))
                        << "mode " << mode << ", opmode " << opmode << ": " << Value(a) << ", "
                        << Value(src);
                }
            }
        }
    }
};

TEST_F(FpuRoundingLikeTheHost, InEveryMode)
{
    // Independent operands rarely have close exponents, so half of the draws are shaped. Where the
    // mantissas agree, the quotient is a power of two, and a sum lines the same bits up at a shift
    // of at most 60. In the other shape b differs from a by a factor of 1 + k * 2^-50, with k
    // below 1000, so FSUB cancels nearly all leading bits; k of 0 leaves a zero whose sign depends
    // on the mode.
    expect_host_results<double>(EXTENDED_PRECISION, [](Numbers &numbers, int i) {
        const double a = numbers.next();
        if (i % 4 == 1)  // Of the same mantissa.
            return std::pair(a, std::ldexp(a, int(numbers.random() % 120) - 60));
        if (i % 4 == 2)  // Cancelling, in a sum.
            return std::pair(a, a * (1 + double(numbers.random() % 1000) * 0x1p-50));
        return std::pair(a, numbers.next());
    });
}

// Singles hold sums, products, quotients and roots of singles as single precision rounds them,
// overflows and denormals too.
TEST_F(FpuRoundingLikeTheHost, InSinglePrecision)
{
    // Up to 2^100 either way the operands are normal floats, while their products and quotients
    // can leave a single's range at both ends. On even draws the second operand keeps to exponents
    // from -30 to 29, which brings more results back inside it.
    expect_host_results<float>(SINGLE_PRECISION, [](Numbers &numbers, int i) {
        return std::pair(float(numbers.next(100)), float(numbers.next(i % 2 ? 100 : 30)));
    });
}

TEST_F(FpuRounding, SingleOperationsCutTheirOperandsAndRoundToSingle)
{
    // Operands lose everything past 24 bits by truncation, whatever the mode; only the result is
    // rounded by it. For 0.1 * 0.1 the cut mantissa 0xCCCCCC squared comes to 10737416.96 units of
    // 2^-30, so RN gives 10737417 and RZ 10737416. The precision field changes neither the 24 bits
    // nor the range: 1e30 * 1e30 stays finite here, where FMUL at single precision gives an
    // infinity.
    const struct {
        uint32 control;
        Opmode opmode;
        Value dst, src, result;
    } cases[] = {
        {control(RN), FSGLDIV, 1, 3, pattern(0x3FD5555560000000)},
        {control(RZ, DOUBLE_PRECISION), FSGLDIV, 1, 3, pattern(0x3FD5555540000000)},
        {control(RP), FSGLDIV, 2, 3, pattern(0x3FE5555560000000)},
        {control(RN), FSGLMUL, 0.1, 0.1, pattern(0x3F847AE120000000)},
        {control(RZ), FSGLMUL, 0.1, 0.1, pattern(0x3F847AE100000000)},
        {control(RN, DOUBLE_PRECISION), FSGLMUL, 1 + 0x1p-30, 3, 3},
        {control(RN), FSGLMUL, 1 + 0x1p-23, 1 + 0x1p-23, 1 + 0x1p-22},
        {control(RN), FSGLDIV, 1 + 0x1p-23 + 0x1p-40, 1, 1 + 0x1p-23},
        {control(RN), FSGLMUL, 1e300, 1e300, INF},
        // Of the extended range, even at single precision.
        {control(RN, SINGLE_PRECISION), FSGLMUL, 1e30, 1e30, pattern(0x4C63E9E4C0000000)},
        {control(RN, SINGLE_PRECISION), FSGLMUL, 0x1p-100, 0x1p-100, 0x1p-200},
        {control(RN, SINGLE_PRECISION), FSGLDIV, 0x1p100, 0x1p-100, 0x1p200},
        {control(RN), FSGLMUL, QUIET_NAN, 1, QUIET_NAN},
        {control(RN), FSGLDIV, 1, 0, INF},
    };
    for (const auto &c : cases) {
        regs.fp_control = c.control;
        EXPECT_EQ(operate(c.opmode, c.dst, c.src), c.result)
            << "control " << std::hex << c.control << ", opmode " << c.opmode << ": " << c.dst
            << ", " << c.src;
    }
}

// The host reads the constant's first 40 digits in the same mode.
TEST_F(FpuRounding, ConstantsRoundByTheMode)
{
    // The last entry is past a double's range, so what it gives also depends on the mode: an
    // infinity under RN and RP, the largest double under RZ and RM. The host's parser yields the
    // same, so it needs no case of its own.
    const std::pair<uint16, const char *> constants[] = {
        {0x00, "3.141592653589793238462643383279502884197"},
        {0x0B, "0.3010299956639811952137388947244930267682"},
        {0x0C, "2.718281828459045235360287471352662497757"},
        {0x0D, "1.442695040888963407359924681001892137427"},
        {0x0E, "0.4342944819032518276511289189166050822944"},
        {0x30, "0.6931471805599453094172321214581765680755"},
        {0x31, "2.302585092994045684017991454684364207601"},
        {0x32, "1"},
        {0x37, "1e16"},
        {0x38, "1e32"},
        {0x39, "1e64"},
        {0x3A, "1e128"},
        {0x3B, "1e256"},
        {0x3C, "1e512"},
    };
    for (const Rounding mode : {RN, RZ, RM, RP}) {
        for (const auto &[offset, digits] : constants) {
            regs.fp_control = control(mode);
            execute({0xF200, uint16(0x5D80 | offset)});  // fmovecr #offset,fp3
            const Value constant = host_result(mode, 0.0, 0.0, [text = digits](double, double) {
                return std::strtod(text, nullptr);
            });
            EXPECT_EQ(fp(3), constant) << "mode " << mode << ", " << digits;
        }
    }
    // At single precision the constants are rounded to 24 bits and held to a single's range. A
    // single kept in a double has its low 29 bits clear, as the pattern for the first constant
    // shows.
    regs.fp_control = control(RN, SINGLE_PRECISION);
    execute({0xF200, 0x5D80});  // fmovecr #0,fp3
    EXPECT_EQ(fp(3), pattern(0x400921FB60000000));
    execute({0xF200, 0x5DB8});  // fmovecr #$38,fp3: 10^32, within a single's range
    EXPECT_EQ(fp(3), Value(double(1e32F)));
    for (const uint16 offset : {0x39, 0x3A, 0x3B, 0x3C}) {  // 10^64 and beyond
        execute({0xF200, uint16(0x5D80 | offset)});
        EXPECT_EQ(fp(3), INF) << std::hex << offset;
    }
    // Rounding towards zero may not reach infinity, so the overflow stops at the largest single.
    regs.fp_control = control(RZ, SINGLE_PRECISION);
    execute({0xF200, 0x5DBA});  // fmovecr #$3a,fp3: 10^128
    EXPECT_EQ(fp(3), FLT_MAX);
}

}  // namespace
