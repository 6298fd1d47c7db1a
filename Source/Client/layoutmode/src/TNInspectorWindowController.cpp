/*
 * Runs the inspector window: loads it from the nib, finds its controls by tag and connects them to
 * the selection's properties. Ordinary controls follow the Bindings table and exchange their
 * values with m_source, which stands in front of m_model. The font and style pop-ups are not
 * bound; observers call showPopUps to rebuild them, and their actions write the chosen index back
 * through m_source. No control or tab exists until load has succeeded, so show and selectTab call
 * it first. An unfinished edit is committed before the window hides or the inspector locks.
 */
#include "layoutmode/TNInspectorWindowController.h"

#include "layoutmode/TNDataFormattingNumberInspectorViewController.h"
#include "layoutmode/TNDataFormattingTimeInspectorViewController.h"
#include "layoutmode/TNInspectorKeySource.h"
#include "layoutmode/TNInspectorTextField.h"
#include "layoutmode/TNPropertyModelMac.h"
#include "layoutmode/TNXIViewColorWell.h"
#include "layoutmode/TNXIViewColorWellNoHexYesThemes.h"
#include "layoutmode/TNXIViewColorWellNoHexYesThemesNoTransparency.h"
#include "layoutmode/TNXIViewColorWellWithModalColorPicker.h"
#include "layoutmode/TNXIViewColorWellWithModalColorPickerNoHexNoThemes.h"
#include "layoutmode/TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency.h"
#include "layoutmode/TNXIViewColorWellSpecialColorPanelLoop.h"
#include "layoutmode/TNXIViewColorWellNoOpacity.h"
#include "layoutmode/TNXIViewColorWellNoOpacityUseNegativeColor.h"
#include "layoutmode/TNXIViewColorWellNoMenu.h"
#include "framework/TNXGradientAngleSliderTransformer.h"
#include "framework/TNXNegateBooleanTransformer.h"
#include "framework/TNXPointSizetoStringTransformer.h"

#include "AppKit/NSArray.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSDictionary.h"
#include "AppKit/NSIndexSet.h"
#include "AppKit/NSKeyValueBinding.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSSlider.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSWindow.h"

#include <algorithm>

namespace {

void Actions(NSClass& cls)
{
    using C = TNInspectorWindowController;
    // These strings must match the actions set in bindPopUps, which reach the methods by name.
    cls.addMethod<C>("fontFamilyChosen:", &C::fontFamilyChosen);
    cls.addMethod<C>("fontStyleChosen:", &C::fontStyleChosen);
    cls.addMethod<C>("namedStyleChosen:", &C::namedStyleChosen);
}

}

NS_DEFINE_CLASS_FACTORY(TNInspectorPanel, NSPanel, nullptr)
NS_DEFINE_CLASS(TNInspectorWindowController, NSObject, Actions)

namespace {

// The pop-ups of the text's family and style and of the named styles.
constexpr int kFontFamily = 107, kFontStyle = 108, kNamedStyle = 109;
// What a pop-up shows while the selection's values differ.
constexpr char kMixedTitle[] = "-";

// Anything that is no number, null included, counts as false, so showPopUps disables a pop-up
// whose state it can't read.
bool BoolOf(NSObject* value)
{
    auto* number = NSDynamicCast<NSNumber>(value);
    return number && number->boolValue();
}

std::string TextOf(NSObject* value)
{
    auto* text = NSDynamicCast<NSString>(value);
    return text ? text->UTF8String() : std::string();
}

// The items and the selected one; a hidden last item shows the mixed
// marker.
void ShowItems(NSPopUpButton& popup, std::vector<NSPopUpButton::Item> items, NSObject* selected)
{
    const bool mixed = selected == NSMultipleValuesMarker();
    NSPopUpButton::Item marker;
    marker.title = kMixedTitle;
    marker.hidden = true;
    marker.enabled = false;
    items.push_back(std::move(marker));
    const NSInteger count = NSInteger(items.size());
    popup.setItems(std::move(items));
    auto* number = NSDynamicCast<NSNumber>(selected);
    // With three titles the count is 4 and the marker sits at index 3. A selected number of 2 is
    // then used as it is, while 3 would hit the marker and becomes -1, no selection.
    const NSInteger index = number ? NSInteger(number->doubleValue()) : -1;
    if (mixed)
        popup.selectItemAtIndex(count - 1);
    else
        popup.selectItemAtIndex(index >= 0 && index < count - 1 ? index : -1);
}

std::vector<NSPopUpButton::Item> ItemsOf(NSObject* titles)
{
    // Each title becomes one item, separators too, so a position in the menu equals the index in
    // the model's list. A value that is no array gives no items.
    std::vector<NSPopUpButton::Item> items;
    if (auto* list = NSDynamicCast<NSArray>(titles)) {
        for (size_t i = 0; i < list->count(); ++i) {
            NSPopUpButton::Item item;
            item.title = TextOf(list->objectAtIndex(i));
            // The font list's separators.
            if (item.title == "-") {
                item.separator = true;
                item.enabled = false;
            }
            items.push_back(std::move(item));
        }
    }
    return items;
}

// The number and time panels' controls.
constexpr int kGradientAngle = 304;
constexpr int kSystemFormatsLink = 421;
constexpr char kSystemFormats[] = "NumUseSysSettings";
// The tags must agree with the nib; a control whose tag doesn't match is skipped without an error.
constexpr int kFixedDecimals = 401, kDecimals = 402, kThousands = 403, kThousandsChar = 404, kNegativeColor = 405;
constexpr int kTwentyFour = 411, kTwentyFourText = 412, kTwelve = 413, kTwelveText = 414,
              kSeparator = 416;

// The classes the nib names, linked in and registered before it loads.
void RegisterNibClasses()
{
    // Naming each class here keeps the linker from dropping one that only the nib mentions. The
    // array is static, so it is filled on the first call only.
    static const NSClass* const kClasses[] = { &TNInspectorPanel::Class(), &TNInspectorTextField::Class(), &TNXHyperLinkButton::Class(),
        &TNXIViewColorWell::Class(),
        &TNXIViewColorWellNoHexYesThemes::Class(),
        &TNXIViewColorWellNoHexYesThemesNoTransparency::Class(),
        &TNXIViewColorWellWithModalColorPicker::Class(),
        &TNXIViewColorWellWithModalColorPickerNoHexNoThemes::Class(),
        &TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency::Class(),
        &TNXIViewColorWellSpecialColorPanelLoop::Class(),
        &TNXIViewColorWellNoOpacity::Class(),
        &TNXIViewColorWellNoOpacityUseNegativeColor::Class(),
        &TNXIViewColorWellNoMenu::Class(),
    };
    (void)kClasses;
}

NSRef<NSValueTransformer> TransformerNamed(const char* name)
{
    if (!name)
        return {};
    // A registered transformer is preferred; otherwise a new one is made for each call. An unknown
    // name gives an empty reference, which the key source treats as no transformer when it reads
    // or validates.
    if (NSValueTransformer* registered = NSValueTransformer::valueTransformerForName(name))
        return NSRef<NSValueTransformer>(registered);
    const std::string wanted = name;
    if (wanted == "TNXGradientAngleSliderTransformer")
        return NSMake<TNXGradientAngleSliderTransformer>();
    if (wanted == "TNXNegateBooleanTransformer")
        return NSMake<TNXNegateBooleanTransformer>();
    if (wanted == "TNXPointSizetoStringTransformer")
        return NSMake<TNXPointSizetoStringTransformer>();
    return {};
}

}

// A row holds the control's tag, the key path, a transformer name or null, and whether the
// control's enabled state follows the property. Several rows may share a property:
// "Time24HrNotation.value" drives kTwentyFour as it is and kTwelve negated, so one radio button is
// on when the other is off.
const std::vector<TNInspectorWindowController::Binding>& TNInspectorWindowController::Bindings()
{
    static const std::vector<Binding> kBindings = {
        // Text
        { 101, "TextSize.value", nullptr, true },
        { 102, "TextStyleBold.value", nullptr, true },
        { 103, "TextStyleItalic.value", nullptr, true },
        { 104, "TextStyleUnderline.value", nullptr, true },
        { 105, "TextColor.value", nullptr, true },
        { 106, "TextSize.value", "TNXPointSizetoStringTransformer", false },
        // Position
        { 201, "ObjectPositionLeft.value", nullptr, true },
        { 202, "ObjectPositionTop.value", nullptr, true },
        { 203, "ObjectSizeW.value", nullptr, true },
        { 204, "ObjectSizeH.value", nullptr, true },
        // Appearance
        { 301, "FillColor.value", nullptr, true },
        { 302, "LineColor.value", nullptr, true },
        { 303, "LineThickness.value", nullptr, true },
        { kGradientAngle, "GraphicFillGradientAngle.value", "TNXGradientAngleSliderTransformer", true },
        // Data
        { kFixedDecimals, "NumFixedDecimalPt.value", nullptr, true },
        { kDecimals, "NumDecimalDigits.value", nullptr, true },
        { kThousands, "NumThousandsSep.value", nullptr, true },
        { kThousandsChar, "NumThousandsSepChar.value", nullptr, true },
        { kNegativeColor, "NumNegativeColor.value", nullptr, true },
        { kTwentyFour, "Time24HrNotation.value", nullptr, true },
        { kTwentyFourText, "TimeAMPMString.value", nullptr, true },
        { kTwelve, "Time24HrNotation.value", "TNXNegateBooleanTransformer", true },
        { kTwelveText, "TimeAMString.value", nullptr, true },
        { kSeparator, "TimeSep.value", nullptr, true },
    };
    return kBindings;
}

// m_source keeps a reference to the model, so the class must declare m_model before m_source:
// members are initialised in declaration order and destroyed in reverse, which also keeps the
// model alive while the source unsubscribes.
TNInspectorWindowController::TNInspectorWindowController()
    : m_model(NSMake<TNPropertyModelMac>()), m_source(NSMake<TNInspectorKeySource>(*m_model)),
      m_numberPanel(NSMake<TNDataFormattingNumberInspectorViewController>()),
      m_timePanel(NSMake<TNDataFormattingTimeInspectorViewController>())
{
}

TNInspectorWindowController::~TNInspectorWindowController()
{
    // These callbacks capture this and call showPopUps, so they go first.
    for (int token : m_popUpTokens)
        m_source->removeObserver(token);
    // The controls let go of the key source before it goes.
    for (const Binding& b : Bindings()) {
        // If the window was never loaded, controlWithTag gives null and nothing is unbound.
        if (NSControl* control = controlWithTag(b.tag)) {
            control->unbindObserved("value");
            control->unbindObserved("enabled");
        }
    }
    if (NSControl* link = controlWithTag(kSystemFormatsLink))
        link->unbindObserved("enabled");
    if (m_window)
        m_window->close();
}

// A second call returns true at once. A failure leaves m_window null, so the next call tries
// again, and bindControls runs only after success.
bool TNInspectorWindowController::load()
{
    if (m_window)
        return true;
    RegisterNibClasses();
    if (!NSNib::loadNibNamed("Inspector", this, m_contents, &m_error))
        return false;
    m_window = m_contents.windowNamed("Inspector");
    if (!m_window) {
        m_error = "no Inspector window";
        return false;
    }
    // Only direct subviews of the content view are searched, and the last tab view found is kept.
    // Without one, m_tabs stays unset, which selectTab and selectedTab allow for.
    for (const NSRef<NSView>& v : m_window->contentView()->subviews()) {
        if (auto* tabs = NSDynamicCast<NSTabView>(v.get()))
            m_tabs = tabs;
    }
    bindControls();
    return true;
}

// Gives null when there is no window, no view with the tag, or a view that is no control, so
// callers must test the result.
NSControl* TNInspectorWindowController::controlWithTag(int tag) const
{
    return m_window ? NSDynamicCast<NSControl>(m_window->contentView()->viewWithTag(tag)) : nullptr;
}

void TNInspectorWindowController::bindControls()
{
    for (const Binding& b : Bindings()) {
        NSControl* control = controlWithTag(b.tag);
        if (!control)
            continue;
        // The transformer name is part of the key, so tags 101 and 106 get different keys for the
        // one property TextSize. Transformer and tracking are set up before bind, so that the
        // first value the control reads is already transformed.
        const std::string key = TNInspectorKeySource::KeyWithTransformer(b.keyPath, b.transformer ? b.transformer : "");
        if (b.transformer)
            m_source->setTransformer(key, TransformerNamed(b.transformer));
        m_source->track(key);
        control->bind("value", *m_source, key, NSBindingOptions { true });
        if (b.enabled) {
            const std::string name = std::string(b.keyPath).substr(0, std::string(b.keyPath).find('.'));
            m_source->track(name + ".isEnabled");
            control->bind("enabled", *m_source, name + ".isEnabled");
        }
    }
    if (auto* angle = NSDynamicCast<NSSlider>(controlWithTag(kGradientAngle))) {
        angle->setMinValue(0);
        // The slider ends at 359, because 360 would be the same direction as 0.
        angle->setMaxValue(359);
    }
    for (int tag : { kTwentyFour, kTwelve }) {
        if (auto* radio = NSDynamicCast<NSButton>(controlWithTag(tag)))
            radio->setButtonType(NSButtonTypeRadio);
    }
    // The negative colour's no-colour box shows the switch inverted.
    if (auto* negative = NSDynamicCast<TNXIViewColorWell>(controlWithTag(kNegativeColor))) {
        // No row of Bindings carries this key, so it is tracked here; otherwise the source would
        // announce none of its changes.
        m_source->track("NumUseNegativeColor.value");
        negative->setRepresentedObject(m_source.get(), "NumUseNegativeColor.value");
    }
    if (auto* link = NSDynamicCast<TNXHyperLinkButton>(controlWithTag(kSystemFormatsLink))) {
        // The link has no value to show: only its enabled state is bound, and a click arrives in
        // DoButtonClick through the delegate.
        link->setDelegate(this);
        m_source->track(std::string(kSystemFormats) + ".isEnabled");
        link->bind("enabled", *m_source, std::string(kSystemFormats) + ".isEnabled");
    }
    bindPopUps();
    // Gives null for a missing tag or a control that is no text field; the two panels then move no
    // focus.
    auto field = [this](int tag) { return NSDynamicCast<NSTextField>(controlWithTag(tag)); };
    m_numberPanel->setNumDecimalField(field(kDecimals));
    m_numberPanel->setThousandSepField(field(kThousandsChar));
    m_timePanel->setTwentyFourField(field(kTwentyFourText));
    m_timePanel->setTwelveField(field(kTwelveText));
    m_timePanel->setSeparatorField(field(kSeparator));
    // These controls also have a value binding, which does the storing; the action only moves the
    // focus.
    const struct {
        int tag;
        NSObject* target;
        const char* action;
    } actions[] = {
        { kFixedDecimals, m_numberPanel.get(), "decimalSelected:" },
        { kThousands, m_numberPanel.get(), "thousandSelected:" },
        { kTwentyFour, m_timePanel.get(), "twentyFourRadioSelected:" },
        { kTwelve, m_timePanel.get(), "twelveRadioSelected:" },
    };
    for (const auto& a : actions) {
        if (NSControl* control = controlWithTag(a.tag)) {
            control->setTarget(a.target);
            control->setAction(a.action);
        }
    }
}

void TNInspectorWindowController::show()
{
    if (load())
        m_window->orderFront(nullptr);
}

void TNInspectorWindowController::hide()
{
    if (m_window) {
        commitEditing();
        m_window->orderOut(nullptr);
    }
}

void TNInspectorWindowController::commitEditing()
{
    if (!m_window)
        return;
    // Only the first responder can hold an unfinished edit; a responder of another class is left
    // alone.
    if (auto* field = NSDynamicCast<TNInspectorTextField>(m_window->firstResponder()))
        field->commitEditing();
}

void TNInspectorWindowController::setLocked(bool locked)
{
    // The commit must come before the lock, because a locked source refuses plain keys and reports
    // properties as disabled.
    if (locked)
        commitEditing();
    m_source->setLocked(locked);
}

void TNInspectorWindowController::DoButtonClick(TNXHyperLinkButton&)
{
    // A click writes 1 whatever the property held before; the link never switches it off.
    m_source->setValueForKey(NSNumber::numberWithInt(1), std::string(kSystemFormats) + ".value");
}

// Loads the window if needed but does not bring it to the front. An index out of range is ignored.
void TNInspectorWindowController::selectTab(int index)
{
    if (load() && m_tabs && index >= 0 && index < m_tabs->numberOfTabViewItems())
        m_tabs->selectTabViewItemAtIndex(index);
}

// Never loads the window. The result 0 means the first tab, but also that there are no tabs or
// none is selected.
int TNInspectorWindowController::selectedTab() const
{
    NSTabViewItem* item = m_tabs ? m_tabs->selectedTabViewItem() : nullptr;
    if (!item)
        return 0;
    const std::vector<NSTabViewItem*> items = m_tabs->tabViewItems();
    const auto at = std::find(items.begin(), items.end(), item);
    return at == items.end() ? 0 : int(at - items.begin());
}

void TNInspectorWindowController::bindPopUps()
{
    static const char* const kKeys[] = { "fontList", "textFontIndex", "fontStyleList", "textStyleIndex",
        "TextFont.isEnabled", "CustomStyleCommandMap.value", "CustomStyleCommandMap.isEnabled" };
    // A key is tracked before it is observed, since the source announces only tracked keys. A
    // change to one of them rebuilds all the pop-ups; CustomStyleCommandMap has two keys here, so
    // a change to it calls showPopUps twice. setLocked announces the isEnabled keys, so locking
    // disables the pop-ups as well.
    for (const char* key : kKeys) {
        m_source->track(key);
        m_popUpTokens.push_back(m_source->addObserverForKeyPath(key, [this](const std::string&) { showPopUps(); }));
    }
    const struct {
        int tag;
        const char* action;
    } popUps[] = { { kFontFamily, "fontFamilyChosen:" }, { kFontStyle, "fontStyleChosen:" },
        { kNamedStyle, "namedStyleChosen:" } };
    for (const auto& p : popUps) {
        if (NSControl* control = controlWithTag(p.tag)) {
            control->setTarget(this);
            control->setAction(p.action);
        }
    }
    // The first fill is done by hand, without waiting for a change.
    showPopUps();
}

// Reads everything anew from the source and keeps no state of its own, so it can be called again
// after any change. A pop-up missing from the window is skipped.
void TNInspectorWindowController::showPopUps()
{
    const bool fontEnabled = BoolOf(m_source->valueForKey("TextFont.isEnabled").get());
    if (auto* family = NSDynamicCast<NSPopUpButton>(controlWithTag(kFontFamily))) {
        ShowItems(*family, ItemsOf(m_source->valueForKey("fontList").get()), m_source->valueForKey("textFontIndex").get());
        family->setEnabled(fontEnabled);
    }
    if (auto* style = NSDynamicCast<NSPopUpButton>(controlWithTag(kFontStyle))) {
        std::vector<NSPopUpButton::Item> items = ItemsOf(m_source->valueForKey("fontStyleList").get());
        // Only the plain and bold weights, upright or slanted, can be given to an object.
        for (NSPopUpButton::Item& item : items)
            item.enabled = TNPropertyModelMac::FaceOfStyle(item.title).has_value();
        // Taken before the move, which leaves items empty. An object without styles disables the
        // pop-up even when its font may be changed.
        const bool any = !items.empty();
        ShowItems(*style, std::move(items), m_source->valueForKey("textStyleIndex").get());
        style->setEnabled(fontEnabled && any);
    }
    if (auto* named = NSDynamicCast<NSPopUpButton>(controlWithTag(kNamedStyle))) {
        const NSRef<NSObject> rows = m_source->valueForKey("CustomStyleCommandMap.value");
        std::vector<NSPopUpButton::Item> items;
        // The mixed marker is no array and gives no rows, so it is kept as the selection: the
        // pop-up then shows "-" and is disabled.
        NSRef<NSObject> selected = rows.get() == NSMultipleValuesMarker() ? rows : NSRef<NSObject>();
        if (auto* list = NSDynamicCast<NSArray>(rows.get())) {
            for (size_t i = 0; i < list->count(); ++i) {
                // A row that is no dictionary still becomes an empty, disabled item, so the rows
                // after it keep their index.
                auto* row = NSDynamicCast<NSDictionary>(list->objectAtIndex(i));
                NSPopUpButton::Item item;
                item.title = row ? TextOf(row->objectForKey("displayName")) : std::string();
                // A group's title heads its styles and is no choice.
                const bool group = row && BoolOf(row->objectForKey("isGroup"));
                item.enabled = row && !group;
                item.indentation = group ? 0 : 1;
                // If several rows are marked, the last one wins. With a group at 0 and its styles
                // at 1 and 2, a mark on the second style selects item 2.
                if (row && BoolOf(row->objectForKey("isSelected")))
                    selected = NSNumber::numberWithInt(int(i));
                items.push_back(std::move(item));
            }
        }
        const bool any = !items.empty();
        ShowItems(*named, std::move(items), selected.get());
        named->setEnabled(any && BoolOf(m_source->valueForKey("CustomStyleCommandMap.isEnabled").get()));
    }
}

void TNInspectorWindowController::fontFamilyChosen(NSObject* sender)
{
    if (auto* popup = NSDynamicCast<NSPopUpButton>(sender); popup && popup->indexOfSelectedItem() >= 0)
        m_source->setValueForKey(NSNumber::numberWithInt(int(popup->indexOfSelectedItem())), "textFontIndex");
    // Runs even when nothing was stored, so a refused choice gives way to the font the model
    // really holds.
    showPopUps();
}

void TNInspectorWindowController::fontStyleChosen(NSObject* sender)
{
    // The index counts the disabled styles too, so it fits the list that showPopUps read from
    // "fontStyleList".
    if (auto* popup = NSDynamicCast<NSPopUpButton>(sender); popup && popup->indexOfSelectedItem() >= 0)
        m_source->setValueForKey(NSNumber::numberWithInt(int(popup->indexOfSelectedItem())), "textStyleIndex");
    showPopUps();
}

void TNInspectorWindowController::namedStyleChosen(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    const NSInteger index = popup ? popup->indexOfSelectedItem() : -1;
    const NSPopUpButton::Item* item = popup ? popup->itemAtIndex(index) : nullptr;
    // Group titles and the hidden mixed marker are disabled, so neither is written. The value is
    // an index set rather than a number, so the source's range check does not apply to it.
    if (item && item->enabled)
        m_source->setValueForKey(NSIndexSet::indexSetWithIndex(size_t(index)), "CustomStyleSelectedIndex.value");
    showPopUps();
}
