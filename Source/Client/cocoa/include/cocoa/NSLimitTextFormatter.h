#pragma once

#include "AppKit/NSFormatter.h"

#include <cstdint>
#include <functional>
#include <string>

class NSObject;

// A field of at most textLimit characters (0 or less: no limit). An edit
// past the limit beeps, shows the over-long-text alert and restores the
// original text with the first textLimit characters selected.
class NSLimitTextFormatter : public NSFormatter {
    NS_DECLARE_CLASS(NSLimitTextFormatter)
public:
    NSLimitTextFormatter() = default;
    explicit NSLimitTextFormatter(int64_t limit) : m_textLimit(limit) {}
    void initWithTextLimit(int64_t limit) { m_textLimit = limit; }

    int64_t textLimit() const { return m_textLimit; }
    void setTextLimit(int64_t limit) { m_textLimit = limit; }

    // The empty text for no object, else the object's text.
    std::u16string stringForObjectValue(NSObject* value) const;
    bool getObjectValue(std::u16string& object, const std::u16string& text) const
    {
        object = text;
        return true;
    }
    bool isPartialStringValid(std::u16string& partial, NSRange& proposedSelection, const std::u16string& original,
        NSRange originalSelection) override;

    // Shows the alert for an over-long text (error 3951, the limit as its
    // parameter); the error presentation installs it.
    static void SetOverLimitAlert(std::function<void(int64_t limit)> alert);
    // Refused edits beep; headless, the beeps are counted.
    static int beepCount();

private:
    int64_t m_textLimit = 0;
};
