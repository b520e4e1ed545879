#pragma once

#include <cstddef>
#include <cstdint>

// The processor's saved state: the framework's binary wrapper around one line of XML.
//
//   bytes 0-3   the magic "VC2!"
//   bytes 4-7   the length of the XML text, little-endian
//   then        the XML text (UTF-8), then one zero byte
//
// The text is a "PARAMETERS" element with one empty "PARAM" child per parameter, each with
// an "id" and a "value" attribute.
namespace StateBlockFormat
{
inline constexpr unsigned char magic[4] = { 'V', 'C', '2', '!' };
inline constexpr std::size_t headerSize = 8;

// Far beyond any real state (about 1.5 KB); a larger text is not a state of ours.
inline constexpr std::size_t maxTextBytes = 1 << 20;

inline constexpr const char* rootTag = "PARAMETERS";
inline constexpr const char* childTag = "PARAM";
inline constexpr const char* idAttribute = "id";
inline constexpr const char* valueAttribute = "value";
} // namespace StateBlockFormat
