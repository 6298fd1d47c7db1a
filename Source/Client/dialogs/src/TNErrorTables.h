#pragma once

#include <cstddef>
#include <cstdint>

// One plain row of the error presentation: an engine code shown with one
// resource string in an alert template.
struct AlertRow {
    int16_t code;
    int16_t templateID;
    int16_t kind;
    int16_t list;
    int16_t index;
};

// Sorted by code.
extern const AlertRow kDisplayAlertRows[];
extern const size_t kDisplayAlertRowCount;
extern const int16_t kSilentCodes[];
extern const size_t kSilentCodeCount;

// A confirmation row: how its message is prepared.
struct ConfirmRow {
    enum Preparation : uint8_t {
        kPlain, kFileNameParam, kFileAndFileText, kWithErrorText, kNoPreparation, kCountIndexed,
        kNoPreparationResetLastError,
    };
    int16_t code;
    int16_t templateID;
    int16_t kind;
    int16_t list;
    int16_t index;
    Preparation preparation;
    bool focusSecond;
    int16_t explanation; // list 329, 0 none
};

extern const ConfirmRow kConfirmAlertRows[];
extern const size_t kConfirmAlertRowCount;
