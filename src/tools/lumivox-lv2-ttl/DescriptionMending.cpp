#include "DescriptionMending.h"
#include "ParameterTurtle.h"

namespace
{
// Replaces the single occurrence of `from` by `to`. Text that already reads `to` is left as it
// is; for a removal (`to` empty) an absent `from` is the mended state.
bool replaceOnce (std::string& text, const std::string& from, const std::string& to)
{
    const auto at = text.find (from);

    if (at == std::string::npos)
        return to.empty() || text.find (to) != std::string::npos;

    if (text.find (from, at + 1) != std::string::npos)
        return false;

    text.replace (at, from.size(), to);
    return true;
}

// A statement block of the framework's files runs from its subject to the next blank line.
size_t endOfBlock (const std::string& text, size_t start)
{
    const auto blank = text.find ("\n\n", start);
    return blank == std::string::npos ? text.size() : blank + 1;
}

std::string mendParameters (std::string& dsp, const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    // The framework describes choices with menu entries valued 0, 0.5, 1 (their normalised
    // positions) inside a range of 0 to 2 (their indices), so a host's menu sent the wrong
    // choice. It also marks them with lv2:portProperty lv2:enumeration, which belongs to ports
    // only. Each parameter's block is written anew from the parameter itself.
    for (auto* p : parameters)
    {
        const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (p);

        if (parameter == nullptr)
            return "a parameter without a range cannot be described";

        const auto id = parameter->getParameterID().toStdString();
        const auto start = dsp.find ("plug:" + id + "\n\ta lv2:Parameter ;\n");

        if (start == std::string::npos)
            return "dsp.ttl does not describe the parameter \"" + id + "\"";

        const auto end = endOfBlock (dsp, start);
        const auto label = "\trdfs:label \"" + parameter->getName (1024).toStdString() + "\" ;\n";

        if (dsp.substr (start, end - start).find (label) == std::string::npos)
            return "dsp.ttl gives the parameter \"" + id + "\" another label";

        std::string error;
        const auto block = describeParameterInTurtle (*parameter, error);

        if (! error.empty())
            return error;

        dsp.replace (start, end - start, block);
    }

    size_t described = 0;

    for (auto at = dsp.find ("\ta lv2:Parameter ;\n"); at != std::string::npos; at = dsp.find ("\ta lv2:Parameter ;\n", at + 1))
        ++described;

    if (described != (size_t) parameters.size())
        return "dsp.ttl describes " + std::to_string (described) + " parameters, the plug-in has "
               + std::to_string (parameters.size());

    if (dsp.find ("lv2:enumeration") != std::string::npos)
        return "dsp.ttl still marks a parameter as an enumeration";

    return {};
}

std::string mendPlugin (std::string& dsp)
{
    // The maintainer and release are DOAP project properties; the plug-in is the project.
    if (! replaceOnce (dsp, "\ta lv2:InstrumentPlugin ;\n", "\ta lv2:InstrumentPlugin , doap:Project ;\n"))
        return "dsp.ttl does not type the plug-in as an lv2:InstrumentPlugin once";

    // An empty IRI names the description file itself: hosts showed its path as the maker's
    // e-mail address. There is no address to give, so there is none.
    if (! replaceOnce (dsp, "\t\tfoaf:mbox <> ;\n", ""))
        return "dsp.ttl gives the maintainer's mailbox more than once";

    return {};
}

std::string mendUi (std::string& ui)
{
    // ui:noUserResize is a feature the editor has (it keeps one size), not data the plug-in
    // hands out; the binary answers nothing for it.
    if (! replaceOnce (ui, "\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;\n",
                           "\t\topts:interface ,\n\t\tui:resize ;\n"))
        return "ui.ttl does not list the editor's extension data as expected";

    // opts:interface is extension data (listed above), not a feature a host could offer.
    if (! replaceOnce (ui, "\t\tui:noUserResize ,\n\t\topts:interface ,\n\t\topts:options ;\n",
                           "\t\tui:noUserResize ,\n\t\topts:options ;\n"))
        return "ui.ttl does not list the editor's optional features as expected";

    return {};
}

std::string mendManifest (std::string& manifest, const std::string& pluginUri)
{
    // The framework lists one preset per program. The processor has a single unnamed program
    // and ignores program changes, so this preset had no name and did nothing, and its state
    // key (":Program") is defined nowhere. Factory presets are chosen in the editor.
    const auto subject = "<" + pluginUri + ":preset";

    for (auto start = manifest.find (subject); start != std::string::npos; start = manifest.find (subject))
    {
        auto end = endOfBlock (manifest, start);
        const auto block = manifest.substr (start, end - start);

        if (block.find ("\ta pset:Preset ;\n") == std::string::npos
            || block.find ("<" + pluginUri + ":Program>") == std::string::npos)
            return "manifest.ttl holds a preset that is not one of the framework's program presets";

        if (end < manifest.size() && manifest[end] == '\n')
            ++end;

        manifest.erase (start, end - start);
    }

    return {};
}
} // namespace

std::string mendDescription (Lv2Description& description,
                             const juce::Array<juce::AudioProcessorParameter*>& parameters,
                             const std::string& pluginUri)
{
    for (const auto& error : { mendParameters (description.dsp, parameters),
                               mendPlugin (description.dsp),
                               mendUi (description.ui),
                               mendManifest (description.manifest, pluginUri) })
        if (! error.empty())
            return error;

    return {};
}
