/*
 * Runs the formatting bar of a document window and keeps its controls in step with the selection.
 * initWithPropertyModel loads the bar from a nib and calls awakeFromNib, which finds the controls
 * by tag, fills the popups, sets the actions and observes the property model. A change in the
 * model goes through observeValueForKeyPath to one of the Show methods, which read the current
 * values and set the controls. A user's choice takes the other way, from an action method to the
 * model, the selection's property group or a menu command.
 */
#include "docwindow/TNFormattingViewControllerCocoa.h"

#include "docwindow/CustomFontSizeUI.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/IFormattingStatusModel.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNFormattingBarParagraphTransformer.h"
#include "app/CTNNovaApp.h"
#include "app/MenuState.h"
#include "cocoa/TNCommandBridge.h"
#include "framework/XFontMenu.h"
#include "framework/XResString.h"
#include "layoutmode/PropGroupBase.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/TNPropertyModelMac.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNFileUser.h"

#include "AppKit/NSNib.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Whole numbers, since each one serves both as the item's title and as its tag.
constexpr double kThicknesses[] = { 1, 2, 3, 4, 6, 8, 12 };
constexpr int16_t kLineStyleNames[] = { 244, 245, 246, 247, 250, 251, 252 };

std::optional<std::vector<std::string>>& FamilyOverride()
{
    // Unset means that the installed families are used. An empty list still counts as an override
    // and leaves the popup without families.
    static std::optional<std::vector<std::string>> families;
    return families;
}

std::string Res(int16_t index) { return XGetResString(329, index).ToUTF8(); }

std::optional<double> NumberOf(const NSRef<NSObject>& value)
{
    // A mixed or missing value (NaN) and one past any size or width shown
    // are no number.
    auto* number = NSDynamicCast<NSNumber>(value.get());
    // The test is negated so that NaN, which fails every comparison, is turned away too. The bound
    // also lets ShowTextSize convert the result to int16_t without overflow.
    if (!number || !(std::fabs(number->doubleValue()) < 32768.0))
        return std::nullopt;
    return number->doubleValue();
}

// Whether the property's controls take edits; a mixed value (the marker)
// is still enabled.
bool IsEnabled(const TNPropertyModelMac* model, PropBase::Key key)
{
    if (!model)
        return false;
    std::optional<double> on = NumberOf(model->valueForKeyPath(std::string(key) + ".isEnabled"));
    return on && *on != 0;
}

void AddActions(NSClass& cls)
{
    // These selector strings must match the ones that awakeFromNib gives to setAction.
    cls.addMethod(SEL("onLineThickness:"), &TNFormattingViewControllerCocoa::onLineThickness);
    cls.addMethod(SEL("onAlignment:"), &TNFormattingViewControllerCocoa::onAlignment);
    cls.addMethod(SEL("executeMenuCommand:"), &TNFormattingViewControllerCocoa::executeMenuCommand);
    cls.addMethod(SEL("onTextSize:"), &TNFormattingViewControllerCocoa::onTextSize);
    cls.addMethod(SEL("onFontFamily:"), &TNFormattingViewControllerCocoa::onFontFamily);
}

template <typename T>
T* ControlWithTag(NSView* bar, NSInteger tag)
{
    // Null comes back for a missing bar, an unknown tag or a view of another class, so callers
    // check each control before use.
    return bar ? NSDynamicCast<T>(bar->viewWithTag(tag)) : nullptr;
}

}

NS_DEFINE_CLASS_FACTORY(TNFormattingViewControllerCocoa, NSObject, AddActions)

void TNFormattingViewControllerCocoa::SetFontFamilies(std::vector<std::string> families)
{
    // Applies to popups not yet filled; FillFontFamilies fills a controller's popup just once.
    FamilyOverride() = std::move(families);
}

NSRef<TNFormattingViewControllerCocoa> TNFormattingViewControllerCocoa::initWithPropertyModel(
    TNPropertyModelMac* model, TNDocWindow* window)
{
    // Comes before the nib is loaded, so that the transformers can already be found by name while
    // its contents are set up.
    TNFormattingBarParagraphTransformer::RegisterAll();
    NSRef<TNFormattingViewControllerCocoa> controller = NSMake<TNFormattingViewControllerCocoa>();
    // The model and window must be in place before awakeFromNib, which observes the one and reads
    // the font from the other.
    controller->m_model = model;
    controller->m_window = window;
    NSNibContents contents;
    std::string error;
    if (!NSNib::loadNibNamed("FormattingBar", controller.get(), contents, &error))
        return {};
    NSWindow* holder = contents.windowNamed("FormattingBar");
    NSView* content = holder ? holder->contentView() : nullptr;
    // The nib's window serves as a mere holder: the bar is searched for among the direct subviews
    // of its content view.
    for (const NSRef<NSView>& view : content ? content->subviews() : std::vector<NSRef<NSView>> {})
        if (auto* bar = NSDynamicCast<TNFormattingView>(view.get()))
            controller->m_bar = NSRef<TNFormattingView>(bar);
    if (!controller->m_bar)
        return {};
    // m_bar already holds a reference, so the bar survives leaving its holder and can be put into
    // another window.
    controller->m_bar->removeFromSuperview();
    controller->awakeFromNib();
    return controller;
}

TNFormattingViewControllerCocoa::~TNFormattingViewControllerCocoa()
{
    // The observer callbacks capture this, so they must be gone before the controller is. The
    // model must therefore still exist at this point.
    if (m_model)
        for (int token : m_tokens)
            m_model->removeObserver(token);
    // Another view may keep the bar alive longer than the controller, and its delegate pointer
    // would then dangle.
    if (m_bar)
        m_bar->setDelegate(nullptr);
}

void TNFormattingViewControllerCocoa::awakeFromNib()
{
    setShouldHideShapeFormatControls(true);
    setShouldHideCustomLineThickness(true);
    TNFormattingView* bar = m_bar.get();
    bar->setDelegate(this);
    bar->alignLeft = ControlWithTag<NSButton>(bar, kAlignLeftTag);
    bar->alignCenter = ControlWithTag<NSButton>(bar, kAlignCenterTag);
    bar->alignRight = ControlWithTag<NSButton>(bar, kAlignRightTag);
    bar->alignJustify = ControlWithTag<NSButton>(bar, kAlignJustifyTag);
    bar->styleHighlight = ControlWithTag<NSButton>(bar, kStyleHighlightTag);
    bar->styleBold = ControlWithTag<NSButton>(bar, kStyleBoldTag);
    bar->styleItalic = ControlWithTag<NSButton>(bar, kStyleItalicTag);
    bar->styleUnderline = ControlWithTag<NSButton>(bar, kStyleUnderlineTag);
    m_textSize = ControlWithTag<NSPopUpButton>(bar, kTextSizeTag);
    m_lineThickness = ControlWithTag<NSPopUpButton>(bar, kLineThicknessTag);
    m_fontFamily = ControlWithTag<NSPopUpButton>(bar, kFontFamilyTag);
    m_lineStyle = ControlWithTag<NSPopUpButton>(bar, kLineStyleTag);
    // While the line style popup is visible, its left edge is where the bar's other controls must
    // end. Hidden, it leaves them the full width.
    bar->firstRightAlignedControl = m_lineStyle;

    for (NSButton* b : { bar->styleHighlight, bar->styleBold, bar->styleItalic, bar->styleUnderline })
        if (b) {
            // For the style buttons the tag is also the command ID that executeMenuCommand sends,
            // so the tag in the nib has to be that of the command.
            b->setTarget(this);
            b->setAction(SEL("executeMenuCommand:"));
        }
    for (NSButton* b : { bar->alignLeft, bar->alignCenter, bar->alignRight, bar->alignJustify })
        if (b) {
            b->setTarget(this);
            b->setAction(SEL("onAlignment:"));
        }
    if (m_textSize) {
        // Standard size i lands at index i - 1, and the custom size comes last. ShowTextSize and
        // onTextSize both count on this layout.
        for (int i = 1; i <= kStandardSizeCount; ++i)
            m_textSize->addItemWithTitle(std::to_string(MENU::GetPointSize(i)));
        m_textSize->addItemWithTitle(std::to_string(CTNNovaApp::sCustomTextSize) + Res(699));
        m_textSize->setTarget(this);
        m_textSize->setAction(SEL("onTextSize:"));
    }
    if (m_lineThickness) {
        m_lineThickness->addItemWithTitle(Res(698));
        // m_thicknessTags runs parallel to the popup's items, so an item and its tag are always
        // added together. The rows are hairline, 1, 2, 3, 4, 6, 8, 12 and custom; a width of 6
        // sits at index 5.
        m_thicknessTags.push_back(kHairlineTag);
        for (double t : kThicknesses) {
            m_lineThickness->addItemWithTitle(std::to_string(int(t)) + Res(699));
            m_thicknessTags.push_back(NSInteger(t));
        }
        m_lineThickness->addItemWithTitle(Res(699).empty() ? "Custom" : "-");
        m_thicknessTags.push_back(kCustomThicknessTag);
        m_lineThickness->setTarget(this);
        m_lineThickness->setAction(SEL("onLineThickness:"));
    }
    if (m_lineStyle)
        for (int16_t name : kLineStyleNames)
            m_lineStyle->addItemWithTitle(Res(name));
    if (m_fontFamily) {
        m_fontFamily->setTarget(this);
        m_fontFamily->setAction(SEL("onFontFamily:"));
    }

    if (m_model) {
        for (const char* path : { "TextSize.value", "LineThickness.value" })
            m_tokens.push_back(m_model->addObserverForKeyPath(path, [this](const std::string& key) { observeValueForKeyPath(key); }));
        for (PropBase::Key key : { PropBase::kTextFont, PropBase::kTextStyleBold, PropBase::kTextStyleItalic,
                 PropBase::kTextStyleUnderline, PropBase::kTextStyleHighlight, PropBase::kPgfAlignment })
            m_tokens.push_back(m_model->addObserverForKeyPath(TNPropertyModelMac::KeyPathOf(key),
                [this](const std::string& path) { observeValueForKeyPath(path); }));
    }
    // Sets the controls from the current selection now instead of waiting for a first change
    // notice.
    ShowTextSize();
    ShowLineThickness();
    ShowFont();
    ShowStyles();
}

void TNFormattingViewControllerCocoa::disconnect()
{
    // m_model itself is kept, because the destructor still needs it to remove the observers. With
    // m_window null, the font and line thickness actions do nothing.
    if (m_model)
        m_model->setDocWindow(nullptr);
    m_window = nullptr;
}

void TNFormattingViewControllerCocoa::setShouldHideShapeFormatControls(bool hide)
{
    // The will and did calls enclose the assignment so that observers of the key see both the old
    // and the new value.
    willChangeValueForKey("shouldHideShapeFormatControls");
    m_hideShape = hide;
    didChangeValueForKey("shouldHideShapeFormatControls");
    ApplyShapeHiding();
}

void TNFormattingViewControllerCocoa::setShouldHideCustomLineThickness(bool hide)
{
    willChangeValueForKey("shouldHideCustomLineThickness");
    m_hideCustomThickness = hide;
    didChangeValueForKey("shouldHideCustomLineThickness");
    // The custom item is the last row. It is disabled rather than removed, which keeps the rows
    // aligned with m_thicknessTags.
    if (m_lineThickness && !m_thicknessTags.empty())
        m_lineThickness->setItemEnabled(NSInteger(m_thicknessTags.size() - 1), !hide);
}

void TNFormattingViewControllerCocoa::ApplyShapeHiding()
{
    // The shape controls change lines only where a selection has them.
    const bool usable = IsEnabled(m_model, PropBase::kLineThickness);
    for (NSPopUpButton* p : { m_lineStyle, m_lineThickness })
        if (p) {
            p->setHidden(m_hideShape);
            p->setEnabled(usable);
        }
}

void TNFormattingViewControllerCocoa::formattingViewUserModeChanged(TNFormattingView*)
{
    // The shape controls are for layout mode; any other mode, or no window, hides them.
    setShouldHideShapeFormatControls(!m_window || m_window->GetUserMode() != Vireo::DataEntryView::kLayoutMode);
}

void TNFormattingViewControllerCocoa::observeValueForKeyPath(const std::string& path)
{
    // These literals must equal the paths observed in awakeFromNib. The remaining paths, the four
    // styles and the alignment, all end in ShowStyles, which refreshes them together.
    if (path == "TextSize.value")
        ShowTextSize();
    else if (path == "LineThickness.value")
        ShowLineThickness();
    else if (path == "TextFont.value")
        ShowFont();
    else
        ShowStyles();
}

void TNFormattingViewControllerCocoa::ShowTextSize()
{
    // An empty popup would make last -1.
    if (!m_textSize || m_textSize->numberOfItems() == 0)
        return;
    const NSInteger last = m_textSize->numberOfItems() - 1;
    // The size shows while it applies; mixed sizes read the marker, which
    // is no number: "-".
    const bool applies = m_model && m_model->selectionPropMgr()->GetApplicable(PropBase::kTextSize);
    std::optional<double> number = applies ? NumberOf(m_model->valueForKeyPath("TextSize.value")) : std::nullopt;
    m_textSize->setEnabled(IsEnabled(m_model, PropBase::kTextSize));
    // -1 stands for no size to show. A fraction is dropped, so 12.5 shows as 12.
    const int16_t value = number ? int16_t(*number) : int16_t(-1);
    if (value == -1) {
        m_textSize->setItemTitle(last, "-");
        m_textSize->selectItemAtIndex(last);
        return;
    }
    NSInteger index = last;
    for (int i = 1; i <= kStandardSizeCount; ++i)
        if (MENU::GetPointSize(i) == value)
            index = i - 1;
    // A size outside the standard list, say 13 if the list lacks it, is shown in the last item. If
    // the size is standard or 0, the last item goes back to the remembered custom size, which also
    // replaces a "-" left by a mixed selection.
    const long shown = index == last && value != 0 ? value : CTNNovaApp::sCustomTextSize;
    m_textSize->setItemTitle(last, std::to_string(shown) + Res(699));
    m_textSize->selectItemAtIndex(index);
}

void TNFormattingViewControllerCocoa::ShowLineThickness()
{
    if (!m_lineThickness || !m_model)
        return;
    const bool enabled = IsEnabled(m_model, PropBase::kLineThickness);
    for (NSPopUpButton* p : { m_lineStyle, m_lineThickness })
        if (p)
            p->setEnabled(enabled);
    // Without an editable line thickness, the item selected before stays as it is.
    if (!enabled)
        return;
    NSRef<NSObject> value = m_model->valueForKeyPath("LineThickness.value");
    // A value that is no number (lines of several widths) is the custom item's.
    std::optional<double> number = NumberOf(value);
    NSInteger wanted = kCustomThicknessTag;
    // The hairline width is tested first, because converting it to an integer could not be relied
    // on to give the hairline tag.
    if (number)
        wanted = *number == Vireo::LayoutObject::kHairlineWidth ? kHairlineTag : NSInteger(*number);
    const auto found = std::find(m_thicknessTags.begin(), m_thicknessTags.end(), wanted);
    // The custom tag is in the list as well, so finding it is not enough: without the second test,
    // a mixed value would disable the very item it selects. A width of 8 picks index 6, while 5
    // has no row and falls through to the custom item.
    if (found != m_thicknessTags.end() && wanted != kCustomThicknessTag) {
        setShouldHideCustomLineThickness(true);
        m_lineThickness->selectItemAtIndex(NSInteger(found - m_thicknessTags.begin()));
        return;
    }
    setShouldHideCustomLineThickness(false);
    m_lineThickness->selectItemAtIndex(NSInteger(m_thicknessTags.size() - 1));
}

void TNFormattingViewControllerCocoa::FillFontFamilies()
{
    if (m_familiesFilled || !m_fontFamily)
        return;
    // Set before filling, so later calls do not add the families again.
    m_familiesFilled = true;
    if (FamilyOverride()) {
        for (const std::string& f : *FamilyOverride())
            m_fontFamily->addItemWithTitle(f);
        return;
    }
    for (const Vireo::unistring& f : XFontMenu::FamilyNames())
        m_fontFamily->addItemWithTitle(f.ToUTF8());
}

void TNFormattingViewControllerCocoa::ShowFont()
{
    if (!m_fontFamily || !m_window)
        return;
    DocWindowStatusModel* status = m_window->GetStatusModel();
    // The name comes from the status model, because TextFont.value holds a font ID, as
    // onFontFamily shows.
    const std::string name = status ? status->GetFormattingStatusModel()->GetCurrentFont().ToUTF8() : std::string();
    const bool editing = IsEnabled(m_model, PropBase::kTextFont);
    m_fontFamily->setEnabled(editing);
    // The installed families are listed once the bar is in use.
    if (editing && !m_bar->isHidden())
        FillFontFamilies();
    // Looking for the title first keeps a font added below from being added again the next time it
    // is shown.
    for (NSInteger i = 0; i < m_fontFamily->numberOfItems(); ++i)
        if (m_fontFamily->itemAtIndex(i)->title == name) {
            m_fontFamily->selectItemAtIndex(i);
            return;
        }
    if (name.empty()) {
        // An index of -1 clears the selection, so no family appears chosen.
        m_fontFamily->selectItemAtIndex(-1);
        return;
    }
    // A font the file names but the machine lacks still shows.
    m_fontFamily->addItemWithTitle(name);
    m_fontFamily->selectItemAtIndex(m_fontFamily->numberOfItems() - 1);
}

void TNFormattingViewControllerCocoa::ShowStyles()
{
    TNFormattingView* bar = m_bar.get();
    if (!m_model || !bar)
        return;
    const std::pair<NSButton*, PropBase::Key> styles[] = { { bar->styleBold, PropBase::kTextStyleBold },
        { bar->styleItalic, PropBase::kTextStyleItalic }, { bar->styleUnderline, PropBase::kTextStyleUnderline },
        { bar->styleHighlight, PropBase::kTextStyleHighlight } };
    for (auto [button, key] : styles) {
        if (!button)
            continue;
        NSRef<NSObject> value = m_model->valueForKeyPath(TNPropertyModelMac::KeyPathOf(key));
        std::optional<double> number = NumberOf(value);
        button->setEnabled(IsEnabled(m_model, key));
        // A mixed style is no number and shows as off, yet its button stays enabled through
        // IsEnabled.
        button->setState(number && *number != 0 ? NSControlStateValueOn : NSControlStateValueOff);
    }
    NSRef<NSObject> alignment = m_model->valueForKeyPath("PgfAlignment.value");
    const std::pair<NSButton*, int> aligns[] = { { bar->alignLeft, 1 }, { bar->alignCenter, 2 }, { bar->alignRight, 3 },
        { bar->alignJustify, 4 } };
    for (auto [button, k] : aligns) {
        if (!button)
            continue;
        button->setEnabled(IsEnabled(m_model, PropBase::kPgfAlignment));
        // The number k comes from the table above, so ForAlignment finds a transformer. With an
        // alignment of 3, only the right button turns on; a null or mixed alignment turns all four
        // off.
        NSRef<NSObject> state = TNFormattingBarParagraphTransformer::ForAlignment(k)->transformedValue(alignment.get());
        std::optional<double> on = NumberOf(state);
        button->setState(on && *on != 0 ? NSControlStateValueOn : NSControlStateValueOff);
    }
}

void TNFormattingViewControllerCocoa::mainStatusDidChange(NSWindow* window)
{
    // The bar's drawing uses other greys in a main window, so it has to be repainted when that
    // status changes. Other windows are ignored.
    if (m_bar && window && window == m_bar->window())
        m_bar->setNeedsDisplay(true);
}

void TNFormattingViewControllerCocoa::onLineThickness(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    const NSInteger index = popup ? popup->indexOfSelectedItem() : -1;
    // Guards the table lookup below, including the -1 of a popup without a selection.
    if (index < 0 || size_t(index) >= m_thicknessTags.size() || !m_window)
        return;
    const NSInteger tag = m_thicknessTags[size_t(index)];
    // The custom row displays a width that has no row of its own; choosing it changes nothing.
    if (tag == kCustomThicknessTag)
        return;
    const double points = tag == kHairlineTag ? Vireo::LayoutObject::kHairlineWidth : double(tag);
    m_window->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kLineThickness)->SetValueDouble(points);
}

void TNFormattingViewControllerCocoa::onAlignment(NSObject* sender)
{
    auto* button = NSDynamicCast<NSButton>(sender);
    if (!button || !m_model)
        return;
    // Needs the four alignment tags to be consecutive, in the order left, center, right, justify.
    // The right button's tag is kAlignLeftTag + 2, which gives 3.
    const int k = int(button->tag() - kAlignLeftTag + 1);
    NSValueTransformer* transformer = TNFormattingBarParagraphTransformer::ForAlignment(k);
    // As the button's binding does: its own alignment, whatever its state.
    NSRef<NSNumber> state = NSNumber::numberWithInt(button->state());
    m_model->setValueForKeyPath(transformer->reverseTransformedValue(state.get()).get(), "PgfAlignment.value");
    // A click on the button already on may have switched it off, though its alignment still
    // applies, so it is lit again.
    button->setState(NSControlStateValueOn);
}

void TNFormattingViewControllerCocoa::executeMenuCommand(NSObject* sender)
{
    if (auto* view = NSDynamicCast<NSView>(sender))
        TNCommandBridge::executeCommandID(unsigned(view->tag()));
}

void TNFormattingViewControllerCocoa::onTextSize(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    if (!popup || !m_model)
        return;
    const NSInteger index = popup->indexOfSelectedItem();
    int size = 0;
    // Index 0 is standard size 1. The last row, and also no selection, lead to the dialog for a
    // custom size.
    if (index >= 0 && index < kStandardSizeCount) {
        size = MENU::GetPointSize(int(index + 1));
    } else {
        size = CTNNovaApp::sCustomTextSize;
        if (CustomFontSizeUI::Create(size)->DoModal() != 1) {
            // The popup already moved to the user's pick, so a dismissed dialog must put it back
            // to the selection's size.
            ShowTextSize();
            return;
        }
        // Stored before ShowTextSize runs, as that method reads it for the last item's title. The
        // value is static, so the bars of other windows use it too when they next show a size.
        CTNNovaApp::sCustomTextSize = short(size);
    }
    m_model->setValueForKeyPath(NSNumber::numberWithInt(size).get(), "TextSize.value");
    // Corrects the popup from the model's value, so a custom size that matches a standard one ends
    // up on the standard row.
    ShowTextSize();
}

void TNFormattingViewControllerCocoa::onFontFamily(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    const NSInteger index = popup ? popup->indexOfSelectedItem() : -1;
    if (index < 0 || !m_model || !m_window)
        return;
    const std::string family = popup->itemAtIndex(index)->title;
    // The model takes a font ID, not a name, and the ID is looked up in the file behind this
    // window.
    const int32_t id = Vireo::DBFontMapper(m_window->GetFileUser().GetFile()).GetFontID(Vireo::unistring::FromUTF8(family));
    m_model->setValueForKeyPath(NSNumber::numberWithInt(id).get(), "TextFont.value");
}
