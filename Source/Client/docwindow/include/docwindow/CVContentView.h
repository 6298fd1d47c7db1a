#pragma once

#include "Lattice/CVComposite.h"

class TNContentViewController;
class TNDocWindowProxy;

// The view of a content view controller: it draws through the controller,
// carries the window's zoom in its transform, and hands the mouse, wheel,
// keys and input-method queries of its area to the document window.
class CVContentView : public CVComposite {
public:
    void ConnectToDocWindowProxyAndContentViewController(TNDocWindowProxy* proxy, TNContentViewController* controller);
    TNDocWindowProxy* GetDocWindowProxy() const { return m_proxy; }
    TNContentViewController* GetContentViewController() const { return m_controller; }

    // Replaces the transform's x and y scale, keeping the rest.
    void SetScaleFactor(const Vireo::CoordPoint& scale);
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;

    // A press takes the keyboard for the area; one the window refuses beeps.
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnScrollWheel(const IScrollWheelEvent* event) override;
    // The pointer over the area sets the cursor (at a point of the view).
    void OnMouseMove(const IMouseMoveEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    virtual void TrackCursor(const Vireo::CoordPoint& point);

    // Keys, typed text and the text-input queries go to the window; without
    // one nothing takes the keys and every query has its neutral answer.
    bool OnKeyDown(const IKeyDownEvent* event) override;
    bool OnTextInsertion(const ITextInputInsertEvent* event) override;
    bool OnSetMarkedText(const ITextInputSetMarkedTextEvent* event) override;
    bool OnUnmarkText(const ITextInputUnmarkTextEvent* event) override;
    bool WillDisplayTextInputCandidates() const;
    bool TextEditingIsAvailable() const;
    bool HasMarkedText() const override;
    void GetMarkedTextRange(int32_t& first, int32_t& last) const override;
    void GetSelectedTextRange(int32_t& first, int32_t& end) const override;
    int32_t GetTextContentInRange(std::string& text, int32_t first, int32_t last) const override;
    Vireo::CoordRect GetRectForFirstLineInCharacterRange(int32_t first, int32_t last) const override;
    int32_t CharacterIndexAtPoint(const Vireo::CoordPoint& localPoint) const override;

    bool WantsNativeView() const override { return true; }
    std::string DebugStr() const override { return "CVContentView"; }

private:
    TNDocWindowProxy* m_proxy = nullptr;
    TNContentViewController* m_controller = nullptr;
};
