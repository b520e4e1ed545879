#pragma once

#include "processor/ParameterIds.h"

#include <array>
#include <cstddef>
#include <optional>

// One stored raw value per parameter, in the order of ParamIDs::all; empty where the block
// holds no readable value for that parameter.
using StoredParameterValues = std::array<std::optional<float>, ParamIDs::count>;

// Reads a saved state block. Nothing if the block does not qualify: 8 bytes or fewer, no magic,
// a length field that is not above 0 as a signed number, a text (the first min(size - 8, length)
// bytes after the header, up to a zero byte) that is longer than the format's limit or is not
// a well-formed document of the strict XML reader, or a root that is not "PARAMETERS" (in any
// letter case).
//
// Of a qualifying block only the "PARAM" children of the root count: for each parameter, the
// first one whose "id" names it and whose "value" is a finite number. Other children, other
// attributes and deeper elements have no effect.
std::optional<StoredParameterValues> readStateBlock (const void* data, std::size_t size);
