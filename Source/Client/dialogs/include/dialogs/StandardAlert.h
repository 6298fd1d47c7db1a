#pragma once

#include "Plinth/unistring.h"

#include <optional>

// The system's standard alert as the alerts use it: a title, a message, an
// optional informative text and up to three buttons tagged with their
// positions. Answers the pressed position; the last request is kept so
// that scripted runs can read what was asked.
struct StandardAlertRequest {
    Vireo::unistring title;
    Vireo::unistring message;
    std::optional<Vireo::unistring> informative;
    bool critical = true;
    // Titles by position 1 to 3; absent buttons are skipped.
    std::optional<Vireo::unistring> buttons[3];
    // Position whose key equivalent is Escape, 0 for none.
    int escapeButton = 0;
};

int ALERT_ShowStandardAlert(const StandardAlertRequest& request);

// The last alert shown, for the alert answerer of tests and scripts.
const std::optional<StandardAlertRequest>& LastStandardAlert();
void ClearLastStandardAlert();
