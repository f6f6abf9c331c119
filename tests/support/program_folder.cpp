/*
 * Makes a temporary folder, mounts it as the program folder, and removes it with its contents at
 * the end. Files are written and read directly on the host, under path_, while stick_path puts
 * PROGRAM_FOLDER before the name instead. A failure to set up or to write prints its reason and
 * aborts.
 */
#include "support/program_folder.h"

#include "desktop/memory_stick.h"
#include "host/file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace {

[[noreturn]] void give_up(const std::string &path)
{
    std::perror(path.c_str());
    std::abort();
}

}  // namespace

ProgramFolder::ProgramFolder()
{
    std::string name = std::filesystem::temp_directory_path() / "quillory-XXXXXX";
    // mkdtemp puts the real name in place of the X's, so path_ can be set only after it.
    if (!mkdtemp(name.data()) || !mount_program_folder(name.c_str()))
        give_up(name);
    path_ = name;
}

ProgramFolder::~ProgramFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ProgramFolder::stick_path(const std::string &name)
{
    return PROGRAM_FOLDER + name;
}

void ProgramFolder::write(const std::string &name, const Bytes &bytes) const
{
    std::ofstream file(path_ / name, std::ios::binary);
    // The flush makes a failed write show here, while the stream can still be tested.
    if (!file.write(reinterpret_cast<const char *>(bytes.data()), bytes.size()).flush())
        give_up(path_ / name);
}

ProgramFolder::Bytes ProgramFolder::read(const std::string &name) const
{
    std::ifstream file(path_ / name, std::ios::binary);
    Bytes bytes(file ? std::filesystem::file_size(path_ / name) : 0);
    file.read(reinterpret_cast<char *>(bytes.data()), bytes.size());
    return bytes;
}

std::vector<std::string> ProgramFolder::names() const
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename());
    // The directory iterator promises no order.
    std::ranges::sort(names);
    return names;
}

ProgramFolder::Bytes patterned_bytes(std::size_t size, uint32 seed)
{
    // The same seed always gives the same bytes.
    std::minstd_rand random(seed);
    ProgramFolder::Bytes bytes(size);
    for (uint8 &byte : bytes)
        byte = uint8(random() >> 8);
    return bytes;
}
