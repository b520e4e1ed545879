#pragma once

#include "processor/ParameterIds.h"

#include <array>
#include <string>

// The block the processor saves for these raw values (in the order of ParamIDs::all): the
// framework's binary wrapper around the XML declaration and a "PARAMETERS" element with one
// "PARAM" child per parameter, ordered by identifier, each with its "id" and its "value".
// Byte for byte what the processor has always written for the same values.
std::string writeStateBlock (const std::array<float, ParamIDs::count>& rawValues);
