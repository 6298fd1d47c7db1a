#pragma once

#include "cocoa/TNFieldPopupMenu.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSMenu.h"
#include "CoreText/CTFont.h"

#include <string>

// The field pop-up menu over a menu whose items carry their numbers as tags,
// laid over the field in the field's text style at the window's zoom.
class TNFieldPopupMenu_Mac : public TNFieldPopupMenu {
public:
    // Face bits the items keep: strikethrough, bold, italic, underline.
    static constexpr uint16_t kItemFaceMask = 0x701;
    static constexpr char16_t sCheckMarkChar = 0x2713;
    static constexpr double kItalicObliqueness = 0.2;

    TNFieldPopupMenu_Mac(const Vireo::CoordRect& frame, double scale, uint32_t font = 0, double size = 12,
        uint16_t face = 0, uint32_t fillColor = 0xFFFFFFFF);

    bool AddItem(int number, const Vireo::unistring& text) override;
    void AddSeparator() override;
    int GetMenuItemCount() const override { return int(m_menu->numberOfItems()); }
    void UncheckAllItems() override;
    void CheckItemByPosition(int position) override;
    bool IsItemMarked(int item) const override;
    int PopupMenuSelect(const Vireo::CoordPoint& topLeft, int currentItem, const Vireo::CoordRect& rect) override;

    NSMenu& GetMenu() const { return *m_menu; }
    const Vireo::CoordPoint& GetLastTopLeft() const { return m_lastTopLeft; }

    // The button that carries the menu: at the field, its width zoomed and
    // its height the field's; moved to the point the menu is shown at.
    const Vireo::CoordRect& GetButtonFrame() const { return m_buttonFrame; }
    // The view the menu is shown against: the button's frame as wide as
    // the field's rectangle; empty until the menu is shown.
    const Vireo::CoordRect& GetAnchorFrame() const { return m_anchorFrame; }
    int GetPreselectedItem() const { return m_preselected; }

    // The items' drawing metrics.
    const std::string& GetFontFamily() const { return m_family; }
    double GetPointSize() const { return m_pointSize; }
    uint16_t GetItemFace() const { return m_face; }
    uint32_t GetItemFillColor() const { return m_fillColor; }
    double GetHeight() const { return m_itemHeight; }
    double GetTextBaseLine() const { return m_textBaseline; }
    double GetCheckMarkCharWidth() const { return m_checkMarkWidth; }
    // Each item's title faces: the style's family and zoomed size, bold,
    // a slant for italic, underline and strikethrough.
    NSTitleAttributes GetItemAttributes() const;
    // The items' height, the fill colour and the highlight colours.
    NSMenuLook GetMenuLook() const;

private:
    NSRef<NSMenu> m_menu;
    Vireo::CoordRect m_frame;
    double m_scale;
    Vireo::CoordPoint m_lastTopLeft;
    Vireo::CoordRect m_buttonFrame;
    Vireo::CoordRect m_anchorFrame;
    int m_preselected = -1;
    std::string m_family;
    double m_pointSize = 0;
    uint16_t m_face = 0;
    uint32_t m_fillColor = 0;
    CoreText::CTFontRef m_font;
    double m_itemHeight = 0;
    double m_textBaseline = 0;
    double m_checkMarkWidth = 0;
};
