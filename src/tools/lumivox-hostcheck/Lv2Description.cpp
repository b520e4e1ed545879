/*
 * Reads an LV2 bundle's description with lilv the way a host does. It loads the bundle into a
 * fresh world, picks the plug-in whose bundle URI is this folder, and copies its name, author,
 * types, writable patch properties (with ranges, units and menus) and preset labels into an
 * Lv2Description. When no plug-in is found, the result's error text carries the reason. The Reader
 * is declared first, so its world outlives every node the function holds.
 */
#include "Lv2Description.h"

#include <lilv/lilv.h>

#include <memory>

namespace
{
constexpr auto patchNs = "http://lv2plug.in/ns/ext/patch#";
constexpr auto presetsNs = "http://lv2plug.in/ns/ext/presets#";
constexpr auto unitsNs = "http://lv2plug.in/ns/extensions/units#";

// Deleters that let unique_ptr free lilv's nodes, node collections and world with their matching
// free calls.
struct NodeFree { void operator() (LilvNode* n) const noexcept { lilv_node_free (n); } };
struct NodesFree { void operator() (LilvNodes* n) const noexcept { lilv_nodes_free (n); } };
struct WorldFree { void operator() (LilvWorld* w) const noexcept { lilv_world_free (w); } };

using Node = std::unique_ptr<LilvNode, NodeFree>;
using Nodes = std::unique_ptr<LilvNodes, NodesFree>;

class Reader
{
public:
    Reader() : world (lilv_world_new()) {}

    Node uri (const juce::String& text) const { return Node (lilv_new_uri (world.get(), text.toRawUTF8())); }

    // The first object of (subject, predicate, anything), or null when there is none; the
    // predicate node built for the query is freed when the call returns.
    Node get (const LilvNode* subject, const juce::String& predicate) const
    {
        return Node (lilv_world_get (world.get(), subject, uri (predicate).get(), nullptr));
    }

    Nodes find (const LilvNode* subject, const juce::String& predicate, const LilvNode* object = nullptr) const
    {
        return Nodes (lilv_world_find_nodes (world.get(), subject, uri (predicate).get(), object));
    }

    juce::String text (const LilvNode* subject, const juce::String& predicate) const
    {
        const auto node = get (subject, predicate);
        return node != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (node.get())) : juce::String();
    }

    // A value only when the object is a float or int literal; a string literal such as "0.5" gives
    // nothing rather than a parsed number.
    std::optional<float> number (const LilvNode* subject, const juce::String& predicate) const
    {
        const auto node = get (subject, predicate);

        if (node == nullptr || ! (lilv_node_is_float (node.get()) || lilv_node_is_int (node.get())))
            return std::nullopt;

        return lilv_node_as_float (node.get());
    }

    std::unique_ptr<LilvWorld, WorldFree> world;
};

template <typename Fn>
void forEach (const LilvNodes* nodes, Fn&& fn)
{
    LILV_FOREACH (nodes, i, nodes)
        fn (lilv_nodes_get (nodes, i));
}
} // namespace

Lv2Description readLv2Description (const juce::File& bundle)
{
    Lv2Description result;
    Reader r;
    // lilv's bundle URIs are directory URIs ending in a separator, and the equality test below
    // compares against the URI built from this path.
    const auto bundlePath = juce::File::addTrailingSeparator (bundle.getFullPathName());
    const Node bundleUri (lilv_new_file_uri (r.world.get(), nullptr, bundlePath.toRawUTF8()));
    lilv_world_load_bundle (r.world.get(), bundleUri.get());

    const LilvPlugin* plugin = nullptr;
    const auto* plugins = lilv_world_get_all_plugins (r.world.get());

    // If several plug-ins have this bundle URI, the last one listed is kept.
    LILV_FOREACH (plugins, i, plugins)
        if (lilv_node_equals (lilv_plugin_get_bundle_uri (lilv_plugins_get (plugins, i)), bundleUri.get()))
            plugin = lilv_plugins_get (plugins, i);

    if (plugin == nullptr)
    {
        result.error = "no LV2 plug-in is described in " + bundlePath;
        return result;
    }

    const auto* pluginUri = lilv_plugin_get_uri (plugin);
    // Loads the plug-in's own data files so that properties, labels and presets described outside
    // the manifest are visible to the queries below.
    lilv_world_load_resource (r.world.get(), pluginUri);
    result.uri = lilv_node_as_uri (pluginUri);

    if (const Node name (lilv_plugin_get_name (plugin)); name != nullptr)
        result.name = juce::String::fromUTF8 (lilv_node_as_string (name.get()));
    if (const Node author (lilv_plugin_get_author_name (plugin)); author != nullptr)
        result.author = juce::String::fromUTF8 (lilv_node_as_string (author.get()));
    if (const Node email (lilv_plugin_get_author_email (plugin)); email != nullptr)
        result.authorEmail = juce::String::fromUTF8 (lilv_node_as_string (email.get()));

    forEach (r.find (pluginUri, LILV_NS_RDF "type").get(),
             [&] (const LilvNode* type) { result.types.add (lilv_node_as_uri (type)); });

    // Fetched once, so that each writable property can be marked readable by whether it appears in
    // this list.
    const auto readable = r.find (pluginUri, juce::String (patchNs) + "readable");

    forEach (r.find (pluginUri, juce::String (patchNs) + "writable").get(), [&] (const LilvNode* node)
    {
        Lv2Description::Property property;
        property.uri = lilv_node_as_uri (node);
        property.label = r.text (node, LILV_NS_RDFS "label");
        property.range = r.text (node, LILV_NS_RDFS "range");
        property.unit = r.text (node, juce::String (unitsNs) + "unit");
        property.minimum = r.number (node, LILV_NS_LV2 "minimum");
        property.maximum = r.number (node, LILV_NS_LV2 "maximum");
        property.defaultValue = r.number (node, LILV_NS_LV2 "default");
        property.readable = lilv_nodes_contains (readable.get(), node);

        forEach (r.find (node, LILV_NS_LV2 "scalePoint").get(), [&] (const LilvNode* point)
        {
            property.scalePoints.push_back ({ r.text (point, LILV_NS_RDFS "label"),
                                              r.number (point, LILV_NS_RDF "value") });
        });

        result.writableProperties.push_back (std::move (property));
    });

    // Presets are found as resources related to the plug-in and typed pset:Preset. Each preset's
    // files are loaded before its label is read, and a preset with no label adds an empty string.
    const auto presetClass = r.uri (juce::String (presetsNs) + "Preset");
    const Nodes presets (lilv_plugin_get_related (plugin, presetClass.get()));

    forEach (presets.get(), [&] (const LilvNode* preset)
    {
        lilv_world_load_resource (r.world.get(), preset);
        result.presetLabels.add (r.text (preset, LILV_NS_RDFS "label"));
    });

    return result;
}
