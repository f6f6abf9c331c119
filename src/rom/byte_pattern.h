// The bytes by which a piece of 68k code is recognised, written as a listing shows them.
#pragma once

#include "types.h"

#include <array>
#include <span>
#include <string_view>

class BytePattern {
public:
    // Takes upper-case hexadecimal digits, grouped by blanks at will: "4E71 F4F8".
    consteval BytePattern(const char *hex)
    {
        constexpr std::string_view DIGITS = "0123456789ABCDEF";
        for (const char digit : std::string_view(hex)) {
            if (digit == ' ')
                continue;
            uint8 &byte = bytes_[digits_++ / 2];
            byte = byte << 4 | DIGITS.find(digit);
        }
    }

    constexpr std::span<const uint8> bytes() const { return {bytes_.data(), digits_ / 2}; }

private:
    std::array<uint8, 20> bytes_{};
    std::size_t digits_ = 0;
};
