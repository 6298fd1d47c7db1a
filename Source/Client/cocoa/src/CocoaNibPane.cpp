/*
 * Loads a nib and moves the subviews of its window's content view into a new plain view of equal
 * bounds; any failure yields an empty reference.
 */
#include "cocoa/CocoaNibPane.h"

#include "AppKit/NSNib.h"
#include "AppKit/NSWindow.h"

#include <vector>

NSRef<NSView> CocoaLoadNibPane(const std::string& nibName, NSObject* owner)
{
    NSNibContents contents;
    std::string error;
    if (!NSNib::loadNibNamed(nibName, owner, contents, &error))
        return {};
    NSWindow* holder = contents.windowNamed(nibName);
    NSView* content = holder ? holder->contentView() : nullptr;
    if (!content)
        return {};
    NSRef<NSView> pane = NSMake<NSView>(content->bounds());
    // Copied, because removing views changes the list being walked.
    const std::vector<NSRef<NSView>> views = content->subviews();
    for (const NSRef<NSView>& view : views) {
        view->removeFromSuperview();
        pane->addSubview(view);
    }
    return pane;
}
