#include "app/StoredStateCheck.h"

namespace
{
// The framework's own alphabet for memory blocks; it differs from the usual one ('.' is a digit).
constexpr const char* base64Alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
constexpr const char* decimalDigits = "0123456789";
} // namespace

bool storedStateDecodesSafely (const juce::String& base64Text)
{
    const auto dot = base64Text.indexOfChar ('.');
    if (dot <= 0)
        return false;

    const auto countText = base64Text.substring (0, dot);
    const auto characters = base64Text.substring (dot + 1);
    if (! countText.containsOnly (decimalDigits) || ! characters.containsOnly (base64Alphabet))
        return false;

    // Each character carries six bits; whole bytes only.
    const auto bytesCarried = (juce::uint64) characters.length() * 6 / 8;

    // Digit by digit, so that a count of any length is compared without overflowing.
    juce::uint64 count = 0;
    for (auto p = countText.getCharPointer(); ! p.isEmpty(); ++p)
    {
        count = count * 10 + (juce::uint64) (*p - '0');
        if (count > bytesCarried)
            return false;
    }
    return true;
}
