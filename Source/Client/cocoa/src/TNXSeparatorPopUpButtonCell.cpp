/*
 * Pop-up button cell that leaves its interior blank when the selectedIndex binding holds the
 * multiple-values marker, so no single choice is shown for a mixed selection. Without such a
 * binding it draws as usual.
 */
#include "cocoa/TNXSeparatorPopUpButtonCell.h"

#include "AppKit/NSPopUpButton.h"

NS_DEFINE_CLASS_FACTORY(TNXSeparatorPopUpButtonCell, NSPopUpButtonCell, nullptr)

void TNXSeparatorPopUpButtonCell::drawInteriorWithFrameInView(CGContext& context, CGRect frame, NSView& controlView)
{
    if (auto* popUp = dynamic_cast<NSPopUpButton*>(&controlView))
        if (std::optional<NSBindingInfo> info = popUp->infoForBinding("selectedIndex"))
            if (info->value().get() == NSMultipleValuesMarker())
                return;
    NSPopUpButtonCell::drawInteriorWithFrameInView(context, frame, controlView);
}
