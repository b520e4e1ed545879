#include "app/SettingsFileGuard.h"

#include "app/SettingsFileCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Renames without ever replacing an existing file. Fails with EEXIST if the target exists.
bool renameWithoutReplacing (const std::string& from, const std::string& to)
{
   #if defined (__linux__)
    if (::renameat2 (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;

    // Older kernels and some file systems know no such flag; a new hard link cannot replace
    // anything either.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
   #endif

    if (::link (from.c_str(), to.c_str()) != 0)
        return false;

    if (::unlink (from.c_str()) == 0)
        return true;

    // The file would stay where the framework reads it: undo the link and report the failure.
    const auto error = errno;
    ::unlink (to.c_str());
    errno = error;
    return false;
}
} // namespace

SettingsFileVerdict examineSettingsFile (const std::string& path)
{
    struct stat info {};

    if (::stat (path.c_str(), &info) != 0)
        return errno == ENOENT ? SettingsFileVerdict::absent : SettingsFileVerdict::notExamined;

    if (! S_ISREG (info.st_mode))
        return SettingsFileVerdict::notExamined;

    std::ifstream file (path, std::ios::binary);
    if (! file)
        return SettingsFileVerdict::notExamined;

    // Read in pieces up to one byte past the bound, so a small file costs a small buffer and
    // one too large is still seen as such.
    std::string bytes;
    char piece[1 << 16];

    while (bytes.size() <= maxSettingsFileBytes && file.read (piece, sizeof (piece)).gcount() > 0)
        bytes.append (piece, (std::size_t) std::min<std::streamsize> (file.gcount(), (std::streamsize) (maxSettingsFileBytes + 1 - bytes.size())));

    if (file.bad())
        return SettingsFileVerdict::notExamined;

    return settingsFileIsSafeToRead (bytes) ? SettingsFileVerdict::safeToRead : SettingsFileVerdict::damaged;
}

std::string moveSettingsFileAside (const std::string& path)
{
    for (int attempt = 1; attempt <= 1000; ++attempt)
    {
        const auto target = path + ".damaged" + (attempt == 1 ? std::string() : "-" + std::to_string (attempt));

        if (renameWithoutReplacing (path, target))
            return target;

        if (errno != EEXIST)
            break;
    }

    return {};
}
