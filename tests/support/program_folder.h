// An empty temporary folder that plays the program folder for as long as the object lives.
#pragma once

#include "types.h"

#include <filesystem>
#include <string>
#include <vector>

// Only one may exist at a time. Names are the host's, so their case matters.
class ProgramFolder {
public:
    using Bytes = std::vector<uint8>;

    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }

    // The path by which the system knows a file in the folder.
    static std::string stick_path(const std::string &name);

    void write(const std::string &name, const Bytes &bytes) const;

    // Empty if there is no such file.
    Bytes read(const std::string &name) const;

    // Of every entry, in alphabetical order.
    std::vector<std::string> names() const;

private:
    std::filesystem::path path_;
};

// Bytes that depend on their offset and on the seed, and do not repeat from block to block.
ProgramFolder::Bytes patterned_bytes(std::size_t size, uint32 seed = 1);
