#pragma once

class IView;

// What the document window's root view tells its text-input client: whether
// the window edits text now, and the view of the active object that edits it.
class ITNDocTextInputSource {
public:
    virtual ~ITNDocTextInputSource() = default;
    virtual bool HasActiveText() const = 0;
    // The active text view of the window's active object view, or null.
    virtual IView* GetActiveTextView() const = 0;
};
