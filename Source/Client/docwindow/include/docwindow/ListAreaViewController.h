#pragma once

#include "docwindow/AuxRulerViewController.h"
#include "Trellis/LayoutPart.h"

class CVGutterSpacer;
class TNDocWindow;

// An area above or below the document that shows one layout part and, while
// the record gutter is shown, puts a gutter spacer left of itself.
class ListAreaViewController : public AuxRulerViewController {
public:
    ListAreaViewController(TNDocWindowProxy& window, CVAuxRulerView* view, Vireo::LayoutPart::PartType part);
    ~ListAreaViewController() override;

    int16_t GetViewPartType() const override { return int16_t(m_part); }
    void DoUpdate() override {}
    // Right of the gutter; 1 × 1 while the part is not shown, else the
    // part's height at the window's zoom.
    void PrepareForEmbedding(Vireo::CoordRect& rect) override;
    void WillBeInstalledToParentView(IView* parent) override;
    void ViewFrameChanged() override;
    CVGutterSpacer* GetGutterSpacer() const { return m_spacer.get(); }

protected:
    // The area's height for the part's: zoomed here.
    virtual double AreaHeight(const TNDocWindow& window, double partHeight) const;
    virtual bool IsHeaderKind() const { return false; }
    // Sets the spacer's separator lines.
    virtual void ConfigureSpacer(CVGutterSpacer& spacer) const = 0;

private:
    void RemoveSpacer();
    void MakeSpacerIfNeeded(TNDocWindow& window);

    Vireo::LayoutPart::PartType m_part;
    IView::weak_ptr<> m_parent;
    Vireo::RefCountedObjPtr<CVGutterSpacer> m_spacer;
};
