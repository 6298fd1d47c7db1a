#pragma once

#include "Lattice/IImage.h"
#include "Lattice/IToolTipProvider.h"
#include "Lattice/igColor.h"
#include "Plinth/CharacterStyle.h"
#include "Plinth/unistring.h"
#include "docwindow/CrudeActionControlView.h"

#include <memory>
#include <optional>
#include <string>

namespace Vireo {
class TNWindowModel;
}

// A button drawn in the view tree: a white face with grey top and right
// lines, a tint while pressed and a veil while disabled, an optional image
// in the middle and an optional title shown by a child text view.
class CrudePushButtonLikeView : public CrudeActionControlView, public IToolTipProvider {
public:
    static const igColor kLineColor;
    static const igColor kPressedTint;
    static const igColor kDisabledVeil;

    CrudePushButtonLikeView() = default;

    // The title's text view is made on the first call, for the window's file.
    void SetTitle(const Vireo::unistring& title, Vireo::TNWindowModel* window);
    const Vireo::unistring& GetTitle() const { return m_title; }
    // The title's character style, centred; taken by the next SetTitle.
    void SetTitleStyle(const Vireo::CharacterStyle& style) { m_titleStyle = style; }
    IView* GetTitleView() const { return m_titleView.get(); }
    void SetTooltip(const Vireo::unistring& tooltip) { m_tooltip = tooltip; }
    Vireo::unistring GetToolTipUnistring(const Vireo::CoordPoint&) const { return m_tooltip; }
    // The stored tooltip shows wherever the pointer is over the button.
    bool HasToolTip() const override { return !m_tooltip.empty(); }
    Vireo::unistring GetToolTipUnistring() const override { return m_tooltip; }
    // From the bundle's images; none when there is no such image.
    void SetImage(const std::string& resourceName);
    bool HasImage() const { return m_image != nullptr; }
    // Where the image goes: its size, centred below the top line and left of the right one.
    Vireo::CoordRect GetImageRect() const;
    void SetAdjustHighlightWhenDisabled(bool adjust) { m_adjustHighlightWhenDisabled = adjust; }
    void SetActOnMouseDown(bool act) { m_actOnMouseDown = act; }

    virtual bool ButtonHitTest(const Vireo::CoordPoint& point) const;
    virtual void ButtonDraw(IGraphics& graphics);
    virtual void ButtonAction();

    bool HitTest(const Vireo::CoordPoint& point) const override { return ButtonHitTest(point); }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect&) override { ButtonDraw(graphics); }
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    std::string DebugStr() const override { return "CrudePushButtonLikeView"; }

protected:
    ~CrudePushButtonLikeView() override = default;

private:
    Vireo::CoordRect InnerRect() const;

    IViewReference m_titleView;
    Vireo::unistring m_title;
    std::optional<Vireo::CharacterStyle> m_titleStyle;
    std::unique_ptr<IImage> m_image;
    Vireo::unistring m_tooltip;
    bool m_actOnMouseDown = false;
    bool m_adjustHighlightWhenDisabled = true;
};
