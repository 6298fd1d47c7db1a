#pragma once

#include "docwindow/AuxRulerViewController.h"
#include "docwindow/tagRulerMarker.h"
#include "Plinth/ParagraphStyle.h"

class CVRulerView;
class TNDocWindow;

// The controller of a document window's horizontal or vertical ruler. It
// gives the ruler its units, origin, active range, highlight and hairline,
// turns marker drags on the text ruler into paragraph formats of the text
// being edited, and hands drags out of the graphic ruler to the window's
// guides.
class RulerViewController : public AuxRulerViewController {
public:
    // Ruler units as the ruler counts them.
    enum RulerUnit : int32_t { kInches = 0, kPoints = 1, kCentimeters = 2 };
    static constexpr double kRulerThickness = 22;
    // Document units an inch.
    static constexpr double kPageResolution = 72;

    RulerViewController(TNDocWindow& window, bool horizontal);
    ~RulerViewController() override;

    CVRulerView* GetRulerView() const;
    int32_t GetRulerOrientation() const;
    // From the window's ruler-unit setting: 0 inches, 1 centimetres, else points.
    static RulerUnit RulerUnitFromWindowUnits(int16_t units);
    // Conversions between document units and ruler units, for layout mode.
    static double DocumentUnitsPerRulerUnit(RulerUnit unit);

    virtual void OnRightMouseDown(const Vireo::CoordPoint& screenPoint);
    virtual double GetRulerOriginOffset() const;
    virtual RulerUnit GetRulerUnit() const;
    virtual bool IsActiveRuler() const;
    virtual void GetActiveRulerRange(double& start, double& width) const;
    virtual double GetRulerUnitResolution() const;

    // AuxRulerViewController.
    void SetScaleFactor(float factor) override;
    int16_t GetViewPartType() const override { return kNoPart; }
    bool ShouldDisplay() const override { return true; }
    void DoUpdate() override {}
    void PrepareForEmbedding(Vireo::CoordRect& rect) override;
    int GetPocketLocation() const override;
    void WillBeInstalledToParentView(IView* parent) override;
    bool UseScaledScrollOffset() const override { return false; }
    void SetInstalled(bool installed) override;

    void UpdateRuler();
    // Layout mode hands the rulers the mouse and the tracked rectangle.
    void SetCurrentMousePosition(const Vireo::CoordPoint& point);
    const Vireo::CoordPoint& GetCurrentMousePosition() const { return m_mouse; }
    void SetDrawRulerHilite(bool draw);
    // Start and length on the ruler's axis in the layout view's coordinates.
    void SetHiliteRange(double start, double length);
    bool ShouldDrawRulerHilite() const { return m_drawHilite; }
    bool ShouldDrawRulerHair() const;
    // The start in the ruler view's coordinates, the length unchanged.
    void GetHiliteRange(double& start, double& length) const;

    // The text ruler's markers.
    int32_t GetMarkerNumberOfType(tagRulerMarker::MarkerType type) const;
    tagRulerMarker GetMarkerOfTypeAndIndex(tagRulerMarker::MarkerType type, int32_t index) const;
    tagRulerMarker GetSelectedMarker(const Vireo::CoordPoint& point) const;
    tagRulerMarker CreateTab(float location) const;
    tagRulerMarker GetRelatedMarkerOfMarker(const tagRulerMarker& marker, bool moveAlone) const;
    float GetMinimalLimitOfMarker(const tagRulerMarker& marker, bool moveAlone) const;
    float GetMaximalLimitOfMarker(const tagRulerMarker& marker, bool moveAlone) const;
    void UpdateRulerMarker(const tagRulerMarker& marker, bool moveAlone);
    void RemoveRulerMarker(const tagRulerMarker& marker);
    int32_t AddTab(float location);
    void DoubleClickedOnMarker(const tagRulerMarker& marker);

    // A marker drag shows a guide line down the edited text and hides the pointer.
    void BeginDragMarker(const tagRulerMarker& marker);
    void UpdateDragMarker(const tagRulerMarker& marker);
    void EndDragMarker(const tagRulerMarker& marker);
    float AutoScrollForMarker(const tagRulerMarker& marker);
    IView* GetGuideView() const { return m_guide.get(); }

    // A drag out of the graphic ruler makes a new guide.
    bool AllowRulerGuesture() const;
    void BeginRulerGuesture(const Vireo::CoordPoint& point);
    void UpdateRulerGuesture(const Vireo::CoordPoint& point);
    void EndRulerGuesture(const Vireo::CoordPoint& point);

private:
    IView* GetActiveTextView() const;
    tagRulerMarker GetRulerMarkerFromTabOfIndex(int32_t index) const;
    tagRulerMarker GetRulerMarkerFromMarginOfIndex(int32_t index) const;
    void StoreAndApply(const Vireo::ParagraphStyle& style, uint32_t setBits);
    void RemoveGuideView();
    void UpdateGuideViewPosition(double position);
    Vireo::CoordRect GetHiliteInvalRect() const;

    TNDocWindow& m_window;
    bool m_horizontal;
    Vireo::CoordPoint m_mouse;
    double m_hiliteStart = 0;
    double m_hiliteLength = 0;
    bool m_drawHilite = false;
    IView::weak_ptr<IView> m_guide;
    bool m_cursorHidden = false;
    float m_partWidth;
};
