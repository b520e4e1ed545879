/*
 * Writes stereo WAV through a hidden temporary file beside the target. open checks the target and
 * its folder, then creates the temporary file and a WAV writer that takes over the file stream.
 * write appends blocks. commit flushes, checks the stream status and renames the temporary file
 * over the target. The raw stream pointer is kept only to read write errors, because the writer
 * owns the stream.
 */
#include "WavFileOutput.h"

namespace
{
juce::String quoted (const juce::File& file) { return "\"" + file.getFullPathName() + "\""; }
}

WavFileOutput::~WavFileOutput()
{
    // The writer goes first because it owns and closes the stream, which must happen before the
    // temporary file is removed.
    writer.reset();
    temporary.reset(); // deletes the temporary file if it was not renamed
}

juce::Result WavFileOutput::open (const juce::File& targetFile, double sampleRate, SampleFormat format)
{
    // Stored before any check, so commit's message can still name the target after a failed open.
    target = targetFile;
    const auto folder = target.getParentDirectory();

    if (target.isDirectory())
        return juce::Result::fail ("cannot write " + quoted (target) + ": it is a folder");
    if (! folder.isDirectory())
        return juce::Result::fail ("cannot write " + quoted (target) + ": the folder " + quoted (folder) + " does not exist");
    // A missing target is fine; an existing one must be writable so that the final rename can
    // replace it.
    if (target.exists() && ! target.hasWriteAccess())
        return juce::Result::fail ("cannot write " + quoted (target) + ": the file is read-only");

    temporary = std::make_unique<juce::TemporaryFile> (target, juce::TemporaryFile::useHiddenFile);
    auto fileStream = std::make_unique<juce::FileOutputStream> (temporary->getFile());

    if (! fileStream->openedOk())
    {
        const auto reason = fileStream->getStatus().getErrorMessage();
        // The stream is closed before the temporary file is reset, so the file is not held open
        // when it is deleted.
        fileStream.reset();
        temporary.reset();
        return juce::Result::fail ("cannot write " + quoted (target) + ": "
                                   + (reason.isNotEmpty() ? reason : juce::String ("the folder is not writable")));
    }

    stream = fileStream.get();
    juce::WavAudioFormat wav;
    // Two channels, no metadata, quality index 0. If this fails, the stream still belongs to
    // fileStream and is reset below.
    writer.reset (wav.createWriterFor (fileStream.get(), sampleRate, 2, bitsPerSample (format), {}, 0));

    if (writer == nullptr)
    {
        fileStream.reset();
        temporary.reset();
        stream = nullptr;
        return juce::Result::fail ("cannot write " + quoted (target) + ": the WAV writer refused "
                                   + juce::String (sampleRate) + " Hz " + describeFormat (format));
    }

    // Released only once a writer exists; releasing it earlier would leave the stream unowned if
    // createWriterFor had failed.
    fileStream.release(); // the writer owns it now
    return juce::Result::ok();
}

bool WavFileOutput::write (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    // A block counts as written only if the writer took it and the stream has reported no error.
    // This is false after a failed open.
    return writer != nullptr && writer->writeFromAudioSampleBuffer (buffer, 0, numSamples) && stream->getStatus().wasOk();
}

juce::Result WavFileOutput::commit()
{
    if (writer == nullptr)
        return juce::Result::fail ("nothing to write to " + quoted (target));

    // Flushing writes the final header; any write error of the whole file shows in the stream.
    bool flushed = writer->flush();
    // The stream's own flush pushes buffered bytes to disk, so their errors show up in its status.
    stream->flush();
    flushed = flushed && stream->getStatus().wasOk();
    // Read before writer.reset, which destroys the stream.
    const auto reason = stream->getStatus().getErrorMessage();
    writer.reset();
    stream = nullptr;

    if (! flushed)
        return juce::Result::fail ("writing " + quoted (target) + " failed" + (reason.isNotEmpty() ? ": " + reason : juce::String()));

    // If the rename fails, the temporary file stays until the destructor removes it.
    if (! temporary->overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot move the finished file into place as " + quoted (target));

    return juce::Result::ok();
}
