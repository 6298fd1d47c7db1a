#pragma once

#include "AppKit/NSView.h"

#include <optional>
#include <string>

class IView;

// The native root view of a window drawn by the view system: one tooltip
// for its whole area, and frame or backing changes handed to the root view.
class TNBaseTopLevelView : public NSView {
    NS_DECLARE_CLASS(TNBaseTopLevelView)
public:
    explicit TNBaseTopLevelView(CGRect frame) : NSView(frame) {}

    // The root view of the tree; none here.
    virtual IView* getTopLevelView() const { return nullptr; }
    virtual void onChangeInHostFrameOrBackingSize(CGSize size);
    void windowBackingPropertiesDidChange(bool onMainThread);

    // An empty text removes the tooltip. Showing and hiding are the
    // synthesized enter and exit of the tooltip area.
    void setToolTip(const std::string& text);
    const std::optional<std::string>& toolTip() const { return mToolTip; }
    int toolTipEnterCount() const { return mToolTipEnters; }
    int toolTipExitCount() const { return mToolTipExits; }

private:
    std::optional<std::string> mToolTip;
    int mToolTipEnters = 0;
    int mToolTipExits = 0;
};
