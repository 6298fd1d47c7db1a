#pragma once

#include "framework/CMacLinkControl.h"

#include "Plinth/unistring.h"

// A link that opens the help page of its topic.
class CHelpLinkControl : public XLinkControl {
    MAC_DECLARE_DYNCREATE(CHelpLinkControl)
public:
    CHelpLinkControl() = default;
    void DoLinkAction() override;

    Vireo::unistring mHelpTopic;
};
