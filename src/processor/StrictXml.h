#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A small, strict reader for the XML in which outside data reaches the program (state blocks,
// the app's settings file). It takes well-formed UTF-8 XML without a document type: an optional
// XML declaration, elements with attributes, text, comments, the five predefined entities and
// numeric character references, and, where the caller allows them, CDATA sections and
// processing instructions. Names are plain ASCII. Anything else, or anything beyond the limits,
// fails the whole document.
//
// It reads in one pass without recursion and keeps nothing but the names of the open elements,
// so its time is linear in the text (attribute names are sorted per element to find
// duplicates) and its memory is bounded by the limits.

struct XmlAttribute
{
    std::string_view name;
    std::string_view rawValue; // the text between the quotes, references not yet resolved
};

struct XmlLimits
{
    std::size_t maxBytes = 1 << 20;
    int maxDepth = 16;                          // open elements at once, the root included
    std::size_t maxAttributesPerElement = 1 << 15;
    bool allowCData = true;
    bool allowProcessingInstructions = true;
    // Numeric references to any character but zero and the surrogates, control characters
    // included (not well-formed XML 1.0, but what the framework writes for them).
    bool allowControlCharacterReferences = false;
};

class XmlElementVisitor
{
public:
    virtual ~XmlElementVisitor() = default;

    // Called for each start tag once its attributes are known to be well-formed; depth 0 is the
    // root. The rest of the document may still fail, so a visitor only collects, and its caller
    // acts on what was collected once the whole scan succeeded.
    virtual void elementStarted (int depth, std::string_view name, const std::vector<XmlAttribute>& attributes) = 0;
};

// True if the text is such a document within the limits. The visitor may be null.
bool scanStrictXml (std::string_view text, const XmlLimits& limits, XmlElementVisitor* visitor);

// The value of an attribute that scanStrictXml accepted, with its references resolved.
std::string resolveXmlReferences (std::string_view rawValue);

// The byte length of the UTF-8 byte order mark at the start of the text (3), or 0.
std::size_t utf8ByteOrderMarkLength (std::string_view text);

// Compares two ASCII names without regard to letter case, as the framework compares tag names.
bool xmlNamesEqualIgnoringCase (std::string_view name, std::string_view wanted);
