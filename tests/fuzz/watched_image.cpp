#include "fuzz/watched_image.h"

#include "fuzz/devices.h"
#include "fuzz/fuzzer.h"
#include "mac_os.h"
#include "support/file_size_limit.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// A write may make an image longer. There is room for a whole floppy, or none to speak of.
constexpr uint32 ROOM = 0x180000;
constexpr uint32 ROOM_WHEN_FULL = 5000;

// What a driver stores during a call, any of which the buffer may overlap: the count, the position,
// the disk's state and the tags.
constexpr uint32 BOOKKEEPING_SIZE = 4 + 4 + 1 + 12;

// Worked out afresh, as mac_span is under test. Null unless the buffer lies in one area.
const uint8 *host_buffer(const Request &request)
{
    const auto within = [&](uint32 address, uint32 start, uint32 size) {
        return address >= start && uint64(address) + request.count <= uint64(start) + size;
    };
    if (within(request.buffer, MAC_FRAME_BASE, FuzzedMac::FRAME_SIZE))
        return MacFrameBaseHost + (request.buffer - MAC_FRAME_BASE);
    const uint32 address = machine().twenty_four_bit ? request.buffer & 0xFFFFFF : request.buffer;
    if (within(address, 0, machine().ram_size))
        return RAMBaseHost + address;
    if (within(address, machine().rom_base, ROMSize) && !request.is_read)
        return ROMBaseHost + (address - machine().rom_base);
    return nullptr;
}

bool holds(const Bytes &file, uint64 start, const uint8 *buffer, uint32 count)
{
    if (start > file.size() || count > file.size() - start)
        return false;
    uint32 differences = 0;
    for (uint32 block = 0; block < count; block += BLOCK_SIZE) {
        if (std::memcmp(&file[start + block], buffer + block, BLOCK_SIZE) == 0)
            continue;
        for (uint32 i = block; i < block + BLOCK_SIZE; i++)
            differences += file[start + i] != buffer[i];
    }
    return differences <= BOOKKEEPING_SIZE;
}

}  // namespace

WatchedImage::WatchedImage(std::string name, Bytes contents)
    : name_(std::move(name)), original_(std::move(contents)), expected_(original_)
{
    program_folder().write(name_, original_);
}

void WatchedImage::check_transfer(const Request &request, const std::function<int16()> &serve)
{
    std::optional<FileSizeLimit> limit(mac_read8(STICK_FULL) ? ROOM_WHEN_FULL : ROOM);
    const int16 result = serve();
    limit.reset();
    if (request.count == 0 || (result != noErr && result != readErr && result != writErr))
        return;  // The file is to be as it was, which check_and_restore will see.

    const uint8 *const buffer = host_buffer(request);
    require(buffer, "a buffer that is not all there never reaches the host");
    require((request.count | request.position) % BLOCK_SIZE == 0, "only whole blocks are moved");

    const Bytes file = program_folder().read(name_);
    const uint64 start = original_.size() % BLOCK_SIZE + request.position;
    if (result == noErr)
        require(holds(file, start, buffer, request.count), "a transfer that succeeds is whole");

    // A write that the host cut short may have changed some of its own blocks.
    if (!request.is_read && start < file.size()) {
        const auto count = std::min<uint64>(request.count, file.size() - start);
        expected_.resize(std::max<uint64>(expected_.size(), start + count));
        std::memcpy(&expected_[start], &file[start], count);
    }
    require(file == expected_, "a transfer changes no blocks but its own");
}

void WatchedImage::check_and_restore()
{
    require(program_folder().read(name_) == expected_, "only an accepted write changes an image");
    if (expected_ != original_) {
        expected_ = original_;
        program_folder().write(name_, original_);
    }
}
