// Fuzz target: the check of the stored state text in the app's settings file.
//
// Text the check accepts is decoded exactly as the framework's decoder does it: every byte of
// the block its count asks for must be carried by the characters (the framework sizes its
// buffer from the count alone), and the block then goes through the state block reader, as in
// the app.

#include "app/StoredStateCheck.h"
#include "processor/StateBlockReader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace
{
// The framework's memory block alphabet, by character minus '+'.
int base64Value (char c)
{
    constexpr std::string_view alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    const auto found = alphabet.find (c);
    return found == std::string_view::npos ? -1 : (int) found;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view text (reinterpret_cast<const char*> (data), size);

    if (! storedStateDecodesSafely (text))
        return 0;

    const auto dot = text.find ('.');
    std::size_t count = 0;
    for (const char digit : text.substr (0, dot))
        count = count * 10 + (std::size_t) (digit - '0');

    std::vector<std::uint8_t> block (count);
    std::size_t bit = 0;

    for (const char c : text.substr (dot + 1))
    {
        const int value = base64Value (c);
        if (value < 0)
            std::abort(); // the check let through a character outside the alphabet

        for (int i = 0; i < 6; ++i, ++bit)
            if (bit / 8 < block.size() && (value >> i & 1) != 0)
                block[bit / 8] |= (std::uint8_t) (1u << (bit % 8));
    }

    if (bit / 8 < count)
        std::abort(); // the count asked for more bytes than the text carries

    readStateBlock (block.data(), block.size());
    return 0;
}
