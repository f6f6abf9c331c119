/*
 * Every write comes down to put_byte, which alone checks the block's end, and each call returns
 * the writer so that calls chain.
 */
#include "rom/code_writer.h"

CodeWriter &CodeWriter::at(uint32 offset)
{
    position_ = offset;
    return *this;
}

CodeWriter &CodeWriter::skip(uint32 bytes)
{
    position_ += bytes;
    return *this;
}

CodeWriter &CodeWriter::put_byte(uint8 byte)
{
    if (position_ < block_.size())
        block_[position()] = byte;
    else
        overran_ = true;
    // The position moves on even when the byte did not fit, so later offsets stay consistent.
    return skip(1);
}

CodeWriter &CodeWriter::put_bytes(std::span<const uint8> bytes)
{
    for (const uint8 byte : bytes)
        put_byte(byte);
    return *this;
}

CodeWriter &CodeWriter::put_words(std::span<const uint16> words)
{
    // High byte first, the 68k's order, whatever the host's.
    for (const uint16 word : words)
        put_byte(word >> 8).put_byte(word & 0xFF);
    return *this;
}

CodeWriter &CodeWriter::put_text(std::string_view text)
{
    for (const char character : text)
        put_byte(character);
    return *this;
}

CodeWriter &CodeWriter::put_nops(int count)
{
    for (int i = 0; i < count; i++)
        put(NOP);
    return *this;
}
