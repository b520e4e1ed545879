/*
 * Builds the state block: PARAM children sorted by identifier and holding the formatted raw
 * values, inside a PARAMETERS root after the XML declaration, preceded by the magic and the text's
 * length, and followed by a closing zero byte.
 */
#include "processor/StateBlockWriter.h"

#include "processor/StateBlockFormat.h"
#include "processor/StateValueText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

std::string writeStateBlock (const std::array<float, ParamIDs::count>& rawValues)
{
    using namespace StateBlockFormat;

    // Children in byte order of their identifiers, as the parameter tree has always kept them.
    std::array<int, ParamIDs::count> order;
    std::iota (order.begin(), order.end(), 0);
    // strcmp orders by byte values, so uppercase letters sort before lowercase ones; each value is
    // still taken from rawValues by its identifier's index.
    std::sort (order.begin(), order.end(),
               [] (int a, int b) { return std::strcmp (ParamIDs::all[a], ParamIDs::all[b]) < 0; });

    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?> <)";
    text += rootTag;
    text += '>';

    for (const auto index : order)
    {
        text += '<';
        text += childTag;
        text += ' ';
        text += idAttribute;
        text += "=\"";
        text += ParamIDs::all[index];
        text += "\" ";
        text += valueAttribute;
        text += "=\"";
        text += formatStateValue ((double) rawValues[(std::size_t) index]);
        text += "\"/>";
    }

    text += "</";
    text += rootTag;
    text += '>';

    const auto length = (std::uint32_t) text.size();
    std::string block (magic, magic + sizeof (magic));

    // Little-endian, low byte first: a text of 300 bytes gives 0x2C, 0x01, 0, 0. The trailing zero
    // byte is not counted.
    for (int shift = 0; shift < 32; shift += 8)
        block += (char) ((length >> shift) & 0xFF);

    block += text;
    block += '\0';
    return block;
}
