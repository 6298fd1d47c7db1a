#pragma once

#include "docwindow/CrudePushButtonLikeView.h"

// A button of the toggle area; also its filler and security indicator.
class CVToggleAreaPushButton : public CrudePushButtonLikeView {
public:
    std::string DebugStr() const override { return "CVToggleAreaPushButton"; }

protected:
    ~CVToggleAreaPushButton() override = default;
};
