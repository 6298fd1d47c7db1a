#pragma once

#include "DesignSurface/DSDocPrintableBreakFunctor.h"
#include "Lattice/BaseBackedView.h"
#include "Lattice/ITopLevelViewBackEnd.h"

#include <algorithm>

// The root that a printed part's layout view is built and drawn under: a
// tree of its own, shown in no window, whose coordinates are the page's.
// It keeps the break functor that decides the part's lines on the page.
class DSDocPrintingTopLevelView : public BaseBackedView, public ITopLevelViewBackEnd {
public:
    DSDocPrintingTopLevelView()
    {
        SetOrphaned(false);
        SetTopLevelBackEnd(this);
    }
    ~DSDocPrintingTopLevelView() override { SetTopLevelBackEnd(nullptr); }

    IView* GetRootIView() override { return this; }
    std::string DebugStr() const override { return "DSDocPrintingTopLevelView"; }
    DSDocPrintableBreakFunctor& GetBreakFunctor() { return m_breaks; }

    // Views fetch what they wait for, then the tree prints the area; what
    // they marked for display is the page's, not a screen's.
    void PrintView(IGraphics& graphics, const Vireo::CoordRect& area)
    {
        PrepareViewsForPendingDisplay();
        DiscardPendingDisplay();
        // The root spans the page from its origin to what it prints.
        const Vireo::CoordRect frame = GetFrame();
        SetFrame({ 0, 0, std::max(frame.Right(), area.Right()), std::max(frame.Bottom(), area.Bottom()) });
        DrawTree(graphics, area);
    }

private:
    DSDocPrintableBreakFunctor m_breaks;
};
