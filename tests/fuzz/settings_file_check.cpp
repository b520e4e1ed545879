// Fuzz target: the check that the app makes on its settings file before the framework's
// properties reader is given it.

#include "app/SettingsFileCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes (reinterpret_cast<const char*> (data), size);

    // What the framework's parser would act on anywhere in the text must never pass.
    if (settingsFileIsSafeToRead (bytes) && bytes.find ("<!DOCTYPE") != std::string_view::npos)
        std::abort();

    return 0;
}
