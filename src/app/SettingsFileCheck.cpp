/*
 * Decides whether settings bytes may reach the framework's reader: cheap searches over the whole
 * text run first, then the strict XML scanner runs with tight limits while a visitor records
 * whether the root element is PROPERTIES.
 */
#include "app/SettingsFileCheck.h"

#include "processor/StrictXml.h"

namespace
{
class RootTagCheck final : public XmlElementVisitor
{
public:
    // Only the depth-0 element is judged; the flag stays false if none is reported.
    void elementStarted (int depth, std::string_view name, const std::vector<XmlAttribute>&) override
    {
        if (depth == 0)
            rootIsProperties = xmlNamesEqualIgnoringCase (name, "PROPERTIES");
    }

    bool rootIsProperties = false;
};

bool holdsOnlyTheLeadingDeclaration (std::string_view bytes)
{
    // A second "<?xml" is searched for from just past the first, so one declaration passes.
    const auto first = bytes.find ("<?xml");
    return first == std::string_view::npos || bytes.find ("<?xml", first + 1) == std::string_view::npos;
}

bool declarationComesFirst (std::string_view bytes)
{
    const auto declaration = bytes.find ("<?xml");
    if (declaration == std::string_view::npos)
        return true;

    const auto start = utf8ByteOrderMarkLength (bytes);
    // Passes only when the declaration is the first non-whitespace byte after an optional byte
    // order mark.
    return bytes.find_first_not_of (" \t\r\n", start) == declaration;
}
} // namespace

bool settingsFileIsSafeToRead (std::string_view bytes)
{
    if (bytes.empty())
        return true;

    if (bytes.size() > maxSettingsFileBytes || bytes.find ("<!DOCTYPE") != std::string_view::npos
        || ! holdsOnlyTheLeadingDeclaration (bytes) || ! declarationComesFirst (bytes))
        return false;

    XmlLimits limits;
    limits.maxBytes = maxSettingsFileBytes;
    limits.maxDepth = 32;
    limits.maxAttributesPerElement = 1024;
    limits.allowCData = false;
    limits.allowProcessingInstructions = false;
    // A stored path or device name may hold a control character, which the framework writes
    // as a numeric reference; a file it wrote itself must never count as damaged.
    limits.allowControlCharacterReferences = true;

    RootTagCheck rootTag;
    // The scan and the root name must both pass.
    return scanStrictXml (bytes, limits, &rootTag) && rootTag.rootIsProperties;
}
