#pragma once

#include "AppKit/NSView.h"

// The strip along the top of a document window that holds its status area.
class TNOuterStatusViewCocoa : public NSView {
    NS_DECLARE_CLASS(TNOuterStatusViewCocoa)
public:
    TNOuterStatusViewCocoa() = default;

    int16_t userMode() const { return m_mode; }
    void setUserMode(int16_t mode) { m_mode = mode; }
    void drawRect(CGContext& context, CGRect dirtyRect) override;

private:
    int16_t m_mode = 0;
};
