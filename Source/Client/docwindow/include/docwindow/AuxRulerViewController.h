#pragma once

#include "docwindow/TNContentViewController.h"
#include "Lattice/CVScrollableContent.h"

#include <vector>

class CVAuxRulerView;
class TNDocWindow;
class PartsView;

// The controller of one area beside the document: it wraps its view in a
// scrollable content, sizes it on its side of the content area, keeps it in
// step with the document along its axis, and shows its layout part.
class AuxRulerViewController : public TNContentViewController {
public:
    enum Pocket : int { kTop = 0, kBottom = 1, kLeft = 2, kWhole = 3 };
    enum Orientation : int { kHorizontal = 0, kVertical = 1, kNoOrientation = 2 };
    // View part type of an area that shows no layout part.
    static constexpr int16_t kNoPart = 9;

    AuxRulerViewController(TNDocWindowProxy& window, CVAuxRulerView* view);
    ~AuxRulerViewController() override;

    CVScrollableContent* GetScrollableContentView() const override { return m_content.get(); }
    CVScrollableContent* GetScrollableContent() const { return m_content.get(); }
    bool IsInstalled() const { return m_installed; }
    PartsView* GetPartsView() const;

    virtual void PrepareForEmbedding(Vireo::CoordRect& rect) = 0;
    virtual int GetPocketLocation() const = 0;
    virtual int GetOrientation() const;
    virtual CVAuxRulerView* GetAuxRulerView() const;
    // A null parent: the controller is being removed.
    virtual void WillBeInstalledToParentView(IView* parent);
    virtual void ViewFrameChanged() {}
    virtual void SynchronizeToView(IView* documentView);
    virtual void RemovePartsView();
    virtual void RebuildPartsView();
    virtual bool UseScaledScrollOffset() const { return true; }
    virtual float GetDocViewScaleFactor() const;
    virtual void SetInstalled(bool installed) { m_installed = installed; }

    // Sizes the area in the content rectangle: width a and height b as the pocket takes them.
    void SetupViewFrame(const Vireo::CoordRect& rect, double a, double b);
    // The document's extent along the controller's axis.
    void UpdateScrollableBounds();

protected:
    // The indexes of the layout parts the area shows, top down: the part of
    // its view part type, when the layout has one.
    virtual std::vector<int> ShownPartIndexes(const TNDocWindow& window) const;

private:
    bool m_installed = false;
    IView::weak_ptr<PartsView> m_partsView;
    Vireo::RefCountedObjPtr<CVScrollableContent> m_content;
};
