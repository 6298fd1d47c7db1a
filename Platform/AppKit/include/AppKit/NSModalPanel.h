#pragma once

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <string>

// A panel with OK and Cancel buttons at its foot. runModal shows it to the
// presenter's user, and headless takes the next scripted answer (whose
// action sets the controls). Without either it is cancelled at once.
class NSModalPanel : public NSWindow {
    NS_DECLARE_CLASS(NSModalPanel)
public:
    NSModalPanel() = default;
    // The content view of the frame's size, with the buttons at its foot;
    // `ok` titles the OK button.
    NSModalPanel(CGRect frame, std::string title, std::string ok);
    ~NSModalPanel() override;

    // NSModalResponseOK or NSModalResponseCancel.
    NSModalResponse runModal();

protected:
    // Puts the panel in the middle of the main screen's visible area.
    void centerOnScreen();

    // A control keeps its place from the panel's top-left corner when the
    // panel is resized, unless its autoresizing mask says otherwise.
    template <typename T>
    T* addControl(CGRect frame, NSInteger tag)
    {
        NSRef<T> control = NSMake<T>();
        control->setFrame(frame);
        control->setTag(tag);
        control->setAutoresizingMask(NSViewMinYMargin);
        T* raw = control.get();
        contentView()->addSubview(control);
        return raw;
    }

private:
    // Moves and sizes the content view's subviews by their autoresizing
    // masks for the content's new size.
    void layOutSubviews();

    CGSize m_laidOutSize {};
    NSRef<NSObject> m_frameToken;
};
