#pragma once

#include "presets/FactoryPresets.h"

// The bank's content, in bank order. getFactoryPresets builds it once and keeps it.
std::vector<FactoryPreset> buildFactoryPresetBank();
