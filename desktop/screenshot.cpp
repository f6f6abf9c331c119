#include "screenshot.h"

#include "lcd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <utility>

namespace {

// stb_image_write grows its buffers with realloc, and where that fails it asserts, or carries on
// into the block that it did not get. So a block that cannot be had throws instead, and each block
// is kept in a ring, from which those that a picture cut short leaves are freed.
struct alignas(std::max_align_t) Block {
    Block *previous;
    Block *next;
};

Block blocks{&blocks, &blocks};
std::mutex making;  // One picture at a time, whose blocks the ring holds.

void *reallocate_block(void *memory, std::size_t size)
{
    Block *block = memory ? static_cast<Block *>(memory) - 1 : nullptr;
    if (size > SIZE_MAX - sizeof(Block))
        throw std::bad_alloc();
    if (block) {
        block->previous->next = block->next;
        block->next->previous = block->previous;
    }
    Block *moved = static_cast<Block *>(std::realloc(block, sizeof(Block) + size));
    Block *kept = moved ? moved : block;  // A failed realloc leaves the block where it was.
    if (kept) {
        kept->previous = &blocks;
        kept->next = blocks.next;
        blocks.next->previous = kept;
        blocks.next = kept;
    }
    if (!moved)
        throw std::bad_alloc();
    return moved + 1;
}

void free_block(void *memory)
{
    if (!memory)
        return;
    Block *block = static_cast<Block *>(memory) - 1;
    block->previous->next = block->next;
    block->next->previous = block->previous;
    std::free(block);
}

struct FreeAllBlocks {
    ~FreeAllBlocks()
    {
        for (Block *block = blocks.next; block != &blocks;)
            std::free(std::exchange(block, block->next));
        blocks = {&blocks, &blocks};
    }
};

}  // namespace

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO  // Its own file output does not notice a failed write.
#define STBIW_MALLOC(size) reallocate_block(nullptr, (size))
#define STBIW_REALLOC(memory, size) reallocate_block((memory), (size))
#define STBIW_FREE(memory) free_block(memory)
#include <stb/stb_image_write.h>

namespace {

constexpr int CHANNELS = 3;
constexpr mode_t CREATED_MODE = 0666;  // Less the umask, as for any new file.
constexpr int NAMES_TRIED = 100;

bool write_all(int file, std::span<const unsigned char> bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = write(file, bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            bytes = bytes.subspan(count);
    }
    return true;
}

// Closes the file, and if that fails where all else went well, says why.
bool finish_writing(int file, bool written)
{
    const int error = errno;
    const bool closed = close(file) == 0;
    if (!written)
        errno = error;
    return written && closed;
}

// Makes a file beside the path that no other has made, with the permissions that making the path
// itself would give, and sets name to its name.
int create_beside(const std::string &path, std::string &name)
{
    for (int attempt = 0; attempt < NAMES_TRIED; attempt++) {
        name = path + '.' + std::to_string(getpid()) + '-' + std::to_string(attempt);
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, CREATED_MODE);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

// The picture takes the file's place only once it is whole, so that a full disk, or a crash on the
// way, leaves the older one as it was. A device or a pipe is written to as anything else would.
bool replace(const std::string &path, std::span<const unsigned char> bytes)
{
    struct stat older;
    const bool exists = stat(path.c_str(), &older) == 0;
    if (exists && !S_ISREG(older.st_mode)) {
        const int file = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return file >= 0 && finish_writing(file, write_all(file, bytes));
    }

    std::string name;
    const int file = create_beside(path, name);
    if (file < 0)
        return false;
    const bool written = (!exists || fchmod(file, older.st_mode & 07777) == 0) &&
                         write_all(file, bytes) && fsync(file) == 0;
    if (finish_writing(file, written) && rename(name.c_str(), path.c_str()) == 0)
        return true;
    const int error = errno;
    unlink(name.c_str());
    errno = error;
    return false;
}

}  // namespace

bool write_screenshot(const char *path)
{
    const std::lock_guard lock(making);
    const FreeAllBlocks free_all_blocks;
    try {
        std::vector<std::uint8_t> rgb;
        for (const Pixel pixel : lcd_picture()) {
            for (int channel = 0; channel < CHANNELS; channel++)
                rgb.push_back(pixel >> 8 * channel);
        }
        int size;
        const unsigned char *png = stbi_write_png_to_mem(rgb.data(), LCD_WIDTH * CHANNELS,
                                                         LCD_WIDTH, LCD_HEIGHT, CHANNELS, &size);
        if (!png)
            throw std::bad_alloc();  // It has no other failure.
        return replace(path, {png, std::size_t(size)});
    } catch (const std::bad_alloc &) {  // The program may be ending for that.
        errno = ENOMEM;
        return false;
    }
}
