#pragma once

#include "calc/SETypeAheadEntry.h"

#include "AppKit/NSTableView.h"
#include "CoreGraphics/CGGeometry.h"

#include <vector>

class NSTextField;
class NSTextView;
class NSView;
class NSWindow;
class SETypeAheadTableView;
class SETypeAheadWindowDelegate;

// The type-ahead list: a borderless window below (or above) the caret with
// the candidates and the selected one's description. It answers the keys
// the text view passes on and reports the choice to its delegate.
class SETypeAheadWindowController : public NSObject, public NSTableViewDataSource, public NSTableViewDelegate {
    NS_DECLARE_CLASS(SETypeAheadWindowController)
public:
    using Entries = std::vector<NSRef<SETypeAheadEntry>>;
    static constexpr double kMinimumWidth = 400;
    static constexpr double kShadowInset = 6;

    SETypeAheadWindowController();
    ~SETypeAheadWindowController() override;

    // Made on first use.
    NSWindow* window();
    NSTableView* filterTable() const;
    NSTextField* descriptionField() const { return m_descriptionField.get(); }
    NSView* containerView() const { return m_containerView.get(); }
    const Entries& content() const { return m_contentArray; }
    void setContent(Entries entries);
    SETypeAheadWindowDelegate* delegate() const { return m_delegate; }
    void setDelegate(SETypeAheadWindowDelegate* delegate) { m_delegate = delegate; }
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double height) { m_lineHeight = height; }
    double maximumWidth() const { return m_maximumWidth; }
    void setMaximumWidth(double width) { m_maximumWidth = width; }
    bool isWindowVisible() const;
    bool isIconColumnHidden() const { return m_iconHidden; }
    double iconColumnWidth() const { return m_iconWidth; }

    // First placement; rectangles in screen coordinates.
    void showContentsSelectIndexInRectWithCaret(Entries entries, NSInteger index, CGRect textViewRect, CGRect caretRect);
    // Refresh of an open list: keeps its horizontal place and never narrows.
    void showContentsSelectIndex(Entries entries, NSInteger index);
    // Return and Tab choose, Up and Down move, Escape closes (and is left to
    // the text view); true when the list took the command.
    bool textViewDoCommandBySelector(NSTextView& textView, SEL command);
    void closeWindow();

    bool isFlipped() const;
    bool shouldDrawBelow(CGRect caret) const;
    CGRect computeWindowRect(double y) const;
    void moveSelectionWithSelector(SEL selector);
    void stepCompleteDidEndEditing();
    void tableViewDoubleClick(NSObject* sender);

    NSInteger numberOfRowsInTableView(NSTableView&) override;
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger row) override;
    void tableViewWillDisplayCellForTableColumnRow(NSTableView&, NSTableCellAppearance& appearance, NSTableColumn*,
        NSInteger row) override;
    void tableViewSelectionDidChange(NSTableView&) override;

private:
    void loadView();
    void adjustContentSizes(bool flipped);
    void adjustWindowSizesIsFlippedAtPoint(const Entries& entries, CGRect textViewRect, bool flipped, CGPoint caret);
    void selectRow(NSInteger row);

    NSRef<NSWindow> m_window;
    NSRef<SETypeAheadTableView> m_filterTable;
    NSRef<NSTextField> m_descriptionField;
    NSRef<NSView> m_containerView;
    NSRef<NSView> m_scrollView;
    NSRef<NSView> m_bottomView;
    NSRef<NSView> m_rootView;
    Entries m_contentArray;
    SETypeAheadWindowDelegate* m_delegate = nullptr;
    CGRect m_textViewRect {};
    CGRect m_caretRect {};
    double m_lineHeight = 16;
    double m_maximumWidth = kMinimumWidth;
    double m_iconWidth = 16;
    bool m_iconHidden = false;
    // Sizes of the list's parts, in the container.
    CGRect m_scrollFrame {};
    CGRect m_bottomFrame {};
};
