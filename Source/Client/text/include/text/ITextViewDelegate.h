#pragma once

#include "Lattice/igColor.h"
#include "Plinth/CoordGeometry.h"

class IMouseButtonDownEvent;
class IMouseButtonUpEvent;
class IMouseDragEvent;
class IView;

// What a text view asks of its host: to resize and scroll for the text,
// the colour behind it, and whether to take a click.
class ITextViewDelegate {
public:
    virtual ~ITextViewDelegate() = default;
    virtual double RequestNewHeight(double height) = 0;
    virtual double RequestNewWidth(double width, int justification) = 0;
    virtual IView* GetEnclosingDocumentView() { return nullptr; }
    // While a script freezes the window nothing scrolls for the text.
    virtual bool IsWindowUpdatingFrozen() { return false; }
    virtual igColor GetTextBackgroundColor() { return igColor::kWhite; }
    // False refuses the click.
    virtual bool ShouldHandleMouseClick(const IMouseButtonDownEvent*) { return true; }
    virtual void DidHandleMouseUp(const IMouseButtonUpEvent*) {}
    // Drags the selected text away from a press inside it; true when a drag
    // ran, which took the rest of the click.
    virtual bool DragSelection(const IMouseDragEvent*) { return false; }
    virtual void TextMayHaveChanged() {}
    // The steps a drag past what shows scrolls by, given the text view's
    // own, the visible part of the text and its whole bounds.
    virtual Vireo::CoordPoint DragScrollSteps(const Vireo::CoordPoint& steps, const Vireo::CoordRect&, const Vireo::CoordRect&)
    {
        return steps;
    }
};
