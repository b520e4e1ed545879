#pragma once

#include <cstddef>
#include <string_view>

// The app's settings file is read by the framework's properties reader, whose XML parser must
// never see a document type (a self-referring entity recurses until the stack overflows),
// deep nesting (the same), or text it misreads. This says whether the file's bytes may be
// handed to it: empty, or a well-formed UTF-8 XML document of the strict XML reader whose root
// is "PROPERTIES" (in any letter case, as the framework takes it), within a size and depth
// bound, without CDATA sections or processing instructions (the framework never writes them),
// and without the byte sequences "<!DOCTYPE" or a second "<?xml" anywhere, even inside a
// comment: the framework's parser looks for both across the whole text.
bool settingsFileIsSafeToRead (std::string_view bytes);

// Far beyond any real settings file (a few kilobytes).
inline constexpr std::size_t maxSettingsFileBytes = 4 << 20;
