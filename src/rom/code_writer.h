// The one way in which patches reach memory: a position in a block of bytes that cannot leave it.
#pragma once

#include "code_words.h"
#include "types.h"

#include <span>
#include <string_view>

// What does not fit is left unwritten and remembered, so a listing needs one check, at its end.
class CodeWriter {
public:
    explicit constexpr CodeWriter(std::span<uint8> block) : block_(block) {}

    uint32 position() const { return uint32(position_); }
    bool overran() const { return overran_; }

    CodeWriter &at(uint32 offset);
    CodeWriter &skip(uint32 bytes);

    template <class... Words>
    CodeWriter &put(Words... words)
    {
        const uint16 list[] = {uint16(words)...};
        return put_words(list);
    }

    CodeWriter &put_words(std::span<const uint16> words);
    CodeWriter &put_bytes(std::span<const uint8> bytes);
    CodeWriter &put_byte(uint8 byte);
    CodeWriter &put_long(uint32 value) { return put(high_word(value), low_word(value)); }
    CodeWriter &put_text(std::string_view text);
    CodeWriter &put_nops(int count);
    CodeWriter &put_jump(uint32 address) { return put(JMP_ABS).put_long(address); }

private:
    std::span<uint8> block_;
    uint64 position_ = 0;  // Wide, so that skipping on from a wild offset cannot wrap into range.
    bool overran_ = false;
};
