// A disk image, and what it must hold if every result that the Mac was given is true.
#pragma once

#include "support/bytes.h"

#include <functional>
#include <string>

// A read or a write, as the guest asked for it.
struct Request {
    bool is_read;
    uint32 buffer;
    uint32 count;
    uint64 position;
};

class WatchedImage {
public:
    // The blocks follow a header, which is as long as the contents are longer than whole blocks.
    WatchedImage(std::string name, Bytes contents);

    // Has the driver serve the request, and holds its result against the file and Mac memory.
    void check_transfer(const Request &request, const std::function<int16()> &serve);

    // Checks that nothing else has changed the file, and makes it as it was at first.
    void check_and_restore();

private:
    std::string name_;
    Bytes original_;
    Bytes expected_;
};
