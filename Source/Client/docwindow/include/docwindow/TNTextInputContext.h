#pragma once

#include "AppKit/NSEvent.h"

#include <string>
#include <vector>

// The input context of a root view: the allowed input-source locales, the
// selected keyboard source, and what the view asked of the input method.
class TNTextInputContext {
public:
    static constexpr const char* kAllRomanInputSourcesLocaleIdentifier = "NSAllRomanInputSourcesLocaleIdentifier";

    std::vector<std::string> allowedInputSourceLocales;
    std::string selectedKeyboardInputSource = "com.keyboard.default";
    int discardedMarkedTextCount = 0;
    int handledEventCount = 0;

    void discardMarkedText() { ++discardedMarkedTextCount; }
    void handleEvent(NSEvent& event) { (void)event; ++handledEventCount; }
};
