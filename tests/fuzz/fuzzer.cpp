/*
 * Connects a target's make_seeds and try_input to libFuzzer. At the start, the seeds are written
 * to files and a list of them is put among the options; after that, each input is wrapped and
 * passed to the target.
 */
#include "fuzz/fuzzer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Gives the option that has libFuzzer read them.
std::string write_seeds()
{
    const ProgramFolder &folder = program_folder();
    std::string paths;
    int count = 0;
    for (const Seed &seed : make_seeds()) {
        const std::string name = "seed-" + std::to_string(count++);
        folder.write(name, seed.bytes());
        paths += (paths.empty() ? "" : ",") + (folder.path() / name).string();
    }
    folder.write("seeds", {paths.begin(), paths.end()});
    return "-seed_inputs=@" + (folder.path() / "seeds").string();
}

}  // namespace

void require(bool kept, const char *promise)
{
    if (!kept) {
        std::fprintf(stderr, "Broken promise: %s\n", promise);
        // An abort is what libFuzzer takes for a crash, so it saves the input.
        std::abort();
    }
}

const ProgramFolder &program_folder()
{
    static const ProgramFolder folder;
    return folder;
}

// Our options go first, so that the user's prevail.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, as argv points into these strings after the function has returned.
    static std::string options[] = {write_seeds(), "-max_len=1024",  "-len_control=0",
                                    "-timeout=30", "-print_funcs=0", "-print_final_stats=1"};
    static std::vector<char *> arguments{(*argv)[0]};
    for (std::string &option : options)
        arguments.push_back(option.data());
    // The + 1 takes in the null that ends argv, which is then left out of the count.
    arguments.insert(arguments.end(), *argv + 1, *argv + *argc + 1);
    *argc = int(arguments.size() - 1);
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8 *data, std::size_t size)
{
    Input input({data, size});
    try_input(input);
    return 0;
}
