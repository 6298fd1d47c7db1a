#pragma once

#include "AppKit/NSColor.h"
#include "AppKit/NSFormatter.h"
#include "AppKit/NSObject.h"

#include <optional>
#include <string>
#include <vector>

// The attributes a run of text may carry; an empty member is absent.
struct NSTextAttributes {
    // The address of a link, as its absolute string.
    std::optional<std::string> link;
    NSRef<NSColor> foregroundColor;
    // 1 single.
    std::optional<NSInteger> underlineStyle;
};

// A text (UTF-8) with attributes over ranges of it, counted in UTF-16
// units as the text input and drawing code count them.
class NSAttributedString : public NSObject {
    NS_DECLARE_CLASS(NSAttributedString)
public:
    struct Run {
        NSRange range;
        NSTextAttributes attributes;
    };

    NSAttributedString() = default;
    explicit NSAttributedString(std::string text);
    NSAttributedString(std::string text, NSTextAttributes attributes);

    const std::string& string() const { return m_text; }
    NSUInteger length() const { return m_length; }
    // The runs attributes were given to, in the order they were added.
    const std::vector<Run>& runs() const { return m_runs; }

protected:
    // The range is cut to the text.
    void addRun(NSTextAttributes attributes, NSRange range);

private:
    std::string m_text;
    NSUInteger m_length = 0;
    std::vector<Run> m_runs;
};

class NSMutableAttributedString : public NSAttributedString {
    NS_DECLARE_CLASS(NSMutableAttributedString)
public:
    using NSAttributedString::NSAttributedString;

    void addAttributes(NSTextAttributes attributes, NSRange range) { addRun(std::move(attributes), range); }
};
