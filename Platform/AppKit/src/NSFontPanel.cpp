/*
 * Shows lists of families, faces and sizes with a field for a typed size, and applies what is
 * chosen to fonts. Lists serves the rows from the panel's vectors and reports selections back to
 * it. A choice arrives through listSelectionDidChange or takeTypedSize, which update the panel and
 * have the font manager send its action; panelConvertFont then builds the changed font. While
 * m_filling is set, selections made by the code send nothing. A typed size above zero takes
 * precedence over the size list.
 */
#include "AppKit/NSFontPanel.h"

#include "AppKit/NSBeep.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSFontManager.h"
#include "AppKit/NSScrollView.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

NS_DEFINE_CLASS_FACTORY(NSFontPanel, NSPanel, nullptr)

namespace {

constexpr char kRegular[] = "Regular";

// Kept to the end of the process: a window outlives no static it needs.
NSRef<NSFontPanel>& SharedPanel()
{
    static auto* panel = new NSRef<NSFontPanel>();
    return *panel;
}

std::string SizeText(double size)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", size);
    return text;
}

}

NSFontPanel* NSFontPanel::sharedFontPanel()
{
    NSRef<NSFontPanel>& panel = SharedPanel();
    if (!panel)
        panel = NSMake<NSFontPanel>();
    return panel.get();
}

bool NSFontPanel::sharedFontPanelExists() { return bool(SharedPanel()); }

const std::vector<double>& NSFontPanel::standardSizes()
{
    static const std::vector<double> sizes { 9, 10, 11, 12, 13, 14, 18, 24, 36, 48, 64, 72 };
    return sizes;
}

// A list's scroll view, which the scroll wheel moves.
class FontListScrollView : public NSScrollView {
public:
    explicit FontListScrollView(CGRect frame) { setFrame(frame); }
    void scrollWheel(NSEvent& event) override
    {
        const CGRect shown = documentVisibleRect();
        // A positive delta moves towards the start: from y 50, a deltaY of 10 scrolls to 40.
        scrollToPoint({ shown.origin.x - event.deltaX(), shown.origin.y - event.deltaY() });
    }
};

// The three lists' rows, from the panel.
class NSFontPanel::Lists : public NSTableViewDataSource, public NSTableViewDelegate {
public:
    explicit Lists(NSFontPanel& panel) : m_panel(panel) {}
    NSInteger numberOfRowsInTableView(NSTableView& table) override;
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView& table, NSTableColumn* column,
        NSInteger row) override;
    void tableViewSelectionDidChange(NSTableView& table) override { m_panel.listSelectionDidChange(table); }

private:
    NSFontPanel& m_panel;
};

// m_source exists before the body runs, since each list is given a plain pointer to it.
NSFontPanel::NSFontPanel() : NSPanel(CGRectMake(200, 200, 440, 260)), m_source(std::make_unique<Lists>(*this))
{
    setTitle("Fonts");
    setFloatingPanel(true);
    auto content = NSMake<NSView>(CGRectMake(0, 0, 440, 260));
    const CGRect frames[3] = { CGRectMake(10, 10, 220, 240), CGRectMake(236, 10, 120, 240),
        CGRectMake(362, 10, 68, 210) };
    const NSInteger tags[3] = { kFamilyListTag, kFaceListTag, kSizeListTag };
    const char* titles[3] = { "Family", "Typeface", "Size" };
    for (int i = 0; i < 3; ++i) {
        auto scroll = NSMake<FontListScrollView>(frames[i]);
        scroll->setHasVerticalScroller(true);
        scroll->setAutohidesScrollers(true);
        auto list = NSMake<NSTableView>();
        list->setTag(tags[i]);
        list->tableColumns().front()->setTitle(titles[i]);
        list->setDataSource(m_source.get());
        list->setDelegate(m_source.get());
        // The panel keeps plain pointers to the lists, which live in the view tree built here.
        m_lists[i] = list.get();
        scroll->setDocumentView(list);
        content->addSubview(scroll);
    }
    auto sizeField = NSMake<NSTextField>(CGRectMake(362, 226, 68, 24));
    sizeField->setTag(kSizeFieldTag);
    sizeField->setEditable(true);
    m_sizeField = sizeField.get();
    content->addSubview(sizeField);
    setContentView(content);
    // The families are read once, when the panel is made; the faces are read again for each family
    // chosen.
    m_families = NSFontManager::sharedFontManager().availableFontFamilies();
    for (NSTableView* list : m_lists)
        reloadList(list);
}

void NSFontPanel::reloadList(NSTableView* list)
{
    list->reloadData();
    // As tall as its rows, so that its scroll view shows every one.
    auto* scroll = dynamic_cast<NSScrollView*>(list->superview() ? list->superview()->superview() : nullptr);
    // The scroll view is two levels up from the list. A list outside one keeps its own width.
    const double width = scroll ? scroll->contentSize().width : list->frame().size.width;
    // Its one column as wide as the list: a long family name shows whole.
    list->tableColumns().front()->setWidth(width);
    const double height = NSTableView::kHeaderHeight + double(list->numberOfRows()) * list->rowHeight();
    // A short list is stretched to fill the visible area.
    list->setFrame(CGRectMake(0, 0, width, scroll ? std::max(height, scroll->contentSize().height) : height));
    if (scroll)
        scroll->tile();
}

void NSFontPanel::scrollListToRow(NSTableView* list, NSInteger row)
{
    auto* scroll = dynamic_cast<NSScrollView*>(list->superview() ? list->superview()->superview() : nullptr);
    if (!scroll || row < 0)
        return;
    const CGRect shown = scroll->documentVisibleRect();
    const double top = double(row) * list->rowHeight();
    // The bottom counts the header above the rows. If header and rows were 20 high, row 5 would
    // have top 100 and bottom 140, and a view 100 high showing the start would scroll to 40.
    const double bottom = top + NSTableView::kHeaderHeight + list->rowHeight();
    if (top < shown.origin.y)
        scroll->scrollToPoint({ 0, top });
    else if (bottom > shown.origin.y + shown.size.height)
        scroll->scrollToPoint({ 0, bottom - shown.size.height });
}

NSFontPanel::~NSFontPanel()
{
    // The lists hold plain pointers to m_source, and a list may be referenced elsewhere. This body
    // runs before the members are destroyed, so the pointers are cleared while their object still
    // exists.
    for (NSTableView* list : m_lists) {
        list->setDataSource(nullptr);
        list->setDelegate(nullptr);
    }
}

void NSFontPanel::setDelegate(Delegate* delegate)
{
    m_delegate = delegate;
    // The delegate decides which lists are shown, so a new one is asked at once.
    reloadDefaultFontFamilies();
}

void NSFontPanel::reloadDefaultFontFamilies()
{
    // Without a delegate the standard modes apply. The collection bit governs the family list, and
    // the size field goes with the size list.
    const NSUInteger modes = m_delegate ? m_delegate->validModesForFontPanel(*this) : NSFontPanelModesMaskStandardModes;
    familyList()->setHidden(!(modes & NSFontPanelModeMaskCollection));
    faceList()->setHidden(!(modes & NSFontPanelModeMaskFace));
    sizeList()->setHidden(!(modes & NSFontPanelModeMaskSize));
    m_sizeField->setHidden(!(modes & NSFontPanelModeMaskSize));
}

void NSFontPanel::setEnabled(bool enabled)
{
    m_enabled = enabled;
    for (NSTableView* list : m_lists)
        list->setEnabled(enabled);
    m_sizeField->setEnabled(enabled);
}

void NSFontPanel::selectRow(NSTableView* list, NSInteger row)
{
    // A negative row stands for no selection.
    if (row < 0) {
        list->deselectAll();
        return;
    }
    list->selectRowIndexes({ row }, false);
    scrollListToRow(list, row);
}

// Reads the family from the list's selection, so the family row must be selected before this is
// called.
void NSFontPanel::fillFaces(const std::string& face)
{
    m_faces = NSFontManager::sharedFontManager().availableMembersOfFontFamily(chosenFamily());
    reloadList(faceList());
    const std::string wanted = face.empty() ? kRegular : face;
    auto it = std::find(m_faces.begin(), m_faces.end(), wanted);
    // Selects the wanted face if the family has it, otherwise the first row, and nothing when
    // there are no faces. An empty face means Regular.
    selectRow(faceList(), it != m_faces.end() ? NSInteger(it - m_faces.begin()) : m_faces.empty() ? -1 : 0);
}

void NSFontPanel::setPanelFont(const NSFont& font, bool isMultiple)
{
    // The selections below report back through the delegate; without this flag, showing a font
    // would send the action as if the user had chosen it.
    m_filling = true;
    auto family = std::find(m_families.begin(), m_families.end(), font.familyName());
    // Several fonts, or a family not in the list, leave no family selected, and the face list then
    // comes out empty.
    selectRow(familyList(), isMultiple || family == m_families.end() ? -1 : NSInteger(family - m_families.begin()));
    fillFaces(font.faceName());
    const auto& sizes = standardSizes();
    // Only an exact match selects a row: 12 is found, while 12.5 appears in the field alone.
    auto size = std::find(sizes.begin(), sizes.end(), font.pointSize());
    selectRow(sizeList(), isMultiple || size == sizes.end() ? -1 : NSInteger(size - sizes.begin()));
    // Dropping the typed size keeps an earlier entry from overriding this font. If no row is
    // selected either, chosenSize gives 0 and conversions keep each font's own size.
    m_typedSize = 0;
    m_sizeField->setStringValue(isMultiple ? std::string() : SizeText(font.pointSize()));
    m_filling = false;
}

void NSFontPanel::showSize(double size) { m_sizeField->setStringValue(size > 0 ? SizeText(size) : std::string()); }

void NSFontPanel::takeTypedSize()
{
    const std::string text = m_sizeField->stringValue();
    char* end = nullptr;
    const double size = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    // The number must take up the whole text: "12pt" stops at the p and is refused. For empty text
    // end stays null, which is refused as well.
    const bool whole = end && *end == '\0';
    // strtod also accepts "nan" and "inf". NaN would pass both range comparisons, so finiteness is
    // tested on its own.
    if (!whole || !std::isfinite(size) || size < 1 || size > kMaximumSize) {
        NSBeep();
        // Puts back the size in force before the entry.
        showSize(chosenSize());
        return;
    }
    m_typedSize = size;
    const auto& sizes = standardSizes();
    auto standard = std::find(sizes.begin(), sizes.end(), size);
    // Without the flag, selecting a row would reach listSelectionDidChange, which clears the typed
    // size just stored.
    m_filling = true;
    selectRow(sizeList(), standard == sizes.end() ? -1 : NSInteger(standard - sizes.begin()));
    m_filling = false;
    showSize(size);
    if (m_enabled)
        NSFontManager::sharedFontManager().sendAction();
}

std::string NSFontPanel::chosenFamily() const
{
    const NSInteger row = familyList()->selectedRow();
    // No selection is a negative row; that, or a row past the end, gives an empty name.
    return row >= 0 && size_t(row) < m_families.size() ? m_families[size_t(row)] : std::string();
}

std::string NSFontPanel::chosenFace() const
{
    const NSInteger row = faceList()->selectedRow();
    // Regular is reported as an empty face, the form fillFaces turns back into Regular.
    return row >= 0 && size_t(row) < m_faces.size() && m_faces[size_t(row)] != kRegular ? m_faces[size_t(row)]
                                                                                        : std::string();
}

double NSFontPanel::chosenSize() const
{
    if (m_typedSize > 0)
        return m_typedSize;
    const NSInteger row = sizeList()->selectedRow();
    return row >= 0 && size_t(row) < standardSizes().size() ? standardSizes()[size_t(row)] : 0;
}

NSRef<NSFont> NSFontPanel::panelConvertFont(const NSFont& font) const
{
    const std::string family = chosenFamily();
    // With neither family nor size chosen, the same font is returned; a face alone changes
    // nothing.
    if (family.empty() && chosenSize() == 0)
        return NSRef<NSFont>(const_cast<NSFont*>(&font));
    NSFontDescriptor::Attributes attributes {
        { NSFontFamilyAttribute, CFPropertyValue::String(family.empty() ? font.familyName() : family) },
    };
    // The face chosen belongs to the family chosen; without a family the font keeps its own.
    const std::string face = family.empty() ? font.faceName() : chosenFace();
    if (!face.empty())
        attributes[NSFontFaceAttribute] = CFPropertyValue::String(face);
    // What is not chosen comes from the font: a new family with no size turns a 14 point font into
    // that family at 14.
    const double size = chosenSize() > 0 ? chosenSize() : font.pointSize();
    NSRef<NSFont> converted = NSFont::fontWithDescriptorSize(
        *NSFontDescriptor::fontDescriptorWithFontAttributes(attributes), size);
    // If no font can be made, the caller gets its own back and not an empty reference.
    return converted ? converted : NSRef<NSFont>(const_cast<NSFont*>(&font));
}

NSInteger NSFontPanel::Lists::numberOfRowsInTableView(NSTableView& table)
{
    if (&table == m_panel.familyList())
        return NSInteger(m_panel.m_families.size());
    if (&table == m_panel.faceList())
        return NSInteger(m_panel.m_faces.size());
    // A table that is neither of the other two is taken as the size list.
    return NSInteger(standardSizes().size());
}

NSRef<NSObject> NSFontPanel::Lists::tableViewObjectValueForTableColumnRow(NSTableView& table, NSTableColumn*,
    NSInteger row)
{
    // Checked before the cast, which would turn a negative row into a huge index.
    if (row < 0)
        return {};
    const size_t r = size_t(row);
    const std::vector<std::string>& families = m_panel.m_families;
    const std::vector<std::string>& faces = m_panel.m_faces;
    if (&table == m_panel.familyList())
        return r < families.size() ? NSString::stringWithUTF8String(families[r]) : NSRef<NSString>();
    if (&table == m_panel.faceList())
        return r < faces.size() ? NSString::stringWithUTF8String(faces[r]) : NSRef<NSString>();
    return r < standardSizes().size() ? NSString::stringWithUTF8String(SizeText(standardSizes()[r]))
                                      : NSRef<NSString>();
}

void NSFontPanel::listSelectionDidChange(NSTableView& table)
{
    if (m_filling)
        return;
    if (&table == familyList()) {
        m_filling = true;
        // chosenFace is read before fillFaces replaces the faces, so Bold stays chosen if the new
        // family has it. The flag keeps the new face selection from sending an action of its own.
        fillFaces(chosenFace());
        m_filling = false;
    }
    if (&table == sizeList()) {
        // A pick from the list replaces the typed size, which must be cleared first because
        // chosenSize prefers it.
        m_typedSize = 0;
        showSize(chosenSize());
    }
    if (m_enabled)
        NSFontManager::sharedFontManager().sendAction();
}

void NSFontPanel::keyDown(NSEvent& event)
{
    if (event.characters() == "\x1b") {
        orderOut(this);
        return;
    }
    const std::string& chars = event.characters();
    // Return and Enter take the typed size only while the field has the focus and is enabled;
    // otherwise they go on to the window like other keys.
    if ((chars == "\r" || chars == "\x03") && firstResponder() == m_sizeField && m_sizeField->isEnabled()) {
        takeTypedSize();
        return;
    }
    NSWindow::keyDown(event);
}
