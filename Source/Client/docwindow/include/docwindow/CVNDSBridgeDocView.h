#pragma once

#include "docwindow/CVContentView.h"

class DocViewController;

// The content view that holds a window's layout inside its main scroll view.
class CVNDSBridgeDocView : public CVContentView {
public:
    virtual void ConnectToDocViewController(DocViewController* controller) = 0;
    std::string DebugStr() const override { return "CVNDSBridgeDocView"; }

protected:
    ~CVNDSBridgeDocView() override = default;
};
