// Floating-point C for the 68881, compiled both for the 68k and for the host: the FPU's share of
// the benchmark. Every result is an integer drawn from the doubles, so the two sides agree exactly.
#include "random_number.h"
#include "workloads.h"

#ifdef __HAVE_68881__
static double square_root(double x)
{
    __asm__("fsqrt.x %0,%0" : "+f"(x));
    return x;
}
#else
#define square_root __builtin_sqrt
#endif

// From -1 to 1.
static double random_fraction(void)
{
    return (int32_t)random_number() / 2147483659.0;
}

// Escape times of points of the plane, and a few square roots and quotients of what they reach.
uint32_t run_floating(uint32_t seed, uint32_t size)
{
    random_state = seed;
    uint32_t digest = 0;
    for (uint32_t i = 0; i < 40 * size; i++) {
        const double real = random_fraction() - 0.5, imaginary = random_fraction();
        double x = 0, y = 0;
        int steps = 0;
        for (; steps < 60 && x * x + y * y <= 4; steps++) {
            const double next = x * x - y * y + real;
            y = 2 * x * y + imaginary;
            x = next;
        }
        const double length = square_root(x * x + y * y);
        digest = (digest << 5 | digest >> 27) ^ (uint32_t)steps ^
                 (uint32_t)(int32_t)(length / (1 + steps) * 1e6);
    }
    return digest;
}
