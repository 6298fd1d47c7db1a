#pragma once

#include "DesignSurface/IActiveObjectViewEventTarget.h"
#include "Lattice/EmptyContainerView.h"
#include "Lattice/IImage.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Lattice/igColor.h"
#include "Plinth/CharacterStyle.h"
#include "docwindow/CVAuxRulerView.h"
#include "docwindow/tagRulerMarker.h"

#include <map>
#include <memory>

class RulerViewController;

// A document window's horizontal or vertical ruler. As the graphic ruler it
// shows unit ticks along the whole view, the mouse's hairline and the
// selection's extent, and drags new guides out; as the text ruler it shows
// a band over the edited text with its indents and tabs, which the user
// drags, adds, removes and double-clicks. What the markers mean and what a
// drag changes is the controller's; without one the view uses points at
// 100 document units a unit.
class CVRulerView : public CVAuxRulerView, public IActiveObjectViewEventTarget {
public:
    enum RulerOrientation : int32_t { kHorizontal = 0, kVertical = 1 };
    static const igColor kBackgroundColor;
    static const igColor kTickColor;
    static constexpr double kBandHeight = 16;
    // Modifier of a left-indent drag that leaves the first line where it is.
    static constexpr uint32_t kMoveAloneModifier = IEvent::kOptionKey;

    CVRulerView();

    virtual void InitRuler(RulerOrientation orientation, const Vireo::CharacterStyle& labelStyle, float labelHeight);
    void ConnectToRulerViewController(RulerViewController* controller) { m_controller = controller; }
    RulerViewController* GetRulerViewController() const { return m_controller; }
    RulerOrientation GetRulerOrientation() const { return m_orientation; }
    // Screen readers read a ruler by its title and identification.
    bool Automation_IsIgnored() const override { return false; }
    std::string Automation_GetTitle() const;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const;
    void SetRulerScaleFactor(float factor) { m_scale = factor; }
    float GetRulerScaleFactor() const;
    void SetRulerHairPosition(float position);
    float GetRulerHairPosition() const { return m_hairPosition; }
    void RedisplayHair();
    void RedisplayHilite();

    // Geometry, in the view's coordinates.
    bool IsTextRuler() const;
    void GetActiveRulerRange(double& start, double& width) const;
    double GetBaselinePosition() const;
    Vireo::CoordRect GetRulerBounds() const;
    Vireo::CoordRect GetHiliteRect() const;
    double GetUnitMarkPosition(int32_t unit) const;
    double GetHashMarkLength(int32_t subdivision) const;
    int32_t GetSubdivisions() const;
    double GetMarkerLocationAtViewPosition(double position) const;
    double GetViewPositionAtMarkerLocation(double location) const;
    Vireo::CoordRect GetMarkerRect(const tagRulerMarker& marker) const;
    double GetMarkerLevelLocation(tagRulerMarker::MarkerLevel level) const;

    // The marker drag in progress.
    bool IsTracking() const { return m_tracking; }
    bool IsDraggingMarker() const { return m_draggingMarker; }
    const tagRulerMarker& GetDraggedMarker() const { return m_dragged; }
    const tagRulerMarker& GetRelatedMarker() const { return m_related; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    virtual void DrawBackground(IGraphics& graphics);
    virtual void DrawRulerFrame(IGraphics& graphics);
    virtual void DrawHashMark(IGraphics& graphics);
    virtual void DrawRulerBaseline(IGraphics& graphics);
    virtual void DrawMarkers(IGraphics& graphics);
    virtual void DrawMarker(IGraphics& graphics, const tagRulerMarker& marker, bool dragged);
    virtual bool ShouldDrawRulerSeparator() const { return true; }

    bool OnHookedEvent(IView* target, const IEvent& event) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    // The capture went elsewhere: a drag in progress ends as if released.
    void OnEndMouseTracking() override;
    void OnTimer(uint64_t timerID) override;
    bool OnKeyDown(const IKeyDownEvent*) override { return false; }
    bool OnKeyUp(const IKeyUpEvent*) override { return false; }
    bool OnKeyModifiersChanged(const IKeyModifiersChangedEvent*) override { return false; }
    bool OnTextInsertion(const ITextInputInsertEvent*) override { return false; }
    bool OnSetMarkedText(const ITextInputSetMarkedTextEvent*) override { return false; }
    bool OnUnmarkText(const ITextInputUnmarkTextEvent*) override { return false; }
    int32_t CharacterIndexAtPoint(const Vireo::CoordPoint&) const override { return 0; }
    CursorType GetDefaultCursor() const override { return m_cursor; }
    bool CanAcceptEvent(const IEvent*) const override { return true; }
    std::string DebugStr() const override { return "CVRulerView"; }

protected:
    ~CVRulerView() override;

private:
    void DrawTicks(IGraphics& graphics, const Vireo::CoordRect& clip);
    void DrawNumber(IGraphics& graphics, int32_t unit, const Vireo::CoordPoint& at);
    void DrawRulerHair(IGraphics& graphics);
    Vireo::CoordPoint GetNumberPoint(double position) const;
    double Along(const Vireo::CoordPoint& p) const { return m_orientation == kHorizontal ? p.x : p.y; }
    double Across(const Vireo::CoordPoint& p) const { return m_orientation == kHorizontal ? p.y : p.x; }
    void UpdateMarkerBeingDraggedWithPoint(const Vireo::CoordPoint& point);
    void FinishTracking(const Vireo::CoordPoint& location);
    const IImage* GetMarkerImage(tagRulerMarker::MarkerImage image);

    RulerViewController* m_controller = nullptr;
    RulerOrientation m_orientation = kHorizontal;
    Vireo::CharacterStyle m_labelStyle;
    float m_labelHeight = 0;
    std::unique_ptr<IGraphicsTextStyle> m_textStyle;
    float m_scale = 1;
    bool m_tracking = false;
    bool m_draggingMarker = false;
    tagRulerMarker m_dragged;
    tagRulerMarker m_related;
    bool m_moveAlone = false;
    uint64_t m_timer = 0;
    float m_hairPosition = 0;
    CursorType m_cursor = kCursorArrow;
    // Fills the ruler and never takes the mouse from it.
    Vireo::RefCountedObjPtr<EmptyContainerView> m_container;
    std::map<tagRulerMarker::MarkerImage, std::unique_ptr<IImage>> m_images;
    Vireo::CoordRect m_drawRect;
};
