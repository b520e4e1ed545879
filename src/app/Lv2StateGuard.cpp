// The LV2 plug-in's entry point, built into the LV2 binary only (not into the shared code).
//
// The framework's LV2 wrapper restores a host's saved state by decoding the stored text
// ("<byte count>.<base-64 characters>") with a decoder that sizes its buffer from the count
// before it looks at the characters: a damaged session holding a negative or enormous count
// ends the host with an allocation failure. This entry point hands out the framework's own
// descriptor with one change: a restore first looks at the stored text, and text that cannot
// be decoded safely is ignored, as every state the synthesizer cannot use is. Instances,
// audio, saving and the editor are the framework's, untouched.
//
// The build renames the framework's entry point to lumivoxFrameworkLv2Descriptor (a compile
// definition on the LV2 target), so that this one can take the name hosts look for.

#undef lv2_descriptor

#include "app/StoredStateCheck.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

extern "C" __attribute__ ((visibility ("hidden"))) const LV2_Descriptor* lumivoxFrameworkLv2Descriptor (uint32_t index);

namespace
{
const LV2_Descriptor& framework() { return *lumivoxFrameworkLv2Descriptor (0); }

const LV2_State_Interface& frameworkState()
{
    return *static_cast<const LV2_State_Interface*> (framework().extension_data (LV2_STATE__interface));
}

// What an instance's restore needs to find the stored text: the key the framework stores it
// under and the type it has, as the host's URID map numbers them.
struct StateKeys
{
    LV2_URID text = 0, stringType = 0;
};

std::mutex instancesLock;
std::map<LV2_Handle, StateKeys> instances;

bool canBeDecodedSafely (const void* value, size_t size)
{
    // The framework stores the text with its terminating zero.
    const auto* text = static_cast<const char*> (value);
    const auto length = size > 0 && text[size - 1] == 0 ? size - 1 : size;

    return storedStateDecodesSafely (std::string_view (text, length));
}

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath, const LV2_Feature* const* features)
{
    auto* handle = framework().instantiate (&framework(), sampleRate, bundlePath, features);

    for (auto* const* f = features; handle != nullptr && f != nullptr && *f != nullptr; ++f)
    {
        if (std::strcmp ((*f)->URI, LV2_URID__map) == 0)
        {
            const auto* map = static_cast<const LV2_URID_Map*> ((*f)->data);
            const StateKeys keys { map->map (map->handle, (std::string (framework().URI) + ":StateString").c_str()),
                                   map->map (map->handle, LV2_ATOM__String) };
            const std::lock_guard<std::mutex> lock (instancesLock);
            instances[handle] = keys;
        }
    }

    return handle;
}

void cleanup (LV2_Handle handle)
{
    {
        const std::lock_guard<std::mutex> lock (instancesLock);
        instances.erase (handle);
    }

    framework().cleanup (handle);
}

LV2_State_Status restore (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                          uint32_t flags, const LV2_Feature* const* features)
{
    StateKeys keys;

    {
        const std::lock_guard<std::mutex> lock (instancesLock);

        if (const auto it = instances.find (handle); it != instances.end())
            keys = it->second;
    }

    size_t size = 0;
    uint32_t type = 0, valueFlags = 0;
    const auto* value = keys.text != 0 ? retrieve (state, keys.text, &size, &type, &valueFlags) : nullptr;

    if (value != nullptr && type == keys.stringType && ! canBeDecodedSafely (value, size))
        return LV2_STATE_SUCCESS;

    return frameworkState().restore (handle, retrieve, state, flags, features);
}

const void* extensionData (const char* uri)
{
    if (std::strcmp (uri, LV2_STATE__interface) == 0)
    {
        static const LV2_State_Interface guarded { frameworkState().save, restore };
        return &guarded;
    }

    return framework().extension_data (uri);
}
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    if (index != 0)
        return nullptr;

    static const LV2_Descriptor guarded { framework().URI, instantiate, framework().connect_port, framework().activate,
                                          framework().run, framework().deactivate, cleanup, extensionData };
    return &guarded;
}
