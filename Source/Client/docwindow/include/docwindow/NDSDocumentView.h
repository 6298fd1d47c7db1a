#pragma once

#include "Lattice/IView.h"

class DocViewController;

// The document view inside a window's scroll view; the layout view is its child.
class NDSDocumentView : public IView {
public:
    void ConnectToDocViewController(DocViewController* controller) { m_controller = controller; }
    DocViewController* GetDocViewController() const { return m_controller; }
    std::string DebugStr() const override { return "NDSDocumentView"; }
    // A wheel movement no view below took scrolls the window.
    void OnScrollWheel(const IScrollWheelEvent* event) override;

private:
    DocViewController* m_controller = nullptr;
};
