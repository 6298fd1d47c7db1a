#pragma once

#include "AppKit/NSView.h"

// The round close button drawn inside card windows. It acts on a mouse-up
// inside its circle and hands the close to the window's controller.
class CardWindowCloseButtonView : public NSView {
    NS_DECLARE_CLASS(CardWindowCloseButtonView)
public:
    CardWindowCloseButtonView() = default;
    explicit CardWindowCloseButtonView(CGRect frame) : NSView(frame) {}

    // The name of the image it shows.
    static constexpr const char* kImageName = "CardClose";

    void mouseDown(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;
    void drawRect(CGContext& context, CGRect dirtyRect) override;
    // Whether a point in the view's coordinates hits the circle.
    bool IsInsideCircle(CGPoint local) const;
};
