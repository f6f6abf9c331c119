// Floating-point C whose results must match the host's to the last bit. The FPU computes in double
// precision, and the host in each type's own, so every float here is exact.
#include "programs.h"

#include "digest.h"

#ifdef __HAVE_68881__
#define FUNCTION(name, instruction)                                                                \
    static double name(double x)                                                                   \
    {                                                                                              \
        __asm__(instruction ".x %0,%0" : "+f"(x) : : "cc");                                        \
        return x;                                                                                  \
    }
FUNCTION(sqrt, "fsqrt")
FUNCTION(sin, "fsin")
FUNCTION(cos, "fcos")
FUNCTION(atan, "fatan")
FUNCTION(exp, "fetox")
FUNCTION(log, "flogn")
FUNCTION(trunc, "fintrz")
#else
#include <math.h>
#endif

enum { ROUNDS = 100 };

// The bits of a NaN are the host's affair. A zero keeps its sign, on its way through memory too.
CALLED void note_double(double value)
{
    uint64_t bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    // Only a NaN differs from itself, so every NaN is noted as 1. Minus zero goes in as
    // 0x8000000000000000 and so differs from zero.
    note64(value != value ? 1 : bits);
}

// From -1 to 1.
CALLED double random_fraction(void)
{
    // The divisor is 2^31 + 11, a little above the largest magnitude of an int32_t, so the result
    // stays strictly between -1 and 1. conversions() needs that to keep its casts in range.
    return (int32_t)random32() / 2147483659.0;
}

// Gauss-Jordan elimination, without row exchanges. The diagonal starts between 9 and 11, and the
// seven other coefficients of a row add up to less than 7, so no pivot comes near zero.
static void linear_system(void)
{
    enum { N = 8 };
    double rows[N][N + 1];
    for (int i = 0; i < N; i++) {
        for (int j = 0; j <= N; j++)
            rows[i][j] = random_fraction() + (i == j ? 10.0 : 0.0);
    }
    for (int pivot = 0; pivot < N; pivot++) {
        for (int i = 0; i < N; i++) {
            const double factor = rows[i][pivot] / rows[pivot][pivot];
            for (int j = pivot; i != pivot && j <= N; j++)
                rows[i][j] -= factor * rows[pivot][j];
        }
    }
    for (int i = 0; i < N; i++)
        note_double(rows[i][N] / rows[i][i]);
}

static void escape_times(void)
{
    for (int i = 0; i < ROUNDS; i++) {
        const double real = random_fraction() - 0.5, imaginary = random_fraction();
        double x = 0, y = 0;
        int steps = 0;
        for (; steps < 50 && x * x + y * y <= 4; steps++) {
            const double next = x * x - y * y + real;
            y = 2 * x * y + imaginary;
            x = next;
        }
        note(steps);
        note_double(x);
    }
}

static void conversions(void)
{
    static volatile int8_t byte;
    static volatile int16_t word;
    static volatile float single;
    static volatile long double extended;
    for (int i = 0; i < ROUNDS; i++) {
        const uint32_t bits = random32();
        const double fraction = random_fraction();
        byte = (int8_t)(fraction * 127);
        word = (int16_t)(fraction * 32767);
        // Exact in single precision: the sum is a multiple of 1/64 below 1024, so it needs 16 bits
        // of the 24 that a float has.
        single = (float)word / 64 + (float)byte * 3;
        note_double(byte + fraction * word - single);
        note_double(bits);
        note_double((double)((int64_t)(int32_t)bits * 1000));
        note((int32_t)(fraction * 2e9));
        note((uint32_t)((fraction + 1) * 2e9));
        note64((int64_t)(fraction * 1e15));
        // Up to 1.8e19, beyond the signed range and below 2^64. The cast rounds to double first,
        // so a wider long double holds the same value on both sides.
        extended = (double)((fraction + 1) * 9e18);
        note64((uint64_t)extended);
    }
}

CALLED void note_order(double a, double b)
{
    // One bit per relation: a < b gives 11, equality 22, a > b 56, and a NaN on either side 8,
    // since it is unequal to everything.
    note((a < b) | (a <= b) << 1 | (a == b) << 2 | (a != b) << 3 | (a >= b) << 4 | (a > b) << 5);
    note(__builtin_isunordered(a, b) | __builtin_islessgreater(a, b) << 1 | !(a < b) << 2);
    note_double(a < b ? -a : __builtin_fabs(b));
    if (!(a >= b))
        note_double(a - b);
    if (a > 0)
        note_double(a * b);
}

static void ordering(void)
{
    const double values[] = {0,
                             1,
                             -1,
                             random_fraction(),
                             1e308,
                             -1e308,
                             3e-310,
                             __builtin_inf(),
                             -__builtin_inf(),
                             __builtin_nan("")};
    for (int i = 0; i < COUNT(values); i++) {
        for (int j = 0; j < COUNT(values); j++)
            note_order(values[i], values[j]);
    }
}

CALLED double bell(double x)
{
    return 1 / (1 + 100 * x * x);
}

// Adaptive Simpson's rule keeps FPU registers alive across calls, which makes FMOVEM save them.
CALLED double integral(double from, double to, double estimate, int depth)
{
    const double middle = (from + to) / 2;
    const double left =
        (bell(from) + 4 * bell((from + middle) / 2) + bell(middle)) * (to - from) / 12;
    const double right = (bell(middle) + 4 * bell((middle + to) / 2) + bell(to)) * (to - from) / 12;
    // The depth bounds the recursion where the two halves don't come close enough to the estimate
    // for the whole: from 10, there are no more than 2047 calls.
    if (depth == 0 || __builtin_fabs(left + right - estimate) < 1e-9)
        return left + right;
    return integral(from, middle, left, depth - 1) + integral(middle, to, right, depth - 1);
}

static void integration(void)
{
    // The estimate of 0 is a mere start. The true integral is above 0.004, so the first call
    // splits the range.
    note_double(integral(-2, random_fraction(), 0, 10));
}

static void functions(void)
{
    for (int i = 0; i < ROUNDS; i++) {
        const double x = random_fraction() * 10;
        note_double(sin(x) - 2 * cos(x));
        note_double(atan(x) * exp(x));
        // A negative x makes both terms NaN, and that is noted as 1.
        note_double(log(x) + sqrt(x));
        note_double(trunc(x));
    }
}

uint32_t run_floating_part(uint32_t part, uint32_t seed)
{
    // In the order of FloatingPart, whose values index it. No check is made, so part must be below
    // FLOATING_PARTS.
    static void (*const parts[FLOATING_PARTS])(void) = {linear_system, escape_times, conversions,
                                                        ordering,      integration,  functions};
    begin(seed);
    parts[part]();
    return digest;
}
