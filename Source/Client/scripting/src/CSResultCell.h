#pragma once

#include "CSDBCell.h"

// The peer of a cell of a window: go to enters the cell in its window.
class CSResultCell : public CSDBCell {
    NS_DECLARE_CLASS(CSResultCell)

public:
    void handleEventWithReplyAndResult(const AppleEvent& event, AppleEvent* reply, AEDesc* result) override;
};
