// Counts the instructions that a MIPS program executes inside counted_section, from the trace that
// qemu-mipsel writes when it is run with -singlestep -d nochain,exec: one line an instruction, with
// the PC as the second field in brackets. It prints the total, then the count in each of the
// costliest functions. A script language cannot keep up with the hundreds of millions of lines.
//
// Usage: trace_counter SYMBOLS [FUNCTIONS] < TRACE, where SYMBOLS is the program's `nm -n -C`
// listing.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct Symbol {
    std::uint32_t address;
    std::string name;
};

[[noreturn]] void fail(const char *complaint)
{
    std::fprintf(stderr, "trace_counter: %s\n", complaint);
    std::exit(EXIT_FAILURE);
}

// The code symbols, by address.
std::vector<Symbol> read_symbols(const char *path)
{
    FILE *file = std::fopen(path, "r");
    if (!file)
        fail("cannot read the symbols");
    std::vector<Symbol> symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        unsigned address;
        char type;
        int name_at;
        if (std::sscanf(line, "%x %c %n", &address, &type, &name_at) != 2 ||
            !std::strchr("tTwW", type))
            continue;
        std::string name = line + name_at;
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        symbols.push_back({address, std::move(name)});
    }
    std::fclose(file);
    std::ranges::sort(symbols, {}, &Symbol::address);
    return symbols;
}

// The PC of a trace line: "Trace 0: 0x7fab800000c0 [00000000/00407400/000000e2/00000201] ".
bool parse_pc(const char *line, std::uint32_t &pc)
{
    const char *field = std::strchr(line, '[');
    field = field ? std::strchr(field, '/') : nullptr;
    if (!field)
        return false;
    pc = std::uint32_t(std::strtoul(field + 1, nullptr, 16));
    return true;
}

const Symbol *function_at(const std::vector<Symbol> &symbols, std::uint32_t pc)
{
    const auto after = std::ranges::upper_bound(symbols, pc, {}, &Symbol::address);
    return after == symbols.begin() ? nullptr : &*(after - 1);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3)
        fail("usage: trace_counter SYMBOLS [FUNCTIONS] < TRACE");
    const auto symbols = read_symbols(argv[1]);
    const std::size_t shown = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 40;
    const auto entry = std::ranges::find(symbols, "counted_section", &Symbol::name);
    if (entry == symbols.end())
        fail("the program has no counted_section");

    // The section ends where its call returns: two instructions after the call, past the delay
    // slot.
    enum { BEFORE, INSIDE, AFTER } state = BEFORE;
    std::uint32_t earlier[2] = {}, return_pc = 0;
    std::uint64_t total = 0;
    std::unordered_map<std::uint32_t, std::uint64_t> at_pc;

    // The tracer writes a line at a time: let it get further ahead.
    fcntl(STDIN_FILENO, F_SETPIPE_SZ, 1 << 20);
    static char buffer[1 << 20];
    std::setvbuf(stdin, buffer, _IOFBF, sizeof buffer);
    char line[512];
    while (std::fgets(line, sizeof line, stdin)) {
        std::uint32_t pc;
        if (state == AFTER || !parse_pc(line, pc))
            continue;
        if (state == BEFORE && pc == entry->address) {
            state = INSIDE;
            return_pc = earlier[0] + 8;
        } else if (state == INSIDE && pc == return_pc) {
            state = AFTER;
            continue;
        }
        if (state == INSIDE) {
            total++;
            at_pc[pc]++;
        }
        earlier[0] = earlier[1];
        earlier[1] = pc;
    }
    if (state != AFTER)
        fail("the trace never left counted_section");

    std::unordered_map<const Symbol *, std::uint64_t> in_function;
    for (const auto &[pc, count] : at_pc)
        in_function[function_at(symbols, pc)] += count;
    std::vector<std::pair<std::uint64_t, const Symbol *>> costliest;
    costliest.reserve(in_function.size());
    for (const auto &[symbol, count] : in_function)
        costliest.emplace_back(count, symbol);
    std::ranges::sort(costliest, std::greater{});

    std::printf("total %" PRIu64 "\n", total);
    for (std::size_t i = 0; i < std::min(shown, costliest.size()); i++) {
        const auto &[count, symbol] = costliest[i];
        std::printf("%" PRIu64 " %s\n", count, symbol ? symbol->name.c_str() : "?");
    }
}
