/*
 * Checks that a text is a well-formed XML document within given limits and reports each start tag
 * to a visitor. scanStrictXml runs a StrictXmlScanner, which first refuses oversized text and any
 * byte sequence that is not XML-allowed UTF-8. It then walks an optional declaration, comments and
 * processing instructions, and the root element. A stack of open element names makes each end tag
 * close the innermost one. Attribute values are checked for valid references but passed on raw,
 * and resolveXmlReferences turns them into text afterwards. Names and values are views into the
 * scanned text, and the attribute list is reused, so a visitor must copy what it keeps beyond its
 * call.
 */
#include "processor/StrictXml.h"

#include <algorithm>
#include <cstdint>

namespace
{
bool isXmlChar (std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Every byte sequence is a whole, shortest-form UTF-8 character that XML allows.
bool isXmlUtf8 (std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.data());
    const auto size = text.size();
    std::size_t i = 0;

    while (i < size)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            if (! isXmlChar (lead))
                return false;
            ++i;
            continue;
        }

        std::size_t length = 0;
        std::uint32_t c = 0;

        // Continuation bytes, 0xC0, 0xC1 and anything above 0xF4 are refused as lead bytes.
        // Decoded values under 0x800 for three bytes, or under 0x10000 for four, are overlong
        // forms. isXmlChar then removes surrogates, 0xFFFE, 0xFFFF and anything past 0x10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF)      { length = 2; c = lead & 0x1Fu; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; c = lead & 0x0Fu; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; c = lead & 0x07u; }
        else return false;

        // A sequence cut off by the end of the text fails.
        if (size - i < length)
            return false;

        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = bytes[i + k];
            if ((next & 0xC0u) != 0x80u)
                return false;
            c = (c << 6) | (next & 0x3Fu);
        }

        if ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) || ! isXmlChar (c))
            return false;

        i += length;
    }

    return true;
}

bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isAsciiLetter (char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit (char c) { return c >= '0' && c <= '9'; }
bool isNameStart (char c) { return isAsciiLetter (c) || c == '_' || c == ':'; }
bool isNameChar (char c) { return isNameStart (c) || isDigit (c) || c == '-' || c == '.'; }

int hexDigitValue (char c)
{
    if (isDigit (c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character a reference at text[pos] (just after the '&') stands for; advances pos past
// the ';'. Returns false for anything but the five predefined entities and numeric references
// to characters that XML allows.
// `anyCharacter` also takes references to characters that XML 1.0 leaves out (control
// characters), as the framework writes them for such characters in the values it stores.
bool readReference (std::string_view text, std::size_t& pos, std::uint32_t& character, bool anyCharacter = false)
{
    // pos moves past the ';' before the body is judged; every caller stops on a false result, so
    // that position is not used further.
    const auto end = text.find (';', pos);
    if (end == std::string_view::npos || end == pos)
        return false;

    const auto body = text.substr (pos, end - pos);
    pos = end + 1;

    if (body[0] != '#')
    {
        if (body == "lt")   { character = '<';  return true; }
        if (body == "gt")   { character = '>';  return true; }
        if (body == "amp")  { character = '&';  return true; }
        if (body == "apos") { character = '\''; return true; }
        if (body == "quot") { character = '"';  return true; }
        return false;
    }

    // Only a lowercase 'x' marks hex: "&#X41;" fails because 'X' is not a decimal digit.
    const bool hex = body.size() > 1 && body[1] == 'x';
    const auto digits = body.substr (hex ? 2 : 1);
    if (digits.empty())
        return false;

    std::uint32_t value = 0;

    for (const char c : digits)
    {
        const int digit = hex ? hexDigitValue (c) : (isDigit (c) ? c - '0' : -1);
        if (digit < 0)
            return false;
        value = value * (hex ? 16u : 10u) + (std::uint32_t) digit;
        // Checked after every digit, so the value never exceeds 0x10FFFF * 16 + 15 and cannot
        // wrap.
        if (value > 0x10FFFF)
            return false;
    }

    character = value;
    // With anyCharacter, "&#x1;" is accepted; only zero and surrogates are refused.
    if (anyCharacter)
        return value != 0 && ! (value >= 0xD800 && value <= 0xDFFF);
    return isXmlChar (value);
}

// Standard UTF-8 encoding in one to four bytes; the values passed here are ones readReference
// accepted, so they are at most 0x10FFFF.
void appendUtf8 (std::string& out, std::uint32_t c)
{
    if (c < 0x80)
    {
        out += (char) c;
    }
    else if (c < 0x800)
    {
        out += (char) (0xC0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xE0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3F));
        out += (char) (0x80 | (c & 0x3F));
    }
    else
    {
        out += (char) (0xF0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3F));
        out += (char) (0x80 | ((c >> 6) & 0x3F));
        out += (char) (0x80 | (c & 0x3F));
    }
}

class StrictXmlScanner
{
public:
    StrictXmlScanner (std::string_view textToScan, const XmlLimits& limitsToUse, XmlElementVisitor* visitorToCall)
        : text (textToScan), limits (limitsToUse), visitor (visitorToCall)
    {
    }

    bool scan()
    {
        // The size limit is checked before the UTF-8 walk, so an oversized text is refused without
        // being read.
        if (text.size() > limits.maxBytes || ! isXmlUtf8 (text))
            return false;

        pos = utf8ByteOrderMarkLength (text);
        skipSpaces();

        // A declaration is recognised only as "<?xml" followed by a space or '?', and it is
        // skipped to its "?>" without its contents being checked. "<?xml-x" is left to readMisc as
        // an ordinary processing instruction.
        if (startsWith ("<?xml") && pos + 5 < text.size() && (isSpace (text[pos + 5]) || text[pos + 5] == '?'))
            if (! skipPast ("?>"))
                return false;

        // A "<!DOCTYPE" fails here because '!' cannot start a name in readStartTag, so no document
        // type and no entities beyond the five predefined ones are ever taken.
        return readMisc() && startsWith ("<") && readRootElement() && readMisc() && pos == text.size();
    }

private:
    bool startsWith (std::string_view prefix) const { return text.substr (pos, prefix.size()) == prefix; }
    bool atEnd() const { return pos >= text.size(); }

    bool skipSpaces()
    {
        const auto start = pos;
        while (! atEnd() && isSpace (text[pos]))
            ++pos;
        return pos != start;
    }

    bool skipPast (std::string_view terminator)
    {
        const auto found = text.find (terminator, pos);
        if (found == std::string_view::npos)
            return false;
        pos = found + terminator.size();
        return true;
    }

    std::string_view readName()
    {
        const auto start = pos;
        // Names are ASCII only: a letter, '_' or ':' to start, then also digits, '-' and '.'. Any
        // byte above 0x7F ends or refuses a name.
        if (atEnd() || ! isNameStart (text[pos]))
            return {};
        while (! atEnd() && isNameChar (text[pos]))
            ++pos;
        return text.substr (start, pos - start);
    }

    // Whitespace, comments and processing instructions, outside the root element.
    bool readMisc()
    {
        for (;;)
        {
            skipSpaces();

            if (startsWith ("<!--"))
            {
                if (! readComment())
                    return false;
            }
            else if (startsWith ("<?"))
            {
                if (! readProcessingInstruction())
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    bool readComment()
    {
        pos += 4;
        // The first "--" after the opening must be the closing "-->", so a comment that contains
        // "--" fails, as does one that is never closed.
        const auto dashes = text.find ("--", pos);
        if (dashes == std::string_view::npos || dashes + 2 >= text.size() || text[dashes + 2] != '>')
            return false;
        pos = dashes + 3;
        return true;
    }

    bool readProcessingInstruction()
    {
        if (! limits.allowProcessingInstructions)
            return false;

        pos += 2;
        const auto target = readName();

        // A target of "xml" in any letter case is reserved and fails. A target must be followed
        // either directly by "?>" or by whitespace and then content up to "?>".
        if (target.empty() || (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l'))
            return false;

        if (startsWith ("?>"))
        {
            pos += 2;
            return true;
        }

        return skipSpaces() && skipPast ("?>");
    }

    bool readCData()
    {
        if (! limits.allowCData)
            return false;

        // Nine characters: "<![CDATA[". The section's contents are skipped unchecked up to "]]>".
        pos += 9;
        return skipPast ("]]>");
    }

    bool skipReference()
    {
        ++pos;
        std::uint32_t character = 0;
        return readReference (text, pos, character, limits.allowControlCharacterReferences);
    }

    bool readRootElement()
    {
        if (! readStartTag())
            return false;

        // Ends once the root's end tag pops the last name; a root written as "<a/>" is never
        // pushed, so the loop does not run.
        while (! openElements.empty())
        {
            if (! readCharacterData())
                return false;

            if (startsWith ("</"))
            {
                if (! readEndTag())
                    return false;
            }
            else if (startsWith ("<!--"))
            {
                if (! readComment())
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (! readCData())
                    return false;
            }
            else if (startsWith ("<?"))
            {
                if (! readProcessingInstruction())
                    return false;
            }
            else if (! readStartTag())
            {
                return false;
            }
        }

        return true;
    }

    // Text up to the next '<'; false if the document ends first or the text is not allowed.
    bool readCharacterData()
    {
        while (! atEnd())
        {
            const char c = text[pos];

            if (c == '<')
                return true;

            if (c == '&')
            {
                if (! skipReference())
                    return false;
            }
            else if (c == ']' && startsWith ("]]>"))
            {
                // A "]]>" may not appear in character data.
                return false;
            }
            else
            {
                ++pos;
            }
        }

        // Reaching the end here means an element is still open.
        return false;
    }

    bool readStartTag()
    {
        ++pos;
        const auto name = readName();
        if (name.empty())
            return false;

        attributes.clear();
        bool empty = false;

        for (;;)
        {
            const bool spaced = skipSpaces();

            if (startsWith ("/>"))
            {
                pos += 2;
                empty = true;
                break;
            }

            if (startsWith (">"))
            {
                ++pos;
                break;
            }

            // Every attribute needs whitespace before it: "<a b='1'c='2'>" fails at c.
            if (! spaced || attributes.size() >= limits.maxAttributesPerElement)
                return false;

            XmlAttribute attribute;
            if (! readAttribute (attribute))
                return false;
            attributes.push_back (attribute);
        }

        if (! attributeNamesAreUnique())
            return false;

        // The depth passed to the visitor is the number of open ancestors, 0 for the root. An
        // element at maxDepth or deeper fails before it is reported.
        const auto depth = (int) openElements.size();
        if (depth >= limits.maxDepth)
            return false;

        // The visitor sees an element before its contents are read, so it is called even for
        // documents that fail later.
        if (visitor != nullptr)
            visitor->elementStarted (depth, name, attributes);

        // Only elements with content are pushed, since "/>" needs no end tag.
        if (! empty)
            openElements.push_back (name);

        return true;
    }

    bool readAttribute (XmlAttribute& attribute)
    {
        attribute.name = readName();
        if (attribute.name.empty())
            return false;

        skipSpaces();
        if (! startsWith ("="))
            return false;
        ++pos;
        skipSpaces();

        if (atEnd() || (text[pos] != '"' && text[pos] != '\''))
            return false;

        const char quote = text[pos++];
        const auto start = pos;

        // The closing quote must match the opening one, so the other kind of quote may appear
        // inside. A raw '<' is refused, and each '&' must start a reference that readReference
        // accepts.
        while (! atEnd() && text[pos] != quote)
        {
            if (text[pos] == '<')
                return false;

            if (text[pos] == '&')
            {
                if (! skipReference())
                    return false;
            }
            else
            {
                ++pos;
            }
        }

        if (atEnd())
            return false;

        // References stay unresolved in rawValue.
        attribute.rawValue = text.substr (start, pos - start);
        ++pos;
        return true;
    }

    bool attributeNamesAreUnique()
    {
        if (attributes.size() < 2)
            return true;

        // Sorting a copy of the names puts any duplicates next to each other. The member vector is
        // cleared and refilled for each element.
        names.clear();
        for (const auto& attribute : attributes)
            names.push_back (attribute.name);

        std::sort (names.begin(), names.end());
        return std::adjacent_find (names.begin(), names.end()) == names.end();
    }

    bool readEndTag()
    {
        pos += 2;
        const auto name = readName();
        skipSpaces();

        // The end tag must repeat the innermost open name exactly; whitespace is allowed before
        // the '>'.
        if (name.empty() || name != openElements.back() || ! startsWith (">"))
            return false;

        ++pos;
        openElements.pop_back();
        return true;
    }

    std::string_view text;
    const XmlLimits& limits;
    XmlElementVisitor* visitor;
    std::size_t pos = 0;
    std::vector<std::string_view> openElements;
    std::vector<XmlAttribute> attributes;
    std::vector<std::string_view> names;
};
} // namespace

bool scanStrictXml (std::string_view text, const XmlLimits& limits, XmlElementVisitor* visitor)
{
    return StrictXmlScanner (text, limits, visitor).scan();
}

std::string resolveXmlReferences (std::string_view rawValue)
{
    std::string resolved;
    resolved.reserve (rawValue.size());

    for (std::size_t pos = 0; pos < rawValue.size();)
    {
        if (rawValue[pos] != '&')
        {
            resolved += rawValue[pos++];
            continue;
        }

        ++pos;
        std::uint32_t character = 0;
        // readReference runs here without anyCharacter; on a reference it refuses, the text
        // resolved so far is returned.
        if (! readReference (rawValue, pos, character))
            break; // not reached for a value the scanner accepted

        appendUtf8 (resolved, character);
    }

    return resolved;
}

std::size_t utf8ByteOrderMarkLength (std::string_view text)
{
    return text.substr (0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

bool xmlNamesEqualIgnoringCase (std::string_view name, std::string_view wanted)
{
    // Only ASCII letters are folded; all other bytes must match exactly.
    const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; };

    return name.size() == wanted.size()
        && std::equal (name.begin(), name.end(), wanted.begin(), [&] (char a, char b) { return lower (a) == lower (b); });
}
