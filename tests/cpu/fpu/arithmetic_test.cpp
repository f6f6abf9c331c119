/*
 * Checks what FPU operations leave in the destination register and in the status register.
 * Table-driven tests hand operands to operate, which runs one opmode and returns the destination's
 * new value; tests of moves and constants execute encoded instructions instead. The control and
 * status registers are shared state, so a test that depends on the rounding mode or on old status
 * bits sets them before the operation. NaNs are expected as bit patterns, because as numbers they
 * would not even equal themselves.
 */
#include "fpu_fixture.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

// Two ranges hold the assigned opmodes, up to FSUB and from FSINCOS to FTST, and the set lists the
// holes inside them. For example, 0x39 lies in the second range, between FCMP and FTST, and is
// refused.
bool is_assigned(uint16 opmode)
{
    const std::set<int> gaps = {0x05, 0x07, 0x0B, 0x13, 0x17, 0x1B, 0x39};
    return !gaps.contains(opmode) && (opmode <= FSUB || (opmode >= FSINCOS && opmode <= FTST));
}

using FpuArithmetic = Fpu;

TEST_F(FpuArithmetic, ResultsAndConditionCodes)
{
    // The destination 9 marks operations that take one operand: it must not show in the result,
    // except for FTST, which leaves it in place. The 1e-20 rows would give 0 if 1 were added to or
    // taken from the operand at double precision. FSCALE cuts its scale to an integer, so 3.9
    // multiplies 1 by 2^3 = 8. FCMP keeps its destination and reports equal infinities with Z but
    // without I.
    const struct {
        Opmode opmode;
        Value dst, src, result;
        uint32 codes;
    } cases[] = {
        {FMOVE, 9, -0.0, -0.0, CC_N | CC_Z},
        {FINTRZ, 9, -2.7, -2, CC_N},
        {FINTRZ, 9, 1e300, 1e300, 0},
        {FABS, 9, -INF, INF, CC_I},
        {FABS, 9, -0.0, 0.0, CC_Z},
        {FABS, 9, NEGATIVE_NAN, pattern(0x7FFC000000000000), CC_NAN},
        {FNEG, 9, 0.0, -0.0, CC_N | CC_Z},
        {FNEG, 9, QUIET_NAN, pattern(0xFFF8000000000000), CC_N | CC_NAN},
        {FSQRT, QUIET_NAN, 6.25, 2.5, 0},
        {FLOGN, 9, 0, -INF, CC_N | CC_I},
        {FLOGNP1, 9, 1e-20, 1e-20, 0},
        {FETOXM1, 9, 1e-20, 1e-20, 0},
        {FATANH, 9, -1e-20, -1e-20, CC_N},

        {FADD, 1, -1, 0.0, CC_Z},
        {FSUB, 1, 3, -2, CC_N},
        {FDIV, -1, 0, -INF, CC_N | CC_I},
        {FMUL, -INF, 3, -INF, CC_N | CC_I},
        {FMUL, 0, -3, -0.0, CC_N | CC_Z},

        // The same NaN on every host.
        {FSQRT, 9, -1, DEFAULT_NAN, CC_NAN},
        {FASIN, 9, 2, DEFAULT_NAN, CC_NAN},
        {FSUB, INF, INF, DEFAULT_NAN, CC_NAN},
        {FDIV, 0, 0, DEFAULT_NAN, CC_NAN},
        {FMUL, 0, -INF, DEFAULT_NAN, CC_NAN},
        {FSQRT, 9, QUIET_NAN, QUIET_NAN, CC_NAN},

        {FGETEXP, 9, 8, 3, 0},
        {FGETEXP, 9, 0x1p-1074, -1074, CC_N},
        {FGETEXP, 9, -0.0, -0.0, CC_N | CC_Z},
        {FGETEXP, 9, INF, DEFAULT_NAN, CC_NAN},
        {FGETEXP, 9, QUIET_NAN, QUIET_NAN, CC_NAN},
        {FGETMAN, 9, -12, -1.5, CC_N},
        {FGETMAN, 9, 0x3p-1074, 1.5, 0},
        {FGETMAN, 9, -0.0, -0.0, CC_N | CC_Z},
        {FGETMAN, 9, -INF, DEFAULT_NAN, CC_NAN},
        {FSCALE, 1, 3.9, 8, 0},
        {FSCALE, -1, 2000, -INF, CC_N | CC_I},
        {FSCALE, 2, 1e300, INF, CC_I},
        {FSCALE, 3, -1074, 0x3p-1074, 0},
        {FSCALE, -0.0, 5, -0.0, CC_N | CC_Z},
        {FSCALE, QUIET_NAN, -5, QUIET_NAN, CC_NAN},
        {FSCALE, 1, QUIET_NAN, QUIET_NAN, CC_NAN},

        {FTST, 9, -INF, 9, CC_N | CC_I},
        {FCMP, 2, 1, 2, 0},
        {FCMP, -2, -2, -2, CC_Z},
        {FCMP, 1, INF, 1, CC_N},
        {FCMP, 1, -INF, 1, 0},
        {FCMP, INF, INF, INF, CC_Z},
        {FCMP, -INF, -INF, -INF, CC_N | CC_Z},
        {FCMP, -0.0, 0.0, -0.0, CC_N | CC_Z},  // Equal zeros keep the destination's sign.
        {FCMP, -0.0, -0.0, -0.0, CC_N | CC_Z},
        {FCMP, 0.0, -0.0, 0.0, CC_Z},
        {FCMP, -0.0, 1, -0.0, CC_N},
        {FCMP, 1, NEGATIVE_NAN, 1, CC_NAN},
        {FCMP, QUIET_NAN, INF, QUIET_NAN, CC_NAN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "opmode " << c.opmode << ": " << c.dst << ", " << c.src);
        // The top byte starts with its bits set, so a code that an operation fails to clear shows
        // up. The lower 24 bits must survive: 1 - 3 has to leave 0x08ABCDEF.
        regs.fp_status = 0xFFABCDEF;
        EXPECT_EQ(operate(c.opmode, c.dst, c.src), c.result);
        EXPECT_EQ(regs.fp_status, c.codes << 24 | 0xABCDEF);
    }
}

// A NaN among the operands is the result, with its quiet bit set, so that the codes that programs
// keep in a NaN's fraction survive the arithmetic. Of two, the destination's is kept.
TEST_F(FpuArithmetic, NanOperandsPassOnMadeQuiet)
{
    // SIGNALLING needs the 1 in its fraction, since with a fraction of zero the pattern would be
    // an infinity. CODED has its quiet bit set already, so it must come through bit for bit.
    const Value SIGNALLING = pattern(0x7FF0000000000001);
    const Value CODED = pattern(0x7FF8000000000123);
    const struct {
        Opmode opmode;
        Value dst, src, result;
        uint32 codes;
    } cases[] = {
        {FMUL, 3, CODED, CODED, CC_NAN},
        {FMUL, CODED, 3, CODED, CC_NAN},
        {FMUL, 2, NEGATIVE_NAN, pattern(0xFFFC000000000000), CC_N | CC_NAN},
        {FDIV, 1, CODED, CODED, CC_NAN},
        {FADD, 1, SIGNALLING, pattern(0x7FF8000000000001), CC_NAN},
        {FADD, QUIET_NAN, NEGATIVE_NAN, QUIET_NAN, CC_NAN},
        {FMUL, SIGNALLING, NEGATIVE_NAN, pattern(0x7FF8000000000001), CC_NAN},
        {FSGLMUL, CODED, 1, CODED, CC_NAN},
        {FMOVE, 9, SIGNALLING, pattern(0x7FF8000000000001), CC_NAN},
        {FMOVE, 9, NEGATIVE_NAN, pattern(0xFFFC000000000000), CC_N | CC_NAN},
        {FSQRT, 9, SIGNALLING, pattern(0x7FF8000000000001), CC_NAN},
        {FGETMAN, 9, NEGATIVE_NAN, pattern(0xFFFC000000000000), CC_N | CC_NAN},
        {FINTRZ, 9, CODED, CODED, CC_NAN},
    };
    // Rounding must not touch a NaN, because a step to the neighbouring bit pattern would change
    // its code. For that reason the table runs in two modes.
    for (const uint32 fpcr : {0x00, 0x10}) {  // To nearest, and toward zero.
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "opmode " << c.opmode << ": " << c.dst << ", "
                                            << c.src << ", FPCR " << fpcr);
            regs.fp_control = fpcr;
            regs.fp_status = 0;
            EXPECT_EQ(operate(c.opmode, c.dst, c.src), c.result);
            EXPECT_EQ(regs.fp_status, c.codes << 24);
        }
    }

    // fmul.x (a0),fp2 of a negative NaN, which is quiet.
    write_longs(DATA, {0xFFFF0000, 0xC0000000, 0});
    // The second long of an extended NaN holds the integer bit and, below it, the quiet bit, so
    // C0000000 becomes the fraction 8000000000000 of a double. The 2 in the destination must be
    // replaced by that NaN.
    set_fp(2, 2);
    execute({0xF210, 0x4923});
    EXPECT_EQ(fp(2), pattern(0xFFF8000000000000));
    EXPECT_EQ(regs.fp_status, (CC_N | CC_NAN) << 24);
}

// FMOVEM moves a NaN as it is; FMOVE makes it quiet, on its way in and on its way out.
TEST_F(FpuArithmetic, SignallingNansAreLoadedAndStoredQuiet)
{
    // The quiet bit is the top bit of the fraction: 7FF00000 comes back as 7FF80000, and the 1 in
    // the low long stays.
    write_longs(DATA, {0x7FF00000, 1});
    execute({0xF210, load_fp1(DOUBLE)});
    execute({0xF210, store_fp1(DOUBLE)});
    EXPECT_EQ(read_longs(DATA, 2), (Longs{0x7FF80000, 1}));

    // An extended fraction has 11 bits more than a double's at its low end, so 0x800, bit 11, is
    // the lowest one kept and becomes the 1 in fp5.
    write_longs(DATA, {0x7FFF0000, 0x80000000, 0x00000800});
    execute({0xF210, 0xD004});  // fmovem.x (a0),fp5
    EXPECT_EQ(fp(5), pattern(0x7FF0000000000001));
    // The register still holds the signalling pattern, so here the store alone has to set the
    // quiet bit. The word 0x7480 already names fp1; or-ing in 5 << 7 gives fp5 because 5 contains
    // the bit of 1.
    execute({0xF210, 0x7480 | 5 << 7});  // fmove.d fp5,(a0)
    EXPECT_EQ(read_longs(DATA, 2), (Longs{0x7FF80000, 1}));
}

// An infinite scale is an operand error, whatever it scales.
TEST_F(FpuArithmetic, FscaleOfInfinities)
{
    // An infinite destination survives a finite scale of either sign. A NaN as the scale is passed
    // on before the rule for infinite scales applies.
    const struct {
        Value dst, src, result;
        uint32 codes;
    } cases[] = {
        {INF, 1, INF, CC_I},
        {-INF, -3, -INF, CC_N | CC_I},
        {INF, 1e300, INF, CC_I},
        {1, INF, DEFAULT_NAN, CC_NAN},
        {1, -INF, DEFAULT_NAN, CC_NAN},
        {-0.1, -INF, DEFAULT_NAN, CC_NAN},
        {0.0, INF, DEFAULT_NAN, CC_NAN},
        {-INF, INF, DEFAULT_NAN, CC_NAN},
        {INF, QUIET_NAN, QUIET_NAN, CC_NAN},
    };
    for (const auto &c : cases) {
        regs.fp_status = 0;
        EXPECT_EQ(operate(FSCALE, c.dst, c.src), c.result) << c.dst << " by " << c.src;
        EXPECT_EQ(regs.fp_status, c.codes << 24);
    }
}

// Every power of two that a double holds, and the powers of ten that it holds exactly. The host
// reads the powers of ten from their digits, as exactly as it rounds a quotient.
TEST_F(FpuArithmetic, LogarithmsAndPowersAreExactWhereTheAnswerIs)
{
    // The range runs from the smallest subnormal to the largest power of two, and each step must
    // match exactly. A logarithm formed as a quotient of two rounded ones could miss the integer
    // by a bit.
    for (int n = -1074; n <= 1023; n++) {
        EXPECT_EQ(operate(FLOG2, 9, std::ldexp(1, n)), n);
        EXPECT_EQ(operate(FTWOTOX, 9, n), std::ldexp(1, n));
    }
    // Past both ends of that range: 2^1024 overflows to infinity, and 2^-1075 lies halfway between
    // 0 and the smallest subnormal and goes to 0, the even one.
    EXPECT_EQ(operate(FTWOTOX, 9, 1024), INF);
    EXPECT_EQ(operate(FTWOTOX, 9, -1075), 0.0);
    // 10^22 is the last exact power of ten, because 5^22 still fits in the 53 bits of a double and
    // 5^23 does not. The negative powers are not exact; for them the nearest double is expected.
    for (int n = 0; n <= 22; n++) {
        const double power = std::stod("1e" + std::to_string(n));
        EXPECT_EQ(operate(FLOG10, 9, power), n);
        EXPECT_EQ(operate(FTENTOX, 9, n), power);
        EXPECT_EQ(operate(FTENTOX, 9, -n), std::stod("1e-" + std::to_string(n)));
    }
    EXPECT_EQ(operate(FLOG2, 9, 0), -INF);
    EXPECT_EQ(operate(FLOG2, 9, -4), DEFAULT_NAN);
    EXPECT_EQ(operate(FLOG10, 9, -100), DEFAULT_NAN);
}

TEST_F(FpuArithmetic, TranscendentalFunctionsOfAHalf)
{
    const std::pair<uint16, double> cases[] = {
        {0x02, 0.521095305494},   // FSINH
        {0x06, 0.405465108108},   // FLOGNP1
        {0x08, 0.648721270700},   // FETOXM1
        {0x09, 0.462117157260},   // FTANH
        {0x0A, 0.463647609001},   // FATAN
        {0x0C, 0.523598775598},   // FASIN
        {0x0D, 0.549306144334},   // FATANH
        {0x0E, 0.479425538604},   // FSIN
        {0x0F, 0.546302489844},   // FTAN
        {0x10, 1.648721270700},   // FETOX
        {0x11, 1.414213562373},   // FTWOTOX
        {0x12, 3.162277660168},   // FTENTOX
        {0x14, -0.693147180560},  // FLOGN
        {0x15, -0.301029995664},  // FLOG10
        {0x16, -1},               // FLOG2
        {0x19, 1.127625965206},   // FCOSH
        {0x1C, 1.047197551197},   // FACOS
        {0x1D, 0.877582561890},   // FCOS
    };
    // The expected values have twelve decimals, so they may be off by 5e-13 themselves. The
    // tolerance of 1e-12 covers that and the last bits in which host libraries differ.
    for (const auto &[opmode, result] : cases)
        EXPECT_NEAR(operate(opmode, 9, 0.5).number(), result, 1e-12) << opmode;
}

TEST_F(FpuArithmetic, SineAndCosineTogether)
{
    // The low three bits of the opmode name the register for the cosine, here fp7, while the sine
    // goes to the destination. The codes describe the sine: N is set although the cosine is
    // positive.
    EXPECT_NEAR(operate(FSINCOS + 7, 9, -0.5).number(), -0.479425538604, 1e-12);
    EXPECT_NEAR(fp(7).number(), 0.877582561890, 1e-12);
    EXPECT_EQ(regs.fp_status >> 24, CC_N);
    EXPECT_EQ(operate(FSINCOS + 2, 9, 0), 0.0);  // In one register, the sine remains.

    regs.fp_control = 0x40;  // Single precision.
    // The precision in the control register applies to both results, so the cosine must be rounded
    // to single as well.
    EXPECT_EQ(operate(FSINCOS + 7, 9, 0.5), double(float(std::sin(0.5))));
    EXPECT_EQ(fp(7), double(float(std::cos(0.5))));
}

TEST_F(FpuArithmetic, FintFollowsTheRoundingMode)
{
    // To nearest, halfway cases go to the even integer. A zero keeps the sign of the source.
    constexpr double ODD = 0x1p52 + 1;
    // The columns are indexed by the mode's own number, so their order must follow Rounding. Two
    // rows catch rounding done by adding 0.5 and taking the floor: 0.49999999999999994 + 0.5
    // rounds up to 1, and ODD + 0.5 rounds to the next even integer, although ODD is an integer
    // already.
    const struct {
        double source;
        Value results[4];  // RN, RZ, RM, RP
    } cases[] = {
        {2.5, {2, 2, 2, 3}},
        {3.5, {4, 3, 3, 4}},
        {0.5, {0.0, 0.0, 0.0, 1}},
        {-0.5, {-0.0, -0.0, -1, -0.0}},
        {-1.5, {-2, -1, -2, -1}},
        {-2.5, {-2, -2, -3, -2}},
        {2.2, {2, 2, 2, 3}},
        {-2.7, {-3, -2, -3, -2}},
        {-0.3, {-0.0, -0.0, -1, -0.0}},
        {0.49999999999999994, {0.0, 0.0, 0.0, 1}},
        {0x1p51 + 0.5, {0x1p51, 0x1p51, 0x1p51, 0x1p51 + 1}},
        {ODD, {ODD, ODD, ODD, ODD}},
    };
    for (const Rounding mode : {RN, RZ, RM, RP}) {
        // The mode takes bits 4 and 5 and the other low 16 bits are set, so FINT has to pick out
        // its field: RP gives 0xFFFF and RN 0xFFCF.
        regs.fp_control = 0xFFCF | mode << 4;
        for (const auto &c : cases)
            EXPECT_EQ(operate(FINT, 9, c.source), c.results[mode])
                << "mode " << mode << ", " << c.source;
    }
}

TEST_F(FpuArithmetic, FintRoundsAsTheHostDoes)
{
    for (const Rounding mode : {RN, RZ, RM, RP}) {
        regs.fp_control = mode << 4;
        // Steps of a quarter from -10.25 to 10.25 are exact in a double and include the halfway
        // cases between odd and even integers on both sides of zero.
        for (int quarters = -41; quarters <= 41; quarters++) {
            const double source = quarters / 4.0;
            EXPECT_EQ(operate(FINT, 9, source), host_rounded(source, mode))
                << "mode " << mode << ", " << source;
        }
    }
}

TEST_F(FpuArithmetic, RemaindersLeaveTheQuotientByte)
{
    // The second byte of the status holds the sign of the quotient in its top bit and the low
    // seven bits of its size below. -7 by 2 gives the quotient -3, so 0x83; -261 by -2 gives 130,
    // of which 2 remains. FREM rounds the quotient to nearest, so 7 by 2 counts 4 and leaves -1.
    const struct {
        Opmode opmode;
        Value dst, src, result;
        uint32 status;
    } cases[] = {
        {FMOD, 7, 2, 1, 0x0003FFFF},
        {FMOD, -7, 2, -1, 0x0883FFFF},
        {FMOD, -261, -2, -1, 0x0802FFFF},
        {FREM, 7, 2, -1, 0x0804FFFF},
        {FREM, 5, 2, 1, 0x0002FFFF},  // Halfway, to the even quotient.

        // Exact, however far apart the operands are. The answers come from exact fractions.
        {FMOD, 0x1p40, 1, 0.0, 0x0400FFFF},
        {FMOD, 1e17, 3, 1, 0x0055FFFF},
        {FMOD, 1, 0x1p-1074, 0.0, 0x0400FFFF},
        {FMOD, -7, INF, -7, 0x0880FFFF},
        {FREM, -3.7, 1e-20, 0x1.ad4d43b0f28d8p-70, 0x00A9FFFF},

        // No quotient.
        {FMOD, 1, 0, DEFAULT_NAN, 0x0100FFFF},
        {FREM, -INF, 1, DEFAULT_NAN, 0x0180FFFF},
        {FREM, 1, QUIET_NAN, QUIET_NAN, 0x0100FFFF},
    };
    for (const auto &c : cases) {
        // With each bit set beforehand, the expected FFFF shows that the low half is kept while
        // the codes and the quotient byte are replaced.
        regs.fp_status = 0xFFFFFFFF;
        EXPECT_EQ(operate(c.opmode, c.dst, c.src), c.result);
        EXPECT_EQ(regs.fp_status, c.status) << c.dst << ", " << c.src;
    }
}

TEST_F(FpuArithmetic, UnassignedOpmodesAreRefused)
{
    // The opmode fills the low seven bits of the extension word. With the other bits 0, fp0 is
    // both source and destination.
    for (uint16 opmode = 0; opmode < 0x80; opmode++) {
        if (!is_assigned(opmode))
            expect_exception({0xF200, opmode}, VECTOR_LINE_F);
        else
            execute({0xF200, opmode});
    }
}

// Under the sanitizers, this also shows that no value upsets a conversion to an integer.
TEST_F(FpuArithmetic, NoOperationLetsAHostNanThrough)
{
    // Sets the quiet bit, as the operations do when they pass on a NaN operand.
    const auto quiet = [](Value value) { return pattern(value.bits | QUIET_BIT); };
    const Value values[] = {0.0, -1, 2.5, 0x1p-1074, -1e308, INF, -INF, QUIET_NAN, NEGATIVE_NAN};
    for (uint16 opmode = 0; opmode <= FSINCOS; opmode++) {
        if (!is_assigned(opmode) || opmode == FNEG || opmode == FABS)
            continue;  // These change the sign of a NaN, and nothing else.
        for (const Value dst : values) {
            for (const Value src : values) {
                const Value result = operate(opmode, dst, src);
                // A NaN must be either the default one or an operand made quiet. Hosts differ in
                // the NaN that an invalid operation gives, x86 for one setting its sign, so a
                // result taken straight from the host would vary between machines.
                EXPECT_TRUE(!std::isnan(result.number()) || result == DEFAULT_NAN ||
                            result == quiet(src) || result == quiet(dst))
                    << "opmode " << opmode << ": " << dst << ", " << src << " gave " << result;
            }
        }
    }
}

TEST_F(FpuArithmetic, ConstantRom)
{
    std::map<int, double> constants = {{0x00, M_PI},    {0x0B, std::log10(2)}, {0x0C, M_E},
                                       {0x0D, M_LOG2E}, {0x0E, M_LOG10E},      {0x0F, 0.0},
                                       {0x30, M_LN2},   {0x31, M_LN10},        {0x32, 1}};
    // Offset 0x33 + i holds 10^(2^i): i = 0 gives 10, and i = 8 gives 1e256 at 0x3B.
    for (int i = 0; i <= 8; i++)
        constants[0x33 + i] = std::stod("1e" + std::to_string(1 << i));
    for (int i = 9; i <= 12; i++)
        constants[0x33 + i] = INF;  // 10^512 to 10^4096, beyond a double.

    for (int offset = 0; offset < 0x80; offset++) {
        const Words fmovecr_fp3 = {0xF200, uint16(0x5D80 | offset)};
        // The -1 and the N code are there to be overwritten. At a refused offset both must still
        // be in place.
        set_fp(3, -1);
        regs.fp_status = CC_N << 24;
        // The test for presence has to come before the lookup, since operator[] on a map would
        // insert a 0 for an offset that is missing.
        if (constants.contains(offset)) {
            const double constant = constants[offset];
            execute(fmovecr_fp3);
            EXPECT_EQ(fp(3), constant) << offset;
            const uint32 codes = constant == 0 ? CC_Z << 24 : std::isinf(constant) ? CC_I << 24 : 0;
            EXPECT_EQ(regs.fp_status, codes) << offset;
        } else {
            expect_exception(fmovecr_fp3, VECTOR_LINE_F);
            EXPECT_EQ(fp(3), -1);
            EXPECT_EQ(regs.fp_status, CC_N << 24);
        }
    }
}

}  // namespace
