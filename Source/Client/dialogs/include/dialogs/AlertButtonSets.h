#pragma once

#include <cstdint>

// The button sets of the alert templates shown as standard system alerts.
// Button titles are list 329 indexes; 0 is no button.
struct AlertButtonSet {
    enum Mapping : uint8_t { kDirect, kSwapped, kAlways1, kAlways2, kExchange2And3 };
    uint32_t templateID;
    int16_t buttons[3];
    // Clean-up kind 1 in place of 2 for a button's title.
    bool cleanup1[3];
    Mapping mapping;
};

// Null when the template has no native button set.
const AlertButtonSet* ALERT_FindButtonSet(uint32_t templateID);
// The result of the pressed position (1 to 3) under the set's mapping.
int ALERT_MapButton(const AlertButtonSet& set, int position);
// Title of a native alert (list 329).
int16_t ALERT_TitleIndex(uint32_t templateID);
