/*
 * Holds the ruler unit as a number and a name, takes mouse events itself and reports to screen
 * readers as a button. Construction alone leaves it with no controller, text style or unit name:
 * Init takes the character style, and ConnectToUnitTileViewController the controller, which the
 * view does not own.
 */
#pragma once

#include "DesignSurface/IActiveObjectViewEventTarget.h"
#include "Lattice/IView.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Lattice/igColor.h"
#include "Plinth/CharacterStyle.h"
#include "Plinth/unistring.h"

#include <memory>

class UnitTileViewController;

// The square where the two rulers meet: it names the ruler unit and cycles
// the units when clicked.
class CVUnitTileView : public IView, public IActiveObjectViewEventTarget {
public:
    static const igColor kFillColor;
    static const igColor kPressedColor;
    static const igColor kFrameColor;

    void Init(const Vireo::CharacterStyle& style);
    // Stores the bare pointer in place of the previous one; the controller must outlive the view
    // or be disconnected by passing null.
    void ConnectToUnitTileViewController(UnitTileViewController* controller) { m_controller = controller; }
    // The ruler unit: 0 inches, 1 points, 2 centimetres.
    void SetRulerUnit(int32_t unit);
    int32_t GetRulerUnit() const { return m_unit; }
    // A reference into the view: copy it to keep the name past a unit change or the view's life.
    const Vireo::unistring& GetUnitName() const { return m_name; }
    bool IsPressed() const { return m_pressed; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnEndMouseTracking() override;
    bool CanAcceptEvent(const IEvent*) const override { return true; }
    int32_t GetFloatingViewOption() const override { return kFloatingFixed; }
    std::string DebugStr() const override { return "CVUnitTileView"; }

    // Screen readers: a button titled with the unit; invoking it clicks it.
    bool Automation_IsIgnored() const override { return !IsVisible(); }
    std::string Automation_GetTitle() const;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const { return "Unit Tile View"; }
    int32_t Automation_GetViewType() const override { return 2; }
    bool Automation_IsEnabled() const { return true; }
    void Automation_Invoke();

private:
    void SetPressed(bool pressed);

    UnitTileViewController* m_controller = nullptr;
    std::unique_ptr<IGraphicsTextStyle> m_style;
    int32_t m_unit = 0;
    // Starts empty although m_unit already reads 0, inches, so a new view has a unit but no name.
    Vireo::unistring m_name;
    bool m_pressed = false;
    bool m_tracking = false;
};
