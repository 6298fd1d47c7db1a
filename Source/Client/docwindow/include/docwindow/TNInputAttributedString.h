#pragma once

#include "AppKit/NSObject.h"

#include <optional>
#include <string>
#include <vector>

// Text with underline runs, as an input method hands over marked text.
// Indices count UTF-16 units.
class TNInputAttributedString : public NSObject {
    NS_DECLARE_CLASS(TNInputAttributedString)
public:
    struct UnderlineRun {
        NSUInteger location = 0;
        NSUInteger length = 0;
        std::optional<NSInteger> underlineStyle; // none: the attribute is absent
    };

    TNInputAttributedString(std::string text, std::vector<UnderlineRun> runs)
        : m_text(std::move(text)), m_runs(std::move(runs)) {}

    const std::string& string() const { return m_text; }
    const std::vector<UnderlineRun>& underlineRuns() const { return m_runs; }

private:
    std::string m_text; // UTF-8
    std::vector<UnderlineRun> m_runs;
};
