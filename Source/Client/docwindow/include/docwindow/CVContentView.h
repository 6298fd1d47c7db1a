#pragma once

#include "Lattice/IView.h"

class TNContentViewController;
class TNDocWindowProxy;

// The view of a content view controller: it draws through the controller
// and carries the window's zoom in its transform.
class CVContentView : public IView {
public:
    void ConnectToDocWindowProxyAndContentViewController(TNDocWindowProxy* proxy, TNContentViewController* controller);
    TNDocWindowProxy* GetDocWindowProxy() const { return m_proxy; }
    TNContentViewController* GetContentViewController() const { return m_controller; }

    // Replaces the transform's x and y scale, keeping the rest.
    void SetScaleFactor(const Vireo::CoordPoint& scale);
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // Keys and typed text of the area go to the document window; without
    // one nothing takes them.
    bool OnKeyDown(const IKeyDownEvent* event) override;
    bool OnTextInsertion(const ITextInputInsertEvent* event) override;
    std::string DebugStr() const override { return "CVContentView"; }

private:
    TNDocWindowProxy* m_proxy = nullptr;
    TNContentViewController* m_controller = nullptr;
};
