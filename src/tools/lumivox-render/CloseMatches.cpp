/*
 * Suggests known names for a mistyped one and joins names into readable text for error messages.
 * findCloseMatches compares lowercase, trimmed text. It ranks candidates that contain the typed
 * text first, then the rest by edit distance, and drops those that are too far off. joinQuoted
 * turns the result into a quoted list joined with commas and a final "or".
 */
#include "CloseMatches.h"

#include <algorithm>
#include <vector>

namespace
{
// This is Levenshtein distance computed row by row. It keeps only two rows of m + 1 entries, so
// memory grows with the length of b alone.
int editDistance (const juce::String& a, const juce::String& b)
{
    const int n = a.length(), m = b.length();
    std::vector<int> previous ((size_t) m + 1), current ((size_t) m + 1);

    for (int j = 0; j <= m; ++j)
        previous[(size_t) j] = j;

    for (int i = 1; i <= n; ++i)
    {
        current[0] = i;
        for (int j = 1; j <= m; ++j)
        {
            const int substitution = previous[(size_t) j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[(size_t) j] = std::min ({ previous[(size_t) j] + 1, current[(size_t) j - 1] + 1, substitution });
        }
        // After the swap, previous holds the row just finished. When a is empty the loop never
        // runs and the result is the first row's last entry, m.
        std::swap (previous, current);
    }
    return previous[(size_t) m];
}
} // namespace

juce::StringArray findCloseMatches (const juce::String& typed, const juce::StringArray& candidates, int maxMatches)
{
    // Trimming and lowercasing make " Cutoff" and "cutoff" match alike.
    const auto wanted = typed.trim().toLowerCase();
    struct Scored { int score; int order; juce::String name; };
    std::vector<Scored> scored;

    for (int i = 0; i < candidates.size(); ++i)
    {
        const auto candidate = candidates[i].toLowerCase();
        // Empty typed text never counts as contained, so every candidate is then judged by
        // distance, which equals its own length.
        const bool contains = wanted.isNotEmpty() && candidate.contains (wanted);
        const int distance = editDistance (wanted, candidate);

        // Far-fetched candidates are no help: keep those within roughly half the name's length.
        if (! contains && distance > std::max (2, candidate.length() / 2))
            continue;

        // Containing candidates score -1, below any distance. The stable sort keeps ties in
        // candidate order, so two containing names stay in the order they were given.
        scored.push_back ({ contains ? -1 : distance, i, candidates[i] });
    }

    std::stable_sort (scored.begin(), scored.end(), [] (const Scored& a, const Scored& b) { return a.score < b.score; });

    juce::StringArray matches;
    for (const auto& s : scored)
        if (matches.size() < maxMatches)
            matches.add (s.name);
    return matches;
}

juce::String joinQuoted (const juce::StringArray& names)
{
    juce::String text;
    for (int i = 0; i < names.size(); ++i)
    {
        // Two names give "a" or "b", three give "a", "b" or "c", and one name has no separator at
        // all.
        if (i > 0)
            text << (i == names.size() - 1 ? " or " : ", ");
        text << "\"" << names[i] << "\"";
    }
    return text;
}
