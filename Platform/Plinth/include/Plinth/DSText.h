/*
 * Declares a text class whose layout operations are virtual with neutral bodies, so a caller can
 * use a DSText the same way whether or not it does layout. Subclasses override what they support.
 * The setters here store nothing, so the getters keep their fixed answers until a subclass
 * overrides both sides.
 */
#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Text.h"

#include <cstdint>

// The styled-text interface that layout-aware texts implement over the
// support library's text. Every member does nothing by default.
class DSText : public Vireo::Text {
public:
    enum VerticalJustification : int32_t { kTop = 0, kCenter = 1, kBottom = 2 };

    DSText() = default;
    // Not explicit, so a plain Text converts implicitly; the result still has the neutral layout
    // answers.
    DSText(const Vireo::Text& text) : Vireo::Text(text) {}
    ~DSText() override = default;

    virtual void SetUpdateVisualSpelling() {}
    virtual bool IsDrawingEnabled() const { return true; }
    // Without an override, SetDrawingEnabled(false) leaves IsDrawingEnabled answering true.
    virtual void SetDrawingEnabled(bool) {}
    virtual bool GetUpdateVisualSpelling() const { return false; }
    virtual void SetVerticalJustification(VerticalJustification) {}
    virtual VerticalJustification GetVerticalJustification() const { return kTop; }
    virtual void SetBaselineOffset(int16_t) {}
    virtual void SetBackgroundTransparent() {}
    virtual void SetExpandOption(uint16_t) {}
    virtual void SetVerticalWriting(bool) {}
    virtual void EnableMaskText(bool) {}
    virtual bool IsMaskTextEnabled() const { return false; }
    virtual void Recalculate() {}
    virtual void ForceRecalculate(bool) {}
    virtual void EnsureModelIsUpToDate() {}
    virtual bool Truncate() { return false; }
    // Not const, unlike GetTextHeight: an override must match the constness, or it declares a
    // separate function that calls through DSText never reach.
    virtual double GetDefaultLineHeight() { return 0; }
    virtual double GetTextHeight() const { return 0; }
    virtual double GetShrinkWidth(bool, bool) { return 0; }
    virtual double GetWidth(bool, bool) { return 0; }
    virtual double GetMaxVisibleLineWidth() { return 0; }
    virtual void SetViewport(const Vireo::CoordRect&) {}
    virtual void SetWideOpenDestinationRectangle() {}
    virtual void SetVeryTallDestinationRectangleFromViewport() {}
    virtual void SetDestinationRectangle(const Vireo::CoordRect&) {}
    virtual void SetPageBreakOffset(const Vireo::Coord&) {}
    virtual bool HasCustomMargin() const { return false; }
    virtual bool IsWordWrap() const { return false; }
    virtual double ClosestFullLineHeight(double) { return 0; }
    virtual void SetGeumchikLineBreak(bool) {}
};
