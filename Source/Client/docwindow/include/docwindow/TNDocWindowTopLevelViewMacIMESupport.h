#pragma once

#include "docwindow/TopLevelViewMacIMESupport.h"

class ITNDocTextInputSource;

// The text-input client of a document window: while the window edits text
// and no view has captured the keyboard, the active text view answers.
class TNDocWindowTopLevelViewMacIMESupport : public TopLevelViewMacIMESupport {
    NS_DECLARE_CLASS(TNDocWindowTopLevelViewMacIMESupport)
public:
    using TopLevelViewMacIMESupport::TopLevelViewMacIMESupport;

    // Not owned; the root view clears it before it goes.
    void setTNDocTopLevelView(ITNDocTextInputSource* source) { docTopLevelView = source; }
    IView* getKeyboardView() const override;

private:
    ITNDocTextInputSource* docTopLevelView = nullptr;
};
