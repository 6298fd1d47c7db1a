#pragma once

#include "AppKit/NSCell.h"

#include <string>

// What draws a styled button (the cells of this program draw as plain
// button cells and do not consult it).
class ITNXButtonStyle {
protected:
    ~ITNXButtonStyle() = default;
};

// A button cell with a style, made as a text cell or as an image cell: it
// starts with no title and no image, showing only its image, and is not
// opaque. Copies are of the same class.
class TNXStyledButtonCell : public NSButtonCell {
    NS_DECLARE_CLASS(TNXStyledButtonCell)
public:
    enum class Made { kPlain, kText, kImage };

    TNXStyledButtonCell() { commonInit(); }
    static NSRef<TNXStyledButtonCell> initTextCell(std::string text);
    static NSRef<TNXStyledButtonCell> initImageCell(std::string image);

    ITNXButtonStyle* style() const { return m_style; }
    void setStyle(ITNXButtonStyle* style) { m_style = style; }
    bool isOpaque() const { return false; }
    Made made() const { return m_made; }
    // The string value a text cell was made with.
    const std::string& stringValue() const { return m_stringValue; }
    NSRef<TNXStyledButtonCell> copy() const;

    // Accessibility: a button, titled and described by the cell's title.
    std::string accessibilityRole() const { return "AXButton"; }
    const std::string& accessibilityTitle() const { return title(); }
    const std::string& accessibilityHelp() const { return title(); }

protected:
    virtual void commonInit();
    // A new cell of the receiver's class.
    virtual NSRef<TNXStyledButtonCell> makeSameClass() const { return NSMake<TNXStyledButtonCell>(); }

private:
    ITNXButtonStyle* m_style = nullptr;
    Made m_made = Made::kPlain;
    std::string m_stringValue;
};

// A styled cell that is its own style.
class TNBaseButtonStyleCell : public TNXStyledButtonCell, public ITNXButtonStyle {
    NS_DECLARE_CLASS(TNBaseButtonStyleCell)
public:
    TNBaseButtonStyleCell() { commonInit(); }

protected:
    void commonInit() override;
    NSRef<TNXStyledButtonCell> makeSameClass() const override { return NSMake<TNBaseButtonStyleCell>(); }
};

// The inspector's button cells.
class TNInspectorStyleButtonCell : public TNBaseButtonStyleCell {
    NS_DECLARE_CLASS(TNInspectorStyleButtonCell)

protected:
    NSRef<TNXStyledButtonCell> makeSameClass() const override { return NSMake<TNInspectorStyleButtonCell>(); }
};
