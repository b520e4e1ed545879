#include "app/SettingsFileGuard.h"

#include "app/SettingsFileCheck.h"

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

    ::unlink (from.c_str());
    return true;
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

    std::string bytes (maxSettingsFileBytes + 1, '\0');
    file.read (bytes.data(), (std::streamsize) bytes.size());

    if (file.bad())
        return SettingsFileVerdict::notExamined;

    bytes.resize ((std::size_t) file.gcount());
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
