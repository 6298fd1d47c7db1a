#pragma once

#include "DSDocPrintableBreakFunctor.h"
#include "Lattice/BaseBackedView.h"
#include "Lattice/ITopLevelViewBackEnd.h"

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

private:
    DSDocPrintableBreakFunctor m_breaks;
};
