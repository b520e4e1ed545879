#pragma once

#include <string>

// What the app's settings file is, as far as the framework's reader is concerned.
enum class SettingsFileVerdict
{
    absent,        // no file there: the framework starts fresh
    safeToRead,    // the framework may read it
    damaged,       // the framework must not be given it
    notExamined    // not a regular file, or not readable: left to the framework, which copes
};

// Reads at most the size bound of the file at that path and checks it (settingsFileIsSafeToRead).
SettingsFileVerdict examineSettingsFile (const std::string& path);

// Renames a damaged settings file beside itself ("<path>.damaged", or "<path>.damaged-2" and
// so on when that exists), never over an existing file, so that the user keeps it and the app
// can start with a fresh one. Returns the new path, or an empty string if it could not be moved.
std::string moveSettingsFileAside (const std::string& path);
