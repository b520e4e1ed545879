#include "app/StoredStateCheck.h"

#include <cstdint>

namespace
{
// The framework's own alphabet for memory blocks; it differs from the usual one ('.' is a digit).
constexpr std::string_view base64Alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
} // namespace

bool storedStateDecodesSafely (std::string_view base64Text)
{
    const auto dot = base64Text.find ('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;

    const auto countText = base64Text.substr (0, dot);
    const auto characters = base64Text.substr (dot + 1);

    if (characters.find_first_not_of (base64Alphabet) != std::string_view::npos)
        return false;

    // Each character carries six bits; whole bytes only.
    const auto bytesCarried = (std::uint64_t) characters.size() * 6 / 8;

    // Digit by digit, so that a count of any length is compared without overflowing.
    std::uint64_t count = 0;
    for (const char digit : countText)
    {
        if (digit < '0' || digit > '9')
            return false;

        count = count * 10 + (std::uint64_t) (digit - '0');

        // The framework reads the count as a 32-bit int.
        if (count > bytesCarried || count > (std::uint64_t) INT32_MAX)
            return false;
    }

    return true;
}
