/*
 * Turns a saved state block into one optional raw value per parameter. textOfBlock checks the
 * header and cuts out the XML text. scanStrictXml then checks the whole text and calls
 * ParameterCollector for each start tag, which notes the root's name and the values of the PARAM
 * children. The values are returned only if the whole document is accepted and the root is
 * PARAMETERS, so anything collected from a text that fails later is discarded.
 */
#include "processor/StateBlockReader.h"

#include "processor/StateBlockFormat.h"
#include "processor/StateValueText.h"
#include "processor/StrictXml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{
int parameterIndex (std::string_view id)
{
    for (int i = 0; i < ParamIDs::count; ++i)
        if (id == ParamIDs::all[i])
            return i;

    return -1;
}

// The XML text of the block, as the header rules give it; nothing if the header does not
// qualify or the text is beyond the format's limit.
std::optional<std::string_view> textOfBlock (const void* data, std::size_t size)
{
    using namespace StateBlockFormat;

    if (data == nullptr || size <= headerSize || std::memcmp (data, magic, sizeof (magic)) != 0)
        return std::nullopt;

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto lengthField = (std::uint32_t) bytes[4] | ((std::uint32_t) bytes[5] << 8)
                           | ((std::uint32_t) bytes[6] << 16) | ((std::uint32_t) bytes[7] << 24);

    // Above INT32_MAX the field would be negative as a signed 32-bit number, so it is refused like
    // zero.
    if (lengthField == 0 || lengthField > (std::uint32_t) INT32_MAX)
        return std::nullopt;

    // A field of 100 with only 50 bytes after the header gives a text of at most 50 bytes.
    const auto available = std::min (size - headerSize, (std::size_t) lengthField);
    const auto* text = reinterpret_cast<const char*> (bytes + headerSize);

    // The text ends at a zero byte; only as far as the limit is looked at.
    const auto searched = std::min (available, maxTextBytes + 1);
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, searched));
    // With no zero byte among the searched bytes, all available bytes count, and looking one byte
    // past the limit is enough to reject an overlong text.
    const auto length = zero != nullptr ? (std::size_t) (zero - text) : available;

    if (length > maxTextBytes)
        return std::nullopt;

    return std::string_view (text, length);
}

class ParameterCollector final : public XmlElementVisitor
{
public:
    void elementStarted (int depth, std::string_view name, const std::vector<XmlAttribute>& attributes) override
    {
        // Only the root name ignores letter case; the PARAM tag and the attribute names below must
        // match exactly.
        if (depth == 0)
        {
            rootIsParameters = xmlNamesEqualIgnoringCase (name, StateBlockFormat::rootTag);
            return;
        }

        if (depth != 1 || name != StateBlockFormat::childTag)
            return;

        const XmlAttribute* id = nullptr;
        const XmlAttribute* value = nullptr;

        for (const auto& attribute : attributes)
        {
            if (attribute.name == StateBlockFormat::idAttribute)
                id = &attribute;
            else if (attribute.name == StateBlockFormat::valueAttribute)
                value = &attribute;
        }

        if (id == nullptr || value == nullptr)
            return;

        const auto index = parameterIndex (resolveXmlReferences (id->rawValue));

        // The first PARAM with a readable value fills a slot; one whose value does not parse
        // leaves the slot free for a later one.
        if (index < 0 || values[(std::size_t) index].has_value())
            return;

        values[(std::size_t) index] = parseStateValue (resolveXmlReferences (value->rawValue));
    }

    bool rootIsParameters = false;
    StoredParameterValues values;
};
} // namespace

std::optional<StoredParameterValues> readStateBlock (const void* data, std::size_t size)
{
    const auto text = textOfBlock (data, size);
    if (! text.has_value())
        return std::nullopt;

    XmlLimits limits;
    limits.maxBytes = StateBlockFormat::maxTextBytes;

    ParameterCollector collector;

    if (! scanStrictXml (*text, limits, &collector) || ! collector.rootIsParameters)
        return std::nullopt;

    return collector.values;
}
