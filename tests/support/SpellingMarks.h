/*
 * Yields two word lists that a test can compare: the runs the text object marks, and the words the
 * hunspell command prints.
 */
#pragma once

#include "CommandOutput.h"
#include "text/XInteractiveText.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tn::test {

// The texts of the runs marked misspelled.
inline std::vector<std::string> Marked(const XInteractiveText& t)
{
    std::vector<std::string> out;
    std::u16string run;
    // Goes one step past the last character, so a run that reaches the end of the text is still
    // added; the length test keeps that step from querying a position.
    for (uint32_t i = 0; i <= t.GetLength(); ++i) {
        if (i < t.GetLength() && t.HasMisspellingAtPosition(i)) {
            run.push_back(t.GetString()[i]);
            continue;
        }
        if (!run.empty())
            out.push_back(Vireo::unistring(run).ToUTF8());
        run.clear();
    }
    return out;
}

// The words hunspell's American dictionary questions in the text, in order.
inline std::vector<std::string> HunspellList(const std::filesystem::path& folder, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the file is complete before
    // hunspell reads it.
    std::ofstream(folder / "hunspell-input.txt") << text;
    std::istringstream in(CommandOutput("hunspell -d en_US -l < '" + (folder / "hunspell-input.txt").string() + "'"));
    std::vector<std::string> out;
    for (std::string w; std::getline(in, w);)
        out.push_back(w);
    return out;
}

}
