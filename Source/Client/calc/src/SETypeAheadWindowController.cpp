/*
 * Shows completion candidates in a borderless window near the caret, as a table of names with a
 * description beside it. The views are built once, while the window is made on demand and dropped
 * on closing. Opening at a caret stores the entries, lays them out, picks the side of the caret
 * and then selects a row; showContentsSelectIndex refreshes the list on the side already chosen.
 * The text view's commands come in through textViewDoCommandBySelector, and the delegate hears of
 * selections as previews or final choices.
 */
#include "calc/SETypeAheadWindowController.h"

#include "SETypeAheadTableView.h"
#include "SETypeAheadWindow.h"
#include "calc/SETypeAheadWindowDelegate.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextView.h"

#include <algorithm>
#include <cmath>

namespace {

void AddActions(NSClass& cls)
{
    // loadView gives the table this action by selector name, so the method must be registered on
    // the class.
    cls.addMethod(SEL("tableViewDoubleClick:"), &SETypeAheadWindowController::tableViewDoubleClick);
}

// A regular vertical scroller and the gap beside it.
constexpr double kScrollerAllowance = 15 + 7;
constexpr double kIntercellSpacing = 3;

double TextWidth(const Vireo::unistring& text, double size = 12)
{
    return NSSizeOfText(text.ToUTF8(), size).width;
}

}

NS_DEFINE_CLASS(SETypeAheadWindowController, NSObject, AddActions)

SETypeAheadWindowController::SETypeAheadWindowController()
{
    loadView();
}

SETypeAheadWindowController::~SETypeAheadWindowController()
{
    // The table keeps links back to the controller; cutting them stops it calling into a destroyed
    // object if something else still holds it.
    if (m_filterTable) {
        m_filterTable->setDataSource(nullptr);
        m_filterTable->setDelegate(nullptr);
        m_filterTable->setTarget(nullptr);
    }
    if (m_window)
        m_window->close();
}

void SETypeAheadWindowController::loadView()
{
    m_scrollView = NSMake<NSView>();
    m_filterTable = NSMake<SETypeAheadTableView>();
    m_filterTable->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    m_filterTable->setDataSource(this);
    m_filterTable->setDelegate(this);
    m_filterTable->setTarget(this);
    m_filterTable->setDoubleAction("tableViewDoubleClick:");
    m_filterTable->setAllowsMultipleSelection(false);
    // setContent sizes the icon column as column 0, so it must be added first.
    auto icon = NSMake<NSTableColumn>("icon");
    icon->setWidth(m_iconWidth);
    m_filterTable->addTableColumn(icon);
    auto text = NSMake<NSTableColumn>("text");
    text->setAutoResizing(true);
    m_filterTable->addTableColumn(text);
    m_scrollView->addSubview(m_filterTable);

    m_bottomView = NSMake<NSView>();
    m_bottomView->setAutoresizingMask(NSViewWidthSizable);
    m_descriptionField = NSMake<NSStaticText>();
    m_descriptionField->setFontSize(NSSmallSystemFontSize);
    m_descriptionField->setAutoresizingMask(NSViewWidthSizable);
    m_bottomView->addSubview(m_descriptionField);

    m_containerView = NSMake<NSView>(CGRectMake(kShadowInset, kShadowInset, 0, 0));
    m_containerView->addSubview(m_scrollView);
    m_containerView->addSubview(m_bottomView);
    m_containerView->setHidden(true);
    m_rootView = NSMake<NSView>();
    m_rootView->addSubview(m_containerView);
}

NSWindow* SETypeAheadWindowController::window()
{
    if (!m_window) {
        // A new window starts with an empty frame; its height of 0 tells
        // adjustWindowSizesIsFlippedAtPoint that it has not been placed yet. The root view
        // outlives the window, so it is attached again each time.
        m_window = NSMake<SETypeAheadWindow>(CGRect {});
        m_window->setStyleMask(NSWindowStyleMaskBorderless);
        m_window->setOpaque(false);
        m_window->setContentView(m_rootView);
    }
    return m_window.get();
}

NSTableView* SETypeAheadWindowController::filterTable() const
{
    return m_filterTable.get();
}

void SETypeAheadWindowController::setContent(Entries entries)
{
    m_contentArray = std::move(entries);
    bool anyImage = false;
    for (const NSRef<SETypeAheadEntry>& entry : m_contentArray) {
        if (entry->image) {
            m_iconWidth = entry->image->size().width;
            anyImage = true;
            break;
        }
    }
    m_filterTable->tableColumns()[0]->setWidth(m_iconWidth);
    // Only the change to a list without images moves the container; opening calls setContent
    // twice, and a shift each time would push it further right.
    if (!m_iconHidden && !anyImage) {
        CGRect frame = m_containerView->frame();
        frame.origin.x += m_iconWidth;
        m_containerView->setFrame(frame);
    }
    m_iconHidden = !anyImage;
    m_containerView->setHidden(false);
}

void SETypeAheadWindowController::adjustContentSizes(bool flipped)
{
    double widest = 0, tallest = 0;
    Vireo::unistring longest;
    for (const NSRef<SETypeAheadEntry>& entry : m_contentArray) {
        CGSize size = NSSizeOfText(entry->attributedName.ToUTF8());
        widest = std::max(widest, size.width);
        tallest = std::max(tallest, size.height);
        if (entry->description.size() > longest.size())
            longest = entry->description;
    }
    if (m_contentArray.empty()) {
        widest = m_maximumWidth;
        tallest = m_lineHeight;
    }
    double bottomHeight = std::max(80.0, 3 * m_lineHeight);
    // Room for 7 rows but at least 180 points: rows of 15 need 105 and get 180, rows of 30 get
    // 210.
    double scrollHeight = std::max(180.0, 7 * tallest);
    double width = std::max(widest + kScrollerAllowance, kMinimumWidth);
    if (!longest.empty()) {
        // Word-wrapped at the width, in the description's font.
        double lineWidth = TextWidth(longest, NSSmallSystemFontSize);
        // An estimate by total width: 2400 points at a width of 300 make 8 lines, and at 14 points
        // each their 112 exceed a bottom area of 80, so the list is widened. With 900 points, 3
        // lines take 42 and the width stays.
        double lines = std::ceil(lineWidth / width);
        double height = lines * NSSizeOfText("X", NSSmallSystemFontSize).height;
        if (height > bottomHeight)
            width = std::max(width, m_maximumWidth + kScrollerAllowance);
        else
            width = std::max(width, std::min(lineWidth, width));
    }
    // Starting from the last width keeps the list from getting narrower between updates.
    width = std::max(m_scrollFrame.size.width, width);
    // The list lies next to the caret in both layouts: at the bottom when the window stands above
    // the caret, at the top when it hangs below.
    m_scrollFrame = CGRectMake(m_scrollFrame.origin.x, flipped ? 0 : bottomHeight, width, scrollHeight);
    m_bottomFrame = CGRectMake(0, flipped ? scrollHeight : 0, width, bottomHeight);
    m_scrollView->setFrame(m_scrollFrame);
    m_filterTable->setFrame(CGRectMake(0, 0, width, scrollHeight));
    m_filterTable->sizeLastColumnToFit();
    m_bottomView->setFrame(m_bottomFrame);
    m_descriptionField->setFrame(CGRectMake(4, 8, width - 8, bottomHeight - 16));
    CGRect container = m_containerView->frame();
    container.size = CGSizeMake(std::max(width, kMinimumWidth), scrollHeight + bottomHeight);
    m_containerView->setFrame(container);
}

bool SETypeAheadWindowController::isFlipped() const
{
    // Relies on adjustContentSizes, which puts the list at y 0 when flipped and otherwise at least
    // 80 up.
    return m_scrollFrame.origin.y == 0;
}

CGRect SETypeAheadWindowController::computeWindowRect(double y) const
{
    CGRect current = m_window ? m_window->frame() : CGRect {};
    CGSize container = m_containerView->frame().size;
    CGRect rect = CGRectMake(current.origin.x, 0, m_iconWidth + 2 * kShadowInset + container.width,
        container.height + 2 * kShadowInset);
    // Screen y grows upward, and the window overlaps the caret by 3 points. With y 500, a caret 16
    // high and a window 300 high, flipped gives a bottom edge at 513, otherwise 203 with the top
    // at 503.
    rect.origin.y = isFlipped() ? y + m_caretRect.size.height - 3 : y - rect.size.height + 3;
    return rect;
}

void SETypeAheadWindowController::adjustWindowSizesIsFlippedAtPoint(const Entries& entries, CGRect textViewRect,
    bool flipped, CGPoint caret)
{
    adjustContentSizes(flipped);
    CGRect rect = computeWindowRect(caret.y);
    double lead = m_iconWidth + kShadowInset;
    // A window not yet placed lines its names up with the typed match: a caret at 400, a lead of
    // 26, a match 30 wide and an image give 400 - 26 - 30 - 3 = 341, less 1 below. Otherwise the
    // text view's left edge decides.
    if (!entries.empty() && window()->frame().size.height == 0) {
        const SETypeAheadEntry& first = *entries.front();
        rect.origin.x = caret.x - lead - TextWidth(first.candidateMatch) - (first.image ? kIntercellSpacing : 7);
    } else {
        rect.origin.x = textViewRect.origin.x - lead - 7;
    }
    rect.origin.x -= 1;
    window()->setFrame(rect);
}

bool SETypeAheadWindowController::shouldDrawBelow(CGRect caret) const
{
    NSScreen* screen = NSScreen::mainScreen();
    if (!screen)
        return true;
    CGRect visible = screen->visibleFrame();
    double height = m_window ? m_window->frame().size.height : 0;
    // How far the window would stick out under the visible area; above is the same for the top. On
    // a screen from 0 to 800 with a window 300 high, a caret at 100 and 16 high gives below 200
    // and above -384, so the window goes above.
    double below = visible.origin.y - (caret.origin.y - height);
    if (below <= 0)
        return true;
    double above = caret.origin.y + caret.size.height + height - (visible.origin.y + visible.size.height);
    return above > below;
}

void SETypeAheadWindowController::showContentsSelectIndexInRectWithCaret(Entries entries, NSInteger index,
    CGRect textViewRect, CGRect caretRect)
{
    m_caretRect = caretRect;
    m_textViewRect = textViewRect;
    setContent(entries);
    // Laid out below first, because shouldDrawBelow reads the height this gives the window.
    adjustWindowSizesIsFlippedAtPoint(entries, textViewRect, false, caretRect.origin);
    if (!shouldDrawBelow(caretRect))
        adjustWindowSizesIsFlippedAtPoint(entries, textViewRect, true, caretRect.origin);
    showContentsSelectIndex(std::move(entries), index);
}

void SETypeAheadWindowController::showContentsSelectIndex(Entries entries, NSInteger index)
{
    setContent(std::move(entries));
    adjustContentSizes(isFlipped());
    window()->setFrame(computeWindowRect(m_caretRect.origin.y));
    m_window->setViewsNeedDisplay(true);
    m_filterTable->reloadData();
    // Any index outside the list, such as -1, shows it with nothing selected and an empty
    // description.
    if (index < 0 || index >= NSInteger(m_contentArray.size())) {
        m_filterTable->deselectAll();
        m_descriptionField->setStringValue({});
        return;
    }
    selectRow(index);
}

void SETypeAheadWindowController::selectRow(NSInteger row)
{
    m_filterTable->selectRowIndexes({ row }, false);
    m_filterTable->scrollRowToVisible(row);
}

bool SETypeAheadWindowController::textViewDoCommandBySelector(NSTextView&, SEL command)
{
    if (!m_window || !m_window->isVisible())
        return false;
    if (command == SEL("insertNewline:") || command == SEL("insertTab:")) {
        stepCompleteDidEndEditing();
        return true;
    }
    if (command.name() == "moveUp:" || command.name() == "moveDown:") {
        moveSelectionWithSelector(command);
        return true;
    }
    // Escape closes the list but is reported as not handled, so the text view can also act on it.
    if (command == SEL("cancelOperation:"))
        closeWindow();
    return false;
}

void SETypeAheadWindowController::closeWindow()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->close();
    // Dropping the window makes the next opening place a new one at the caret.
    m_window = nullptr;
}

void SETypeAheadWindowController::moveSelectionWithSelector(SEL selector)
{
    NSInteger row = m_filterTable->selectedRow();
    if (row < 0)
        return;
    if (selector.name() == "moveUp:" && row > 0)
        selectRow(row - 1);
    else if (selector.name() == "moveDown:" && row + 1 < m_filterTable->numberOfRows())
        selectRow(row + 1);
}

void SETypeAheadWindowController::stepCompleteDidEndEditing()
{
    // The row is -1 when nothing is selected, and the delegate has to expect that.
    if (m_delegate)
        m_delegate->typeAheadCompletionControllerSelectedIndexIsFinal(*this, m_filterTable->selectedRow(), true);
}

void SETypeAheadWindowController::tableViewDoubleClick(NSObject*)
{
    stepCompleteDidEndEditing();
}

NSInteger SETypeAheadWindowController::numberOfRowsInTableView(NSTableView&)
{
    return NSInteger(m_contentArray.size());
}

NSRef<NSObject> SETypeAheadWindowController::tableViewObjectValueForTableColumnRow(NSTableView&,
    NSTableColumn* column, NSInteger row)
{
    // The icon column gets no value: its image is set through the cell appearance.
    if (!column || column->identifier() != "text" || row < 0 || row >= NSInteger(m_contentArray.size()))
        return nullptr;
    return NSString::stringWithUTF8String(m_contentArray[size_t(row)]->attributedName.ToUTF8());
}

void SETypeAheadWindowController::tableViewWillDisplayCellForTableColumnRow(NSTableView&,
    NSTableCellAppearance& appearance, NSTableColumn* column, NSInteger row)
{
    // setContent swaps the entries before reloadData, so the table may still ask for a row that is
    // gone.
    if (row < 0 || row >= NSInteger(m_contentArray.size()))
        return;
    const SETypeAheadEntry& entry = *m_contentArray[size_t(row)];
    if (column && column->identifier() == "icon") {
        appearance.image = entry.image.get();
        return;
    }
    appearance.italic = entry.italic;
    if (!entry.image)
        appearance.indent = 7;
}

void SETypeAheadWindowController::tableViewSelectionDidChange(NSTableView& table)
{
    if (&table != m_filterTable.get())
        return;
    NSInteger row = table.selectedRow();
    if (row < 0 || row >= NSInteger(m_contentArray.size()) || m_contentArray[size_t(row)]->description.empty())
        return;
    m_descriptionField->setStringValue(m_contentArray[size_t(row)]->description.ToUTF8());
    // False marks a preview; stepCompleteDidEndEditing reports the final choice.
    if (m_delegate)
        m_delegate->typeAheadCompletionControllerSelectedIndexIsFinal(*this, row, false);
}

bool SETypeAheadWindowController::isWindowVisible() const
{
    return m_window && m_window->isVisible();
}
