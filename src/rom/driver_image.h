// Writing a driver in Mac OS's format: a header, a name, and five routines. Ours do their work in
// an emulator operation, and all end a request with the same completion code.
#pragma once

#include "rom/code_writer.h"

#include <array>

// Fields of the header.
enum DriverEntry : uint32 {
    drvrOpen = 8,
    drvrPrime = 10,
    drvrCtl = 12,
    drvrStatus = 14,
    drvrClose = 16,
};
constexpr uint32 drvrName = 18;

class DriverImage {
public:
    // Writes the header and the name, at the writer's position.
    DriverImage(CodeWriter &code, uint16 flags, std::string_view name);

    // Starts a routine at the next even offset, and enters it in the header.
    CodeWriter &begin(DriverEntry entry);

    // Ends a routine with a branch to the completion code, which must be yet to come.
    void complete();

    // The same for Control, where KillIO returns at once because it is not a queued request.
    void complete_unless_killing();

    // Ends the request at A0 with the result in D0, unless that is positive: still in progress.
    void put_completion();

    // A Close that refuses.
    void put_refusing_close();

private:
    void branch_to_completion(uint16 branch);

    CodeWriter &code_;
    uint32 start_;
    std::array<uint32, 3> branches_{};  // At most Prime, Control and Status wait for a target.
    uint32 branch_count_ = 0;
};
