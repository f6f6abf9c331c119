// Ordinary C, chosen to draw as much of the integer instruction set from the compiler as it will
// give. Nothing here depends on byte order, on the size of a pointer or on evaluation order.
#include "programs.h"

#include "digest.h"

#include <stdarg.h>

enum { ROUNDS = 300 };

// Carries and overflows happen at the edges, which evenly spread numbers would seldom reach.
CALLED uint32_t awkward32(void)
{
    static const uint32_t edges[] = {0, 0x80, 0x100, 0x8000, 0x10000, 0x80000000, 0xFFFF8000, 2};
    const uint32_t choice = random32();
    switch (choice & 3) {
    // Bits 2 to 4 choose the edge, and bit 5 takes one from it: a choice of 0x2C gives 0x8000 - 1
    // = 0x7FFF. The next two cases give numbers of random length and their complements, small
    // negative numbers among them.
    case 0: return edges[choice >> 2 & 7] - (choice >> 5 & 1);
    case 1: return random32() >> (choice >> 2 & 31);
    case 2: return ~(random32() >> (choice >> 2 & 31));
    default: return random32();
    }
}

static uint64_t awkward64(void)
{
    // Drawn in a statement of its own, since the operands of | may be evaluated in either order.
    const uint64_t high = awkward32();
    return high << 32 | awkward32();
}

// The last element is the pivot, and those not above it are swapped to the front. It passes its
// own test, so it ends at split - 1, in its final place, and neither call includes it. That makes
// the recursion end even when all are equal. From 3, 1, 2 the loop makes 1, 2, 3 with split at the
// 3.
CALLED void quicksort(int32_t *first, int32_t *last)
{
    if (last - first < 2)
        return;
    int32_t *split = first;
    for (int32_t *p = first; p < last; p++) {
        const int32_t value = *p;
        if (value <= last[-1]) {
            *p = *split;
            *split++ = value;
        }
    }
    quicksort(first, split - 1);
    quicksort(split, last);
}

CALLED void insertion_sort(int16_t *values, int count, int (*before)(int16_t, int16_t))
{
    for (int i = 1; i < count; i++) {
        const int16_t value = values[i];
        int place = i;
        // The test of place comes first, or values[-1] would be read. Equal values aren't
        // exchanged, as both orders are strict.
        for (; place > 0 && before(value, values[place - 1]); place--)
            values[place] = values[place - 1];
        values[place] = value;
    }
}

static int signed_before(int16_t a, int16_t b)
{
    return a < b;
}

static int unsigned_after(int16_t a, int16_t b)
{
    return (uint16_t)a > (uint16_t)b;
}

static void sorting(void)
{
    static int32_t longs[200];
    int16_t words[COUNT(longs)];
    for (int i = 0; i < COUNT(longs); i++) {
        longs[i] = (int32_t)awkward32();
        words[i] = (int16_t)longs[i];
    }
    quicksort(longs, longs + COUNT(longs));
    insertion_sort(words, COUNT(words), random32() & 1 ? signed_before : unsigned_after);
    for (int i = 0; i < COUNT(longs); i++) {
        note(longs[i]);
        note(words[i]);
    }
}

static void checksums(void)
{
    uint32_t crc32 = 0xFFFFFFFF, low_sum = 1, high_sum = 0, fnv = 0x811C9DC5, mixed = 0;
    uint16_t crc16 = 0, rotating = 0;
    uint8_t parity = 0;
    for (int i = 0; i < ROUNDS; i++) {
        const uint8_t byte = (uint8_t)random32();
        crc32 ^= byte;
        crc16 ^= byte << 8;
        for (int bit = 0; bit < 8; bit++) {
            crc32 = crc32 >> 1 ^ (crc32 & 1 ? 0xEDB88320 : 0);
            crc16 = crc16 & 0x8000 ? crc16 << 1 ^ 0x1021 : crc16 << 1;
        }
        low_sum = (low_sum + byte) % 65521;
        high_sum = (high_sum + low_sum) % 65521;
        fnv = (fnv ^ byte) * 0x01000193;
        rotating = (uint16_t)(rotating >> 1 | rotating << 15) + byte;
        parity = (uint8_t)(parity << 3 | parity >> 5) ^ byte;
        // The counts are taken modulo 32, so that a rotation by 0 is two shifts by 0 and not an
        // undefined shift by 32. For a byte of 35 they are 3 and 29.
        mixed = (mixed << (byte & 31) | mixed >> (-byte & 31)) + (fnv << 16 | fnv >> 16);
    }
    note(crc32);
    note(high_sum << 16 | low_sum);
    note((uint32_t)crc16 << 16 | rotating);
    note(mixed + parity);
}

static void narrow_arithmetic(void)
{
    static volatile uint8_t byte_in_memory;
    static volatile uint16_t word_in_memory;
    for (int i = 0; i < ROUNDS; i++) {
        const uint16_t a = (uint16_t)awkward32(), b = (uint16_t)awkward32();
        const int16_t x = (int16_t)a, y = (int16_t)b;
        // Without the cast both would be promoted to int, and 0xFFFF * 0xFFFF would overflow it.
        note((uint32_t)a * b);
        note(x * y);
        note((int8_t)a * (uint8_t)b);
        note((int8_t)(x - y) >> (b & 7));
        note((uint8_t)a >> (b & 7));
        note((int16_t)(x >> (b & 15)));
        note((uint16_t)(a << (b & 15)));
        note((int16_t)-x ^ (uint8_t)~b);
        if (b != 0) {
            note((uint16_t)(a / b));
            note((uint16_t)(a % b));
            // Divided as int, so -32768 / -1 is 32768 without overflow, and the cast brings it
            // back to -32768.
            note((int16_t)(x / y));
            note((int16_t)(x % y));
        }
        byte_in_memory = (uint8_t)a;
        word_in_memory = b;
        byte_in_memory = byte_in_memory ^ 1 << (b & 7);
        word_in_memory = word_in_memory - byte_in_memory;
        note(word_in_memory);
    }
}

static void long_arithmetic(void)
{
    for (int i = 0; i < ROUNDS; i++) {
        const uint32_t a = awkward32(), b = awkward32();
        const int32_t x = (int32_t)a, y = (int32_t)b;
        note(a * b);
        note(a * 10 - b * 257 + a * 0xFFFF);
        note(a / 10 + a % 7);
        note(x / 3 ^ x % 1000);
        // Signed division rounds towards zero, so a shift alone won't do for a negative x: -1 / 16
        // is 0, but -1 >> 4 is -1.
        note(x / 16 + x % 8);
        note(x >> (b & 31));
        note(a >> (b & 31) | a << (b >> 5 & 31));
        note((a | 1U << (b & 31)) & ~(1U << (b >> 5 & 31)));
        if (b != 0) {
            note(a / b);
            note(a % b);
        }
        // Besides zero, -1 is left out, because INT32_MIN / -1 overflows and C leaves that
        // undefined.
        if (y != 0 && y != -1) {
            note(x / y);
            note(x % y);
        }
    }
}

static void wide_arithmetic(void)
{
    for (int i = 0; i < ROUNDS / 3; i++) {
        const uint64_t a = awkward64();
        const int count = (int)(random32() & 63);
        // The shift gives divisors of widely different lengths, and can leave zero. An even count
        // then makes y the negative of b.
        const uint64_t b = awkward64() >> count;
        const int64_t x = (int64_t)a, y = (int64_t)(count & 1 ? b : -b);
        note64(a + b);
        note64(a - b);
        note64(-a);
        note64(a * b);
        note64((uint64_t)(uint32_t)a * (uint32_t)b);
        note64((int64_t)(int32_t)x * (int32_t)y);
        note64(a << count ^ a << 1 ^ a << 16);
        note64(a >> count ^ a >> 1 ^ a >> 40);
        note64(x >> count ^ x >> 2 ^ x >> 32);
        note((a < b) | (x < y) << 1 | (x >= 0) << 2 | (b == 0) << 3);
        if (b != 0) {
            note64(a / b);
            note64(a % b);
        }
        if (y != 0 && y != -1) {
            note64(x / y);
            note64(x % y);
        }
    }
}

// Every relation, once as a value and once as a branch.
#define NOTE_RELATIONS(a, b)                                                                       \
    do {                                                                                           \
        note(((a) < (b)) | ((a) <= (b)) << 1 | ((a) == (b)) << 2);                                 \
        note(-((a) > (b)) ^ ((a) >= (b)) << 1 ^ ((a) != (b)) << 2);                                \
        if ((a) < (b))                                                                             \
            note(1);                                                                               \
        else if ((a) > (b))                                                                        \
            note(2);                                                                               \
    } while (0)

static void comparisons(void)
{
    for (int i = 0; i < ROUNDS; i++) {
        const uint32_t a = awkward32(), b = awkward32();
        // The macro evaluates its arguments several times, so they must have no side effects, such
        // as drawing a number.
        NOTE_RELATIONS(a, b);
        NOTE_RELATIONS((int32_t)a, (int32_t)b);
        NOTE_RELATIONS((uint16_t)a, (uint16_t)b);
        NOTE_RELATIONS((int16_t)a, (int16_t)b);
        NOTE_RELATIONS((uint8_t)a, (uint8_t)b);
        NOTE_RELATIONS((int8_t)a, (int8_t)b);
        NOTE_RELATIONS((int32_t)(a - b), 0);
        NOTE_RELATIONS((int16_t)(a & b), 0);
        NOTE_RELATIONS((int32_t)a, 0x7FFF);
    }
}

// An interpreter of random byte code, on a stack that wraps round.
static void switch_table(void)
{
    uint32_t stack[16] = {0};
    uint8_t top = 0;
    for (int i = 0; i < 5 * ROUNDS; i++) {
        const uint32_t code = random32();
        // Taken before the switch, so where a case moves top, the slot noted is still the old one.
        // Top itself wraps at 256, a multiple of 16, so its low four bits run on unbroken.
        uint32_t *const a = &stack[top & 15];
        const uint32_t b = stack[(top - 1) & 15];
        switch (code & 15) {
        case 0: stack[++top & 15] = awkward32(); break;
        case 1: top--; break;
        case 2: *a += b; break;
        case 3: *a -= b; break;
        case 4: *a &= b; break;
        case 5: *a |= b; break;
        case 6: *a ^= b; break;
        case 7: *a = ~*a; break;
        case 8: *a = -*a; break;
        case 9: *a += 5; break;
        case 10: *a -= 100000; break;
        case 11: *a = (int8_t)*a; break;
        case 12: *a = (int16_t)*a; break;
        case 13: *a ^= 0x400; break;
        default: top += code >> 8; break;
        }
        note(*a);
    }
}

// The widths fill 32 bits twice: 1 + 5 + 11 + 15, then 3 + 26 + 3.
struct Fields {
    uint32_t flag : 1;
    int32_t small : 5;
    uint32_t middle : 11;
    int32_t rest : 15;
    uint32_t head : 3;
    int32_t body : 26;
    uint32_t tail : 3;
};

// Packed, so that a field reaches into a fifth byte.
struct __attribute__((packed)) Straddling {
    uint32_t lead : 7;
    int32_t wide : 31;
    uint32_t last : 10;
};

CALLED struct Fields stir(struct Fields f, uint32_t value)
{
    f.flag = !f.flag;
    // The top five bits, from -16 to 15, which is just what the field holds. The value of rest
    // below then lies between -1600 and 1507, within its 15 bits.
    f.small = (int32_t)value >> 27;
    f.middle += value;
    f.rest = f.small * 100 + f.tail;
    f.head = f.middle >> 4;
    f.body ^= (int32_t)value >> 6;
    f.tail = f.body < 0 ? 7 : f.head;
    return f;
}

CALLED void straddle(struct Straddling *s, uint32_t value)
{
    s->lead += value;
    s->wide ^= (int32_t)value >> 1;
    s->last = s->lead & 1 ? 0 : s->lead & 2 ? 0x3FF : ~s->last;
}

static void bit_fields(void)
{
    struct Fields f = {0, 0, 0, 0, 0, 0, 0};
    struct Straddling s = {0, 0, 0};
    for (int i = 0; i < ROUNDS; i++) {
        const uint32_t value = awkward32();
        f = stir(f, value);
        straddle(&s, value);
        note(f.flag + f.small + f.middle + f.rest);
        note(f.head + f.body + f.tail);
        note(s.lead + s.wide + s.last);
        note(value >> 9 & 0x1FFF);
    }
}

struct Record {
    int8_t tag;
    int16_t key;
    uint32_t payload[20];
};

struct Node {
    struct Record record;
    struct Node *children[2];
};

CALLED struct Record make_record(void)
{
    struct Record record = {0, 0, {0}};
    record.tag = (int8_t)random32();
    record.key = (int16_t)awkward32();
    // The cast keeps the index from 0 to 19, where a negative tag would give a negative remainder:
    // -1 becomes 255, and 255 % 20 is 15.
    record.payload[(uint8_t)record.tag % COUNT(record.payload)] = random_state;
    return record;
}

CALLED void note_record(struct Record record)
{
    note(record.tag + record.key);
    for (int i = COUNT(record.payload); i--;)
        note(record.payload[i]);
}

// In order of key: the left subtree by recursion, the right one by the loop. Equal keys come out
// in the order of insertion, since structures() sends them right.
static void walk(const struct Node *node)
{
    for (; node; node = node->children[1]) {
        walk(node->children[0]);
        note_record(node->record);
    }
}

static void structures(void)
{
    static struct Node nodes[60];
    struct Node *root = 0;
    for (struct Node *node = nodes; node < nodes + COUNT(nodes); node++) {
        node->record = make_record();
        // The array is static and keeps the last call's links, so they are cleared before the node
        // is reached.
        node->children[0] = node->children[1] = 0;
        struct Node **link = &root;
        while (*link)
            link = &(*link)->children[node->record.key >= (*link)->record.key];
        *link = node;
    }
    walk(root);
}

static uint32_t ackermann(uint32_t m, uint32_t n)
{
    return m == 0 ? n + 1 : ackermann(m - 1, n == 0 ? 1 : ackermann(m, n - 1));
}

static uint32_t queens(uint32_t board, uint32_t columns, uint32_t rising, uint32_t falling)
{
    uint32_t solutions = columns == board;
    // Each pass takes the lowest open square and clears it: from 10100, bit is 00100 and 10000
    // remains. The diagonals shift by one column per row, and the mask drops what leaves the
    // board.
    for (uint32_t open = board & ~(columns | rising | falling); open; open &= open - 1) {
        const uint32_t bit = open & -open;
        solutions += queens(board, columns | bit, (rising | bit) << 1, (falling | bit) >> 1);
    }
    return solutions;
}

CALLED void note_all(int count, ...)
{
    va_list arguments;
    va_start(arguments, count);
    while (count--)
        note(va_arg(arguments, uint32_t));
    va_end(arguments);
}

static void recursion(void)
{
    const uint32_t size = random32();
    // The arguments stay small to bound the recursion: n up to 31 for m = 2, up to 3 for m = 3,
    // which gives 61, and boards of 5 to 8 columns. note_all() reads uint32_t, so nothing else may
    // be passed after the count.
    note_all(3, ackermann(2, size & 31), ackermann(3, size >> 5 & 3),
             queens(0xFF >> (size >> 7 & 3), 0, 0, 0));
}

static void arrays(void)
{
    enum { N = 12 };
    static int16_t left[N][N], right[N][N];
    for (int i = 0; i < N * N; i++) {
        left[i / N][i % N] = (int16_t)awkward32();
        right[i % N][i / N] = (int8_t)awkward32();
    }
    for (int row = 0; row < N; row++) {
        for (int column = 0; column < N; column++) {
            // Twelve products of at most 32768 * 128 come to 50331648, well within an int32_t.
            int32_t sum = 0;
            for (int k = 0; k < N; k++)
                sum += left[row][k] * right[k][column];
            note(sum);
        }
    }

    // A bit for each number: 256 bytes hold 2048, and limit is at most 2047.
    uint8_t composite[256] = {0};
    const uint16_t limit = 1024 + (random32() & 1023);
    for (uint16_t n = 2; n < limit; n++) {
        if (composite[n >> 3] & 1 << (n & 7))
            continue;
        note(n);
        for (uint16_t multiple = 2 * n; multiple < limit; multiple += n)
            composite[multiple >> 3] |= 1 << (multiple & 7);
    }
}

CALLED const char *format(char *end, uint32_t value, uint32_t base)
{
    *--end = 0;
    // The digits are written backwards from the end. A do loop, so that zero still gives "0".
    do {
        *--end = "0123456789abcdef"[value % base];
        value /= base;
    } while (value);
    return end;
}

CALLED int compare(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a - *b;
}

static void text(void)
{
    char buffer[40], previous[40] = "";
    for (int i = 0; i < ROUNDS / 3; i++) {
        // From 2 to 16, the number of digits in format()'s string. In base 2 the longest text is
        // 32 digits and its terminator, which the 40 bytes hold.
        const uint32_t base = 2 + random32() % 15;
        const char *digits = format(buffer + sizeof buffer, awkward32(), base);
        note(compare(digits, previous));
        for (char *to = previous; (*to++ = *digits++);)
            note(to[-1]);
    }
}

uint32_t run_integer_part(uint32_t part, uint32_t seed)
{
    static void (*const parts[INTEGER_PARTS])(void) = {
        sorting,      checksums,  narrow_arithmetic, long_arithmetic, wide_arithmetic, comparisons,
        switch_table, bit_fields, structures,        recursion,       arrays,          text};
    // Starts the digest and the numbers afresh, so that a part's result depends on its seed and
    // not on what ran before.
    begin(seed);
    parts[part]();
    return digest;
}
