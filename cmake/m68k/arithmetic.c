// What the compiler calls for the arithmetic that a 68000 lacks. Each routine uses only narrower
// operations than its own, or it would be compiled into a call of itself.
#include <stdint.h>

static uint32_t multiply_words(uint16_t a, uint16_t b)
{
    uint32_t product = a;
    __asm__("mulu.w %1,%0" : "+d"(product) : "d"(b) : "cc");
    return product;
}

// The remainder in the upper word and the quotient, which must fit, in the lower.
static uint32_t divide_by_word(uint32_t dividend, uint16_t divisor)
{
    __asm__("divu.w %1,%0" : "+d"(dividend) : "d"(divisor) : "cc");
    return dividend;
}

uint32_t __mulsi3(uint32_t a, uint32_t b)
{
    return multiply_words(a, b) + ((multiply_words(a >> 16, b) + multiply_words(a, b >> 16)) << 16);
}

uint32_t __udivsi3(uint32_t a, uint32_t b)
{
    if (b <= UINT16_MAX) {
        const uint32_t upper = divide_by_word(a >> 16, b);
        const uint32_t lower = divide_by_word((upper & 0xFFFF0000) | (a & 0xFFFF), b);
        return upper << 16 | (lower & 0xFFFF);
    }
    uint32_t quotient = 0;
    for (int bit = 15; bit >= 0; bit--) {
        quotient <<= 1;
        if (a >> bit >= b) {
            a -= b << bit;
            quotient++;
        }
    }
    return quotient;
}

uint32_t __umodsi3(uint32_t a, uint32_t b)
{
    return a - __udivsi3(a, b) * b;
}

static uint32_t magnitude32(int32_t value)
{
    return value < 0 ? -(uint32_t)value : (uint32_t)value;
}

int32_t __divsi3(int32_t a, int32_t b)
{
    const uint32_t quotient = __udivsi3(magnitude32(a), magnitude32(b));
    return (a ^ b) < 0 ? -quotient : quotient;
}

int32_t __modsi3(int32_t a, int32_t b)
{
    return a - __divsi3(a, b) * b;
}

uint64_t __ashldi3(uint64_t value, int count)
{
    while (count--)
        value <<= 1;
    return value;
}

uint64_t __lshrdi3(uint64_t value, int count)
{
    while (count--)
        value >>= 1;
    return value;
}

int64_t __ashrdi3(int64_t value, int count)
{
    while (count--)
        value >>= 1;
    return value;
}

uint64_t __muldi3(uint64_t a, uint64_t b)
{
    uint64_t product = 0;
    for (; b; a <<= 1, b >>= 1) {
        if (b & 1)
            product += a;
    }
    return product;
}

uint64_t __udivdi3(uint64_t a, uint64_t b)
{
    // The quotient's bits enter a from below as the dividend's leave it above.
    uint64_t remainder = 0;
    for (int bit = 0; bit < 64; bit++) {
        remainder = remainder << 1 | ((int64_t)a < 0);
        a <<= 1;
        if (remainder >= b) {
            remainder -= b;
            a++;
        }
    }
    return a;
}

uint64_t __umoddi3(uint64_t a, uint64_t b)
{
    return a - __udivdi3(a, b) * b;
}

static uint64_t magnitude64(int64_t value)
{
    return value < 0 ? -(uint64_t)value : (uint64_t)value;
}

int64_t __divdi3(int64_t a, int64_t b)
{
    const uint64_t quotient = __udivdi3(magnitude64(a), magnitude64(b));
    return (a ^ b) < 0 ? -quotient : quotient;
}

int64_t __moddi3(int64_t a, int64_t b)
{
    return a - __divdi3(a, b) * b;
}
