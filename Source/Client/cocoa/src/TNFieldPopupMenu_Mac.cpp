/*
 * Builds a field's popup menu and runs it. The constructor scales the font and works out the item
 * metrics, AddItem stores each item's number as its tag, and PopupMenuSelect turns the chosen item
 * back into that number. Checking goes by menu position, while lookup goes by number.
 */
#include "cocoa/TNFieldPopupMenu_Mac.h"

#include "framework/ScreenConversions.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPresenter.h"
#include "AppKit/NSWindow.h"
#include "CoreText/CTLine.h"
#include "CoreText/SystemFontManager.h"

#include <optional>

std::unique_ptr<TNFieldPopupMenu> TNFieldPopupMenu::CreateFieldPopupMenu(const Vireo::CoordRect& frame, double scale,
    uint32_t font, double size, uint16_t face, uint32_t backgroundColor)
{
    return std::make_unique<TNFieldPopupMenu_Mac>(frame, scale, font, size, face, backgroundColor);
}

TNFieldPopupMenu_Mac::TNFieldPopupMenu_Mac(const Vireo::CoordRect& frame, double scale, uint32_t font, double size,
    uint16_t face, uint32_t fillColor)
    : m_menu(NSMake<NSMenu>()), m_frame(frame), m_scale(scale > 0 ? scale : 1.0),
      m_family(Vireo::SystemFontManager::GetFamily(font)), m_face(uint16_t(face & kItemFaceMask)),
      m_fillColor(fillColor)
{
    // Only the width follows the zoom: the field's height is already the
    // height on the screen.
    m_buttonFrame = { frame.left, frame.top, frame.width * m_scale, frame.height };
    // A size of 0 falls back to 12 before scaling, so at scale 1.5 it gives 18.
    m_pointSize = (size > 0 ? size : 12) * m_scale;
    uint32_t traits = 0;
    if (m_face & 0x100)
        traits |= CoreText::kBoldTrait;
    if (m_face & 0x200)
        traits |= CoreText::kItalicTrait;
    m_font = CoreText::CTFont::Create(m_family, m_pointSize, traits);
    // The fallbacks give up the style first and the family second. If even the default family
    // fails, the constructor returns with the metrics not computed.
    if (!m_font && traits)
        m_font = CoreText::CTFont::Create(m_family, m_pointSize);
    if (!m_font)
        m_font = CoreText::CTFont::Create(Vireo::SystemFontManager::kDefaultFamily, m_pointSize);
    if (!m_font)
        return;
    // Adds one scaled unit above and one below the text. With ascent 12, descent 3 and scale 2,
    // the item is 19 high and its baseline is 14 from the top.
    m_itemHeight = m_font->Ascent() + m_font->Descent() + 2 * m_scale;
    m_textBaseline = m_font->Ascent() + m_scale;
    const char16_t mark = sCheckMarkChar;
    // Measured in the item font, so the width of the mark follows the zoom as well.
    if (auto line = CoreText::CTLine::Create(&mark, 1, { m_font, std::nullopt, std::nullopt, false }))
        m_checkMarkWidth = line->GetTypographicWidth();
}

NSTitleAttributes TNFieldPopupMenu_Mac::GetItemAttributes() const
{
    NSTitleAttributes attributes;
    attributes.fontFamily = m_font ? m_family : std::string(Vireo::SystemFontManager::kDefaultFamily);
    attributes.pointSize = m_pointSize;
    // Styles come from the requested face bits and not from the font that was found, so they
    // survive a fallback to a plain font.
    attributes.bold = (m_face & 0x100) != 0;
    attributes.obliqueness = (m_face & 0x200) ? kItalicObliqueness : 0;
    attributes.underline = (m_face & 0x400) != 0;
    attributes.strikethrough = (m_face & 0x001) != 0;
    return attributes;
}

NSMenuLook TNFieldPopupMenu_Mac::GetMenuLook() const
{
    NSMenuLook look;
    look.itemHeight = m_itemHeight;
    // Red is in the highest byte and the lowest byte is not used: 0xFF800000 gives 1, about 0.5
    // and 0.
    look.fill[0] = double((m_fillColor >> 24) & 0xFF) / 255;
    look.fill[1] = double((m_fillColor >> 16) & 0xFF) / 255;
    look.fill[2] = double((m_fillColor >> 8) & 0xFF) / 255;
    return look;
}

bool TNFieldPopupMenu_Mac::AddItem(int number, const Vireo::unistring& text)
{
    auto item = NSMake<NSMenuItem>(std::string(), SEL(), std::string());
    // The font attributes are fixed as the item is added, and the action stays empty because the
    // choice is read from the menu's result.
    item->setAttributedTitle(text.ToUTF8(), GetItemAttributes());
    item->setTag(number);
    m_menu->addItem(item);
    return true;
}

void TNFieldPopupMenu_Mac::AddSeparator() { m_menu->addItem(NSMenuItem::separatorItem()); }

void TNFieldPopupMenu_Mac::UncheckAllItems()
{
    for (const auto& item : m_menu->itemArray())
        item->setState(0);
}

// Takes a zero-based position and ignores one out of range. Other marks stay, so UncheckAllItems
// must come first when a single mark is wanted.
void TNFieldPopupMenu_Mac::CheckItemByPosition(int position)
{
    if (position < 0 || position >= GetMenuItemCount())
        return;
    if (NSMenuItem* item = m_menu->itemAtIndex(position))
        item->setState(1);
}

bool TNFieldPopupMenu_Mac::IsItemMarked(int item) const
{
    NSMenuItem* found = m_menu->itemWithTag(item);
    // A number that no item carries counts as unmarked.
    return found && found->state() != 0;
}

// Returns the number of the chosen item, or 0 when nothing was chosen or the item is a separator
// or disabled. An item numbered 0 therefore can't be told from no choice.
int TNFieldPopupMenu_Mac::PopupMenuSelect(const Vireo::CoordPoint& topLeft, int currentItem,
    const Vireo::CoordRect& rect)
{
    m_lastTopLeft = topLeft;
    m_buttonFrame.left = topLeft.x;
    m_buttonFrame.top = topLeft.y;
    m_anchorFrame = m_buttonFrame;
    // The anchor takes the width of the rectangle passed in, while m_buttonFrame keeps the zoomed
    // width from the constructor.
    m_anchorFrame.width = rect.width;
    m_preselected = currentItem;
    NSMenuItem* item = nullptr;
    // Two kinds of nothing are kept apart: an empty optional leads to the scripted answers, while
    // a null item inside it is a final answer with no choice.
    std::optional<NSMenuItem*> shown;
    // On a desktop the menu opens under the field (the rectangle on the
    // screen, from its top) in the window it is in; headless, it takes the
    // next scripted answer as the chosen item's number.
    if (NSPresenter* presenter = NSPresenter::current()) {
        NSWindow* window = NSApp ? NSApp->keyWindow() : nullptr;
        if (window && window->contentView() && rect.width > 0 && rect.height > 0) {
            // FlipScreenRect gives screen coordinates, and taking off the window's origin makes
            // them relative to the window: left 500 in a window at x 300 becomes 200.
            const Vireo::CoordRect cocoa = FlipScreenRect(rect);
            const CGRect frame = window->frame();
            shown = presenter->popUpMenu(*m_menu, window->contentView(),
                CGRectMake(cocoa.left - frame.origin.x, cocoa.top - frame.origin.y, cocoa.width, cocoa.height));
        } else {
            // Without a key window with a content view, or with an empty rectangle, there is
            // nothing to place the menu against.
            shown = presenter->popUpMenu(*m_menu, nullptr, {});
        }
    }
    if (shown) {
        item = *shown;
    } else {
        std::optional<NSModalAnswer> answer = NSModalAnswers::pop();
        // With no scripted answer waiting, the result is the same as for no choice.
        if (!answer)
            return 0;
        item = m_menu->itemWithTag(NSInteger(answer->response));
    }
    return item && !item->isSeparatorItem() && item->isEnabled() ? int(item->tag()) : 0;
}
