#pragma once

#include <cstdint>

class SETypeAheadWindowController;

// What the type-ahead list tells the text view it serves.
class SETypeAheadWindowDelegate {
public:
    // Not final: the selected row changed. Final: the user chose the row
    // (-1 when none is selected).
    virtual void typeAheadCompletionControllerSelectedIndexIsFinal(SETypeAheadWindowController& controller,
        int64_t index, bool isFinal) = 0;

protected:
    ~SETypeAheadWindowDelegate() = default;
};
