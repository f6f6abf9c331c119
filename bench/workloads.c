/*
 * Five deterministic workloads, each of which reduces its work to a 32-bit digest that must be the
 * same on the 68k and on the host. run_workload seeds the shared generator and picks one, and the
 * workload draws its input from that generator, so the order of the draws is part of the result.
 * The big arrays are static, and each run fills what it uses again, so nothing carries over from
 * one run to the next. The size must not exceed FULL_SIZE, for which the arrays are dimensioned.
 */
#include "workloads.h"
#include "random_number.h"

#include <stddef.h>

// Rotates the digest left by 5 before the xor, so that the order of the values matters as well as
// the values. 0x80000001 rotates to 0x30.
static uint32_t mix(uint32_t digest, uint32_t value)
{
    return (digest << 5 | digest >> 27) ^ value;
}

static void quicksort(int32_t *items, int count)
{
    while (count > 1) {
        // The pivot's value stops both scans within the array on the first pass, and the items
        // already swapped stop them later.
        const int32_t pivot = items[count / 2];
        int low = 0, high = count - 1;
        while (low <= high) {
            while (items[low] < pivot)
                low++;
            while (items[high] > pivot)
                high--;
            // Equal indices swap an item with itself, which still moves both past it; otherwise
            // the outer loop would not end.
            if (low <= high) {
                const int32_t item = items[low];
                items[low++] = items[high];
                items[high--] = item;
            }
        }
        // Recurses into the left part and loops on the right. From {3, 1, 2} the pivot is 1 and
        // the pass leaves {1, 3, 2} with low 1 and high 0: one item to the left, two still to
        // sort.
        quicksort(items, high + 1);
        items += low;
        count -= low;
    }
}

static uint32_t sorting(uint32_t size)
{
    enum { MOST = 12000 };
    static int32_t items[MOST];
    // Dividing first is exact, at 1500 items for each eighth: size 3 sorts 4500.
    const int count = MOST / FULL_SIZE * size;
    for (int i = 0; i < count; i++)
        items[i] = (int32_t)random_number();
    quicksort(items, count);

    uint32_t digest = 0;
    for (int i = 0; i < count; i++)
        digest = mix(digest, (uint32_t)items[i]);
    return digest;
}

// CRC-32 by table, and Fletcher's sums.
static uint32_t checksums(uint32_t size)
{
    enum { MOST = 48000 };
    static uint8_t data[MOST];
    static uint32_t table[256];
    const int length = MOST / FULL_SIZE * size;
    for (int i = 0; i < length; i++)
        data[i] = (uint8_t)random_number();
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t entry = i;
        // The CRC's reflected form takes the low bit first, hence the shifts to the right.
        for (int bit = 0; bit < 8; bit++)
            entry = entry & 1 ? entry >> 1 ^ 0xEDB88320 : entry >> 1;
        table[i] = entry;
    }

    uint32_t crc = 0xFFFFFFFF;
    for (int i = 0; i < length; i++)
        crc = table[(crc ^ data[i]) & 0xFF] ^ crc >> 8;
    // Both sums wrap at 16 bits, on the host as on the 68k.
    uint16_t sum = 0, sum_of_sums = 0;
    for (int i = 0; i < length; i++) {
        sum += data[i];
        sum_of_sums += sum;
    }
    return crc ^ ((uint32_t)sum_of_sums << 16 | sum);
}

// Pointers differ in size and value between the two sides, so the digest may draw on the keys but
// not on addresses.
struct Node {
    struct Node *left, *right, *older;
    uint16_t key;
};

// Builds a search tree, then walks the list that is threaded through it.
static uint32_t pointer_chasing(uint32_t size)
{
    enum { MOST = 10000, WALKS = 8 };
    static struct Node nodes[MOST];
    struct Node *root = NULL, *newest = NULL;
    const int count = MOST / FULL_SIZE * size;
    for (int i = 0; i < count; i++) {
        struct Node *node = &nodes[i];
        node->key = (uint16_t)random_number();
        node->left = node->right = NULL;
        node->older = newest;
        newest = node;

        // Following the address of the link, not the node, lets an empty tree need no special
        // case. Equal keys go to the right.
        struct Node **link = &root;
        while (*link)
            link = node->key < (*link)->key ? &(*link)->left : &(*link)->right;
        *link = node;
    }

    uint32_t digest = 0;
    for (int walk = 0; walk < WALKS; walk++) {
        for (const struct Node *node = newest; node; node = node->older)
            digest = mix(digest, node->left ? node->left->key : node->key);
    }
    return digest;
}

// Counts the ways to finish a board of eight queens, one call for each queen placed.
__attribute__((noinline)) static uint32_t queens(uint32_t columns, uint32_t left, uint32_t right)
{
    if (columns == 0xFF)
        return 1;
    uint32_t count = 0;
    // Each set bit is a free column in this row. Clearing the lowest one moves on: from 0x68 the
    // square is 0x08, and 0x60 remains.
    for (uint32_t open = ~(columns | left | right) & 0xFF; open; open &= open - 1) {
        const uint32_t square = open & -open;
        // The diagonals shift by one column for the next row. Bits that pass the left edge are
        // masked off there.
        count += queens(columns | square, (left | square) << 1, (right | square) >> 1);
    }
    return count;
}

__attribute__((noinline)) static uint32_t fibonacci(uint32_t n)
{
    return n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2);
}

static uint32_t calls(uint32_t size)
{
    uint32_t digest = 0;
    // Rounds down: size 1 gives 1 round, size 3 gives 4 and size 8 gives 12.
    for (uint32_t i = 0; i < 12 * size / FULL_SIZE; i++) {
        // The random bits mark diagonals as attacked before the first queen. With neither set, the
        // count is the full 92. Each statement draws one number, so every compiler draws them in
        // the same order.
        digest = mix(digest, queens(0, random_number() & 0x11, 0));
        digest = mix(digest, fibonacci(16 + (random_number() & 1)));
    }
    return digest;
}

// A product of matrices of words, and a hash with long multiplies and divides.
static uint32_t multiplies(uint32_t size)
{
    enum { N = 48 };
    static int16_t a[N][N], b[N][N];
    for (int i = 0; i < N; i++) {
        for (int j = 0; j < N; j++) {
            // From -1024 to 1023, so a sum of 48 products is at most 50331648 in size and fits 32
            // bits.
            a[i][j] = (int16_t)((random_number() & 0x7FF) - 0x400);
            b[i][j] = (int16_t)((random_number() & 0x7FF) - 0x400);
        }
    }

    uint32_t digest = 1;
    for (int i = 0; i < N / FULL_SIZE * (int)size; i++) {
        for (int j = 0; j < N; j++) {
            int32_t sum = 0;
            for (int k = 0; k < N; k++)
                sum += a[i][k] * b[k][j];
            // An odd multiplier loses none of the digest's bits, and the divisor runs from 3 to
            // 50, so it is not zero.
            digest = digest * ((uint32_t)sum | 1) + digest % (uint32_t)(j + 3);
        }
    }
    return digest;
}

uint32_t run_workload(uint32_t workload, uint32_t seed, uint32_t size)
{
    random_state = seed;
    switch (workload) {
    case SORTING: return sorting(size);
    case CHECKSUMS: return checksums(size);
    case POINTER_CHASING: return pointer_chasing(size);
    case CALLS: return calls(size);
    default: return multiplies(size);
    }
}
