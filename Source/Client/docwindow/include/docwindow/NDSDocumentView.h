#pragma once

#include "docwindow/CVNDSBridgeDocView.h"

class DocViewController;

// The document view inside a window's scroll view; the layout view is its
// child and draws everything.
class NDSDocumentView : public CVNDSBridgeDocView {
public:
    NDSDocumentView() { SetDoesDrawContent(false); }

    // Connects the view to the controller and to its window (null for both
    // when the controller is null).
    void ConnectToDocViewController(DocViewController* controller) override;
    DocViewController* GetDocViewController() const { return m_controller; }
    // A field scrolled into view keeps up to 26 units of its surroundings
    // visible beside it.
    void AdjustScrollRectOfDescendent(Vireo::CoordRect& scrollRect, const Vireo::CoordRect& visibleRect,
        const IView* descendant) const override;
    std::string DebugStr() const override { return "NDSDocumentView"; }

private:
    DocViewController* m_controller = nullptr;
};
