// Fuzz target: the processor's state block reader and writer.
//
// Each input is read twice: as a whole block (the header rules) and as the XML text inside a
// good header (where the reader does most of its work). Whatever is read must be a finite
// float, and the block written from the values read must read back to exactly those values.

#include "processor/StateBlockReader.h"
#include "processor/StateBlockWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void checkValues (const StoredParameterValues& values)
{
    std::array<float, ParamIDs::count> raw {};

    for (size_t i = 0; i < values.size(); ++i)
    {
        if (values[i].has_value() && ! std::isfinite (*values[i]))
            std::abort();
        raw[i] = values[i].value_or (0.5f);
    }

    const auto block = writeStateBlock (raw);
    const auto reread = readStateBlock (block.data(), block.size());

    if (! reread.has_value())
        std::abort();

    for (size_t i = 0; i < raw.size(); ++i)
        if (! (*reread)[i].has_value() || std::memcmp (&*(*reread)[i], &raw[i], sizeof (float)) != 0)
            std::abort();
}

void read (const void* data, size_t size)
{
    if (const auto values = readStateBlock (data, size))
        checkValues (*values);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    read (data, size);

    std::string block = "VC2!";
    for (int shift = 0; shift < 32; shift += 8)
        block += (char) ((size >> shift) & 0xFF);
    block.append (reinterpret_cast<const char*> (data), size);
    block += '\0';
    read (block.data(), block.size());

    return 0;
}
