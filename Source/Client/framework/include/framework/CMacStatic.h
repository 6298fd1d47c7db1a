#pragma once

#include "framework/CMacControlBase.h"

#include "Plinth/Geometry.h"

class CGContext;

// A control drawn by the program in an MFView of the nib. Subclasses draw
// in OnDrawBackground and OnDraw; the context and rectangle of the drawing
// in progress are in the class statics.
class CMacStatic : public CMacControlBase {
    MAC_DECLARE_DYNAMIC(CMacStatic)
public:
    CMacStatic() = default;
    ~CMacStatic() override;

    bool SetupControl(XWndView* view, unsigned id) override;
    virtual void OnDraw(CGContext* context, const Vireo::XRect& rect);
    virtual void OnDrawBackground() {}
    virtual void OnDraw() {}

    void GetClientBounds(Vireo::XRect& bounds) const;
    void InvalRect(const Vireo::XRect&);
    NSView* GetNativeView() const { return m_view; }

    static CGContext* sContextRef;
    static Vireo::XRect sContextRect;

private:
    NSView* m_view = nullptr;
};

class XSampleControl : public CMacStatic {
    MAC_DECLARE_DYNAMIC(XSampleControl)
};
