// A small LV2 host that plays the same held chord through Lumivox and through ZynAddSubFX
// (a clearly different synthesizer, here as the Debian package zynaddsubfx-lv2), both as LV2
// plug-ins in the same process, and reports the CPU time each takes. Each plays 8 notes of 24
// unison saws through a low-pass filter:
// - Lumivox: voices 24, filter type Lowpass at 2 kHz, everything else at its defaults
//   (Classic, 15 % drift), set through patch:Set messages as a host sends them;
// - ZynAddSubFX: its own default patch (one ADDsynth voice through its global filter), with
//   the voice's unison at 24, its wave a saw and the global low-pass at 2 kHz, restored as a
//   plug-in state built from the patch Zyn ships with its LV2 bundle.
//
//   lumivox-peer-bench <Lumivox.lv2 folder> [--seconds S] [--only lumivox|zyn]
//
// --only renders one plug-in and reports the seconds of audio it rendered: for counting
// instructions under valgrind with --toggle-collect='*renderMeasured*'.

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int sequenceBytes = 1 << 18; // room for a whole state in the output events, which ZynAddSubFX sends once
// These are the MIDI note numbers of the held chord; startChord sends them with velocities 90 to
// 97.
constexpr int chord[8] = { 36, 43, 48, 52, 55, 60, 64, 67 };
constexpr float cutoffHz = 2000.0f;

const char* const lumivoxUri = "https://orvane.com/plugins/lumivox";
const char* const zynUri = "http://zynaddsubfx.sourceforge.net";

[[noreturn]] void fail (const std::string& message)
{
    throw std::runtime_error (message);
}

// Measures CPU time of the calling thread only, so time spent in other threads is not counted.
// Work a plug-in schedules runs in this thread and is counted.
double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// The URID map both plug-ins share; ZynAddSubFX may map from its own threads.
class UridMap
{
public:
    LV2_URID map (const char* uri)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        const auto found = ids.find (uri);
        if (found != ids.end())
            return found->second;
        uris.emplace_back (uri);
        // IDs are handed out from 1 in order of first use, as the position in uris plus one, since
        // an LV2 URID of 0 means no URI.
        return ids[uri] = (LV2_URID) uris.size();
    }

    const char* unmap (LV2_URID id)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Zero and unknown IDs give nullptr.
        return id >= 1 && id <= uris.size() ? uris[id - 1].c_str() : nullptr;
    }

    // Capture-less lambdas become the C function pointers the features need. The handle carries
    // this, so the map must outlive every plug-in that uses it.
    LV2_URID_Map mapFeature { this, [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*> (h)->map (uri); } };
    LV2_URID_Unmap unmapFeature { this, [] (LV2_URID_Unmap_Handle h, LV2_URID id) { return static_cast<UridMap*> (h)->unmap (id); } };

private:
    std::mutex mutex;
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
};

// One instantiated plug-in with its ports connected, its worker run in the audio thread
// (as a host without a worker thread does) and a forge for its input events.
class Plugin
{
public:
    Plugin (LilvWorld* world, const LilvPlugin* plugin, UridMap& sharedUrids)
        : urids (sharedUrids), lilvPlugin (plugin)
    {
        const int32_t maxBlock = blockSize, sequenceSize = sequenceBytes;
        const float rate = (float) sampleRate;
        const auto atomInt = urids.map (LV2_ATOM__Int), atomFloat = urids.map (LV2_ATOM__Float);
        options = {
            { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_PARAMETERS__sampleRate), sizeof (float), atomFloat, &rate },
            { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), atomInt, &minBlock },
            { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), atomInt, &maxBlock },
            { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), atomInt, &maxBlock },
            { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), atomInt, &sequenceSize },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
        };

        // Work the plug-in schedules runs at once in the calling thread through work(). Its
        // responses wait in responses until run() delivers them.
        schedule.handle = this;
        schedule.schedule_work = [] (LV2_Worker_Schedule_Handle h, uint32_t size, const void* data)
        {
            return static_cast<Plugin*> (h)->work (size, data);
        };

        // boundedBlockLength carries no data; its presence alone promises blocks within the
        // minimum and maximum lengths given in the options.
        featureList = { { LV2_URID__map, &urids.mapFeature },
                        { LV2_URID__unmap, &urids.unmapFeature },
                        { LV2_OPTIONS__options, options.data() },
                        { LV2_BUF_SIZE__boundedBlockLength, nullptr },
                        { LV2_WORKER__schedule, &schedule } };
        for (auto& f : featureList)
            features.push_back (&f);
        // LV2 expects the feature array to end with a null pointer.
        features.push_back (nullptr);

        instance = lilv_plugin_instantiate (plugin, sampleRate, features.data());
        if (instance == nullptr)
            fail (std::string ("could not instantiate ") + lilv_node_as_uri (lilv_plugin_get_uri (plugin)));

        // A plug-in without the worker interface leaves worker null. Scheduling work then reports
        // an error, and no responses are delivered.
        worker = static_cast<const LV2_Worker_Interface*> (lilv_instance_get_extension_data (instance, LV2_WORKER__interface));
        connectPorts (world);
        // The forge writes event types and keys as URIDs from the same map the plug-ins use.
        lv2_atom_forge_init (&forge, &urids.mapFeature);
    }

    ~Plugin()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }

    Plugin (const Plugin&) = delete;
    Plugin& operator= (const Plugin&) = delete;

    LilvInstance* get() const { return instance; }
    LV2_URID map (const char* uri) { return urids.map (uri); }

    // Restores one string property of the plug-in's state through its state interface.
    void restoreString (const char* key, const std::string& value)
    {
        // The state interface is looked up on each call, and a plug-in lacking it is an error
        // rather than a skipped restore.
        const auto* state = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
        if (state == nullptr)
            fail ("the plug-in has no state interface");

        struct Source
        {
            LV2_URID key, type;
            const std::string* value;
        } source { urids.map (key), urids.map (LV2_ATOM__String), &value };

        // retrieve answers only the one key, as a string including its terminating zero, and gives
        // nullptr for any other key the plug-in asks for. source lives on this stack frame, which
        // outlasts the restore call.
        auto retrieve = [] (LV2_State_Handle h, uint32_t k, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
        {
            const auto* s = static_cast<const Source*> (h);
            if (k != s->key)
                return nullptr;
            *size = s->value->size() + 1;
            *type = s->type;
            *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
            return s->value->c_str();
        };

        if (state->restore (lilv_instance_get_handle (instance), retrieve, &source, 0, features.data()) != LV2_STATE_SUCCESS)
            fail ("the plug-in refused its state");
    }

    // Events for the next block: start writing them, then add them, then run.
    void beginEvents()
    {
        // Each block's input sequence is rewritten from the start of eventsIn, whose capacity is
        // sequenceBytes.
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (eventsIn.data()), sequenceBytes);
        lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
    }

    void addNoteOn (int note, int velocity)
    {
        // 0x90 is the note-on status byte for the first MIDI channel.
        const uint8_t message[3] = { 0x90, (uint8_t) note, (uint8_t) velocity };
        // Every event is stamped at frame 0, so all notes and settings take effect at the start of
        // the block.
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_atom (&forge, 3, urids.map (LV2_MIDI__MidiEvent));
        lv2_atom_forge_write (&forge, message, 3);
    }

    void addPatchSet (const std::string& property, float value)
    {
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &frame, 0, urids.map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
        // The property string is mapped to a URID as given, so it must be the full URI the plug-in
        // uses for that parameter.
        lv2_atom_forge_urid (&forge, urids.map (property.c_str()));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &frame);
    }

    void run()
    {
        // Closing the sequence frame fixes its size; events added since beginEvents reach the
        // plug-in only through this run.
        lv2_atom_forge_pop (&forge, &sequenceFrame);
        for (auto& out : eventsOut)
        {
            auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (out.data());
            sequence->atom.type = urids.map (LV2_ATOM__Chunk);
            // Following LV2 convention, each output sequence is marked as a Chunk sized to the
            // whole buffer, telling the plug-in how much room it may write. This is redone each
            // block because the plug-in overwrites the header with what it wrote.
            sequence->atom.size = sequenceBytes - (uint32_t) sizeof (LV2_Atom);
        }

        lilv_instance_run (instance, blockSize);

        if (worker != nullptr)
        {
            // Worker responses are delivered after run, and end_run follows; this is the order the
            // worker extension sets.
            for (const auto& response : responses)
                worker->work_response (lilv_instance_get_handle (instance), (uint32_t) response.size(), response.data());
            responses.clear();
            if (worker->end_run != nullptr)
                worker->end_run (lilv_instance_get_handle (instance));
        }
        // Reopens an empty sequence, so the next block has a valid one even if nothing is added.
        beginEvents();
    }

    const float* output (int channel) const { return audioOut[(size_t) channel].data(); }

private:
    void connectPorts (LilvWorld* world)
    {
        LilvNode* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
        LilvNode* controlClass = lilv_new_uri (world, LV2_CORE__ControlPort);
        LilvNode* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
        LilvNode* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);

        const auto ports = lilv_plugin_get_num_ports (lilvPlugin);
        // controls is sized once before any port is connected, so pointers into it stay valid. The
        // inner vectors of audioOut and eventsOut keep their storage when the outer vector grows,
        // so their pointers stay valid too.
        controls.resize (ports, 0.0f);
        for (uint32_t i = 0; i < ports; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (lilvPlugin, i);
            const bool input = lilv_port_is_a (lilvPlugin, port, inputClass);
            // Ports of any other class stay connected to nullptr.
            void* buffer = nullptr;

            if (lilv_port_is_a (lilvPlugin, port, audioClass))
            {
                if (input)
                    fail ("an instrument with an audio input");
                audioOut.emplace_back ((size_t) blockSize, 0.0f);
                buffer = audioOut.back().data();
            }
            else if (lilv_port_is_a (lilvPlugin, port, atomClass))
            {
                if (input)
                {
                    // Atom buffers are held as 64-bit words to keep the 8-byte alignment LV2 atoms
                    // need; 1 << 18 bytes is 32768 words.
                    eventsIn.assign (sequenceBytes / sizeof (uint64_t), 0);
                    buffer = eventsIn.data();
                }
                else
                {
                    eventsOut.emplace_back (sequenceBytes / sizeof (uint64_t), 0);
                    buffer = eventsOut.back().data();
                }
            }
            else if (lilv_port_is_a (lilvPlugin, port, controlClass))
            {
                LilvNode* defaultValue = nullptr;
                lilv_port_get_range (lilvPlugin, port, &defaultValue, nullptr, nullptr);
                // Control ports start at their declared default, or at 0 without one, and nothing
                // here changes them afterwards.
                controls[i] = defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f;
                lilv_node_free (defaultValue);
                buffer = &controls[i];
            }
            lilv_instance_connect_port (instance, i, buffer);
        }

        for (auto* node : { audioClass, controlClass, atomClass, inputClass })
            lilv_node_free (node);

        // Only an instrument with exactly two audio outputs and an event input can be driven here.
        if (audioOut.size() != 2 || eventsIn.empty())
            fail ("expected a stereo instrument with an event input");
    }

    LV2_Worker_Status work (uint32_t size, const void* data)
    {
        if (worker == nullptr)
            return LV2_WORKER_ERR_UNKNOWN;
        // respond copies each response, so the bytes outlive the call that handed them over.
        auto respond = [] (LV2_Worker_Respond_Handle h, uint32_t n, const void* d)
        {
            auto* self = static_cast<Plugin*> (h);
            const auto* bytes = static_cast<const uint8_t*> (d);
            self->responses.emplace_back (bytes, bytes + n);
            return LV2_WORKER_SUCCESS;
        };
        return worker->work (lilv_instance_get_handle (instance), respond, this, size, data);
    }

    UridMap& urids;
    const LilvPlugin* lilvPlugin;
    const int32_t minBlock = 1;
    std::vector<LV2_Options_Option> options;
    LV2_Worker_Schedule schedule {};
    std::vector<LV2_Feature> featureList;
    std::vector<const LV2_Feature*> features;
    LilvInstance* instance = nullptr;
    const LV2_Worker_Interface* worker = nullptr;
    std::vector<std::vector<uint8_t>> responses;

    std::vector<std::vector<float>> audioOut;
    std::vector<uint64_t> eventsIn;
    std::vector<std::vector<uint64_t>> eventsOut;
    std::vector<float> controls;
    LV2_Atom_Forge forge {};
    LV2_Atom_Forge_Frame sequenceFrame {};
};

std::string readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        fail ("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the one occurrence of `from` after `after` (or fails: a patch that does not look
// as expected must not be measured as if it did).
void replaceAfter (std::string& text, const std::string& after, const std::string& from, const std::string& to)
{
    // The search for from starts at the first occurrence of after, so only the first match past
    // that anchor is replaced. A missing anchor or value fails.
    const auto anchor = text.find (after);
    const auto at = anchor == std::string::npos ? anchor : text.find (from, anchor);
    if (at == std::string::npos)
        fail ("ZynAddSubFX's default patch does not hold " + from);
    text.replace (at, from.size(), to);
}

std::string floatBits (float value)
{
    // memcpy copies the float's bit pattern into an integer without breaking aliasing rules.
    // 2000.0f, for example, prints as 0x44FA0000.
    uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    char text[16];
    std::snprintf (text, sizeof text, "0x%08X", bits);
    return text;
}

// ZynAddSubFX's default patch (the first preset of its LV2 bundle) with the first ADDsynth
// voice as 24 unison saws and the global filter, an analogue two-pole low-pass, at 2 kHz.
std::string zynSupersawState (const LilvPlugin* plugin)
{
    const char* bundleUri = lilv_node_as_uri (lilv_plugin_get_bundle_uri (plugin));
    char* bundlePath = lilv_file_uri_parse (bundleUri, nullptr);
    const std::string presets = readFile (std::string (bundlePath) + "presets.ttl");
    lilv_free (bundlePath);

    // The state is the first triple-quoted string in presets.ttl. A missing opening or closing
    // quote ends the search with npos and fails.
    const auto begin = presets.find ("\"\"\"");
    const auto end = begin == std::string::npos ? begin : presets.find ("\"\"\"", begin + 3);
    if (end == std::string::npos)
        fail ("no state in ZynAddSubFX's presets.ttl");
    std::string xml = presets.substr (begin + 3, end - begin - 3);

    // The global filter is already an analogue (category 0) two-pole low-pass (type 2).
    replaceAfter (xml, "<FILTER>", "<par name=\"category\" value=\"0\" />", "<par name=\"category\" value=\"0\" />");
    // Replacing text with itself only checks that it is there, failing otherwise; the category
    // check before it works the same way.
    replaceAfter (xml, "<FILTER>", "<par name=\"type\" value=\"2\" />", "<par name=\"type\" value=\"2\" />");
    // exact_value holds the float's raw bits, written by floatBits so that it agrees with the new
    // decimal value.
    replaceAfter (xml, "<FILTER>", "<par_real name=\"basefreq\" value=\"30313.2\" exact_value=\"0x46ECD26C\" />",
                  "<par_real name=\"basefreq\" value=\"2000\" exact_value=\"" + floatBits (cutoffHz) + "\" />");
    // These three edits each take the first match after the voice 0 anchor, and each replaced
    // value must match the default text exactly.
    replaceAfter (xml, "<VOICE id=\"0\">", "<par name=\"unison_size\" value=\"1\" />", "<par name=\"unison_size\" value=\"24\" />");
    replaceAfter (xml, "<VOICE id=\"0\">", "<par name=\"base_function\" value=\"0\" />", "<par name=\"base_function\" value=\"3\" />");
    replaceAfter (xml, "<VOICE id=\"0\">", "<par name=\"base_function_par\" value=\"64\" />", "<par name=\"base_function_par\" value=\"127\" />");
    return xml;
}

struct Measured
{
    // energy sums squared output samples only to detect a silent plug-in. All three fields add up
    // over every call given the same Measured.
    double cpuSeconds = 0.0, audioSeconds = 0.0, energy = 0.0;
};

// The measured part, kept apart so that valgrind can count its instructions alone.
[[gnu::noinline]] void renderMeasured (Plugin& plugin, int blocks, Measured& result)
{
    const double start = threadSeconds();
    for (int b = 0; b < blocks; ++b)
    {
        plugin.run();
        for (int channel = 0; channel < 2; ++channel)
            result.energy += (double) plugin.output (channel)[blockSize / 2] * plugin.output (channel)[blockSize / 2];
    }
    result.cpuSeconds += threadSeconds() - start;
    // For example, 93 blocks of 512 samples at 48 kHz add 0.992 s.
    result.audioSeconds += blocks * blockSize / sampleRate;
}

void startChord (Plugin& plugin)
{
    for (int i = 0; i < 8; ++i)
        plugin.addNoteOn (chord[i], 90 + i);
}

void printRealTime (const char* name, const Measured& m)
{
    // The real-time factor is audio seconds over CPU seconds: 20 s rendered in 0.5 s of CPU prints
    // 40.0x and 25.0 ms per second.
    std::printf ("%s: %.1fx real time (%.1f ms of CPU per second of audio)\n", name, m.audioSeconds / m.cpuSeconds,
                 1000.0 * m.cpuSeconds / m.audioSeconds);
}

int runBenchmark (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: lumivox-peer-bench <Lumivox.lv2 folder> [--seconds S] [--only lumivox|zyn]\n";
        return 2;
    }

    std::string bundle = argv[1], only;
    double seconds = 20.0;
    // Options come in pairs after the bundle path; a final option without a value is ignored.
    for (int i = 2; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--seconds")
            seconds = std::strtod (argv[i + 1], nullptr);
        else if (option == "--only")
            only = argv[i + 1];
        else
            fail ("unknown option " + option);
    }
    // strtod gives 0 for text that is not a number, which this range check rejects, as it does
    // NaN.
    if (! (seconds > 0.0 && seconds < 3600.0) || (! only.empty() && only != "lumivox" && only != "zyn"))
        fail ("bad --seconds or --only");
    // The path is turned into a directory URI below and must end with a slash.
    if (bundle.back() != '/')
        bundle += '/';

    // Only the system's bundles and the given one: no other Lumivox build can take its place.
    setenv ("LV2_PATH", "/usr/lib/lv2", 1);
    LilvWorld* world = lilv_world_new();
    // All installed bundles load first, then the given bundle is added on top.
    lilv_world_load_all (world);
    LilvNode* bundleNode = lilv_new_file_uri (world, nullptr, bundle.c_str());
    lilv_world_load_bundle (world, bundleNode);
    lilv_node_free (bundleNode);

    auto find = [&] (const char* uri)
    {
        LilvNode* node = lilv_new_uri (world, uri);
        const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), node);
        lilv_node_free (node);
        if (plugin == nullptr)
            fail (std::string ("plug-in not found: ") + uri);
        return plugin;
    };

    UridMap urids;
    // The zyn plug-in is looked up even with --only lumivox, so it must be installed for either
    // mode.
    const LilvPlugin* zynPlugin = find (zynUri);
    auto lumivox = only != "zyn" ? std::make_unique<Plugin> (world, find (lumivoxUri), urids) : nullptr;
    auto zyn = only != "lumivox" ? std::make_unique<Plugin> (world, zynPlugin, urids) : nullptr;

    if (zyn)
    {
        // The state is restored before activation, then the chord is queued so that it plays in
        // the first block run.
        zyn->restoreString ("urn:distrho:state", zynSupersawState (zynPlugin));
        lilv_instance_activate (zyn->get());
        zyn->beginEvents();
        startChord (*zyn);
    }
    if (lumivox)
    {
        lilv_instance_activate (lumivox->get());
        lumivox->beginEvents();
        // Parameter URIs are the plug-in URI, a colon and the parameter ID.
        const std::string prefix = std::string (lumivoxUri) + ":";
        lumivox->addPatchSet (prefix + "voices", 24.0f);
        // These settings and the chord share the first block's sequence, all at frame 0, with the
        // settings written first.
        lumivox->addPatchSet (prefix + "filter_type", 0.0f);
        lumivox->addPatchSet (prefix + "filter_cutoff", cutoffHz);
        startChord (*lumivox);
    }

    // Past the attacks (and ZynAddSubFX's loading of its state) before measuring.
    const int roundBlocks = (int) (sampleRate / blockSize);
    Measured warmUp, lumivoxTime, zynTime;
    for (auto* p : { lumivox.get(), zyn.get() })
        if (p != nullptr)
            renderMeasured (*p, 2 * roundBlocks, warmUp);

    // Alternating one second at a time, so that both see the same machine.
    for (int round = 0; round < (int) std::ceil (seconds); ++round)
    {
        if (lumivox)
            renderMeasured (*lumivox, roundBlocks, lumivoxTime);
        if (zyn)
            renderMeasured (*zyn, roundBlocks, zynTime);
    }

    if (! only.empty())
    {
        const auto& rendered = only == "zyn" ? zynTime : lumivoxTime;
        // The warm-up is included because it is also rendered inside renderMeasured and so is
        // counted under valgrind.
        std::printf ("rendered %.3f s\n", rendered.audioSeconds + warmUp.audioSeconds);
    }
    else
    {
        std::printf ("8 notes of 24 unison saws through a low-pass, LV2 in one host, %.0f s each, one thread:\n", lumivoxTime.audioSeconds);
        printRealTime ("peer-lumivox", lumivoxTime);
        printRealTime ("peer-zynaddsubfx", zynTime);
        // The ratio is zyn's CPU seconds over lumivox's, so a value above 1 means Lumivox used
        // less.
        std::printf ("peer: Lumivox takes %.2fx less CPU than ZynAddSubFX\n", zynTime.cpuSeconds / lumivoxTime.cpuSeconds);
        // Flushing before the silence check makes sure the results are written out even when fail
        // throws.
        std::fflush (stdout);
        if (! (lumivoxTime.energy > 0.0 && zynTime.energy > 0.0))
            fail ("a plug-in stayed silent");
    }

    // Instances are freed before the world that holds their plug-in descriptions.
    zyn.reset();
    lumivox.reset();
    lilv_world_free (world);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    try
    {
        // Every fail throws a runtime_error that ends up here, giving a message and exit status 1.
        return runBenchmark (argc, argv);
    }
    catch (const std::exception& e)
    {
        std::cerr << "lumivox-peer-bench: " << e.what() << "\n";
        return 1;
    }
}
