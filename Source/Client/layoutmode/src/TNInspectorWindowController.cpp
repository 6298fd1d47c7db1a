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

#include "AppKit/NSButton.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSSlider.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSWindow.h"

NS_DEFINE_CLASS(TNInspectorWindowController, NSObject, nullptr)

namespace {

// The number and time panels' controls.
constexpr int kGradientAngle = 304;
constexpr int kSystemFormatsLink = 421;
constexpr char kSystemFormats[] = "NumUseSysSettings";
constexpr int kFixedDecimals = 401, kDecimals = 402, kThousands = 403, kThousandsChar = 404, kNegativeColor = 405;
constexpr int kTwentyFour = 411, kTwentyFourText = 412, kTwelve = 413, kTwelveText = 414,
              kSeparator = 416;

// The classes the nib names, linked in and registered before it loads.
void RegisterNibClasses()
{
    static const NSClass* const kClasses[] = { &TNInspectorTextField::Class(), &TNXHyperLinkButton::Class(),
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

TNInspectorWindowController::TNInspectorWindowController()
    : m_model(NSMake<TNPropertyModelMac>()), m_source(NSMake<TNInspectorKeySource>(*m_model)),
      m_numberPanel(NSMake<TNDataFormattingNumberInspectorViewController>()),
      m_timePanel(NSMake<TNDataFormattingTimeInspectorViewController>())
{
}

TNInspectorWindowController::~TNInspectorWindowController()
{
    // The controls let go of the key source before it goes.
    for (const Binding& b : Bindings()) {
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
    for (const NSRef<NSView>& v : m_window->contentView()->subviews()) {
        if (auto* tabs = NSDynamicCast<NSTabView>(v.get()))
            m_tabs = tabs;
    }
    bindControls();
    return true;
}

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
        angle->setMaxValue(359);
    }
    for (int tag : { kTwentyFour, kTwelve }) {
        if (auto* radio = NSDynamicCast<NSButton>(controlWithTag(tag)))
            radio->setButtonType(NSButtonTypeRadio);
    }
    // The negative colour's no-colour box shows the switch inverted.
    if (auto* negative = NSDynamicCast<TNXIViewColorWell>(controlWithTag(kNegativeColor))) {
        m_source->track("NumUseNegativeColor.value");
        negative->setRepresentedObject(m_source.get(), "NumUseNegativeColor.value");
    }
    if (auto* link = NSDynamicCast<TNXHyperLinkButton>(controlWithTag(kSystemFormatsLink))) {
        link->setDelegate(this);
        m_source->track(std::string(kSystemFormats) + ".isEnabled");
        link->bind("enabled", *m_source, std::string(kSystemFormats) + ".isEnabled");
    }
        auto field = [this](int tag) { return NSDynamicCast<NSTextField>(controlWithTag(tag)); };
    m_numberPanel->setNumDecimalField(field(kDecimals));
    m_numberPanel->setThousandSepField(field(kThousandsChar));
    m_timePanel->setTwentyFourField(field(kTwentyFourText));
    m_timePanel->setTwelveField(field(kTwelveText));
    m_timePanel->setSeparatorField(field(kSeparator));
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
    if (auto* field = NSDynamicCast<TNInspectorTextField>(m_window->firstResponder()))
        field->commitEditing();
}

void TNInspectorWindowController::setLocked(bool locked)
{
    if (locked)
        commitEditing();
    m_source->setLocked(locked);
}

void TNInspectorWindowController::DoButtonClick(TNXHyperLinkButton&)
{
    m_source->setValueForKey(NSNumber::numberWithInt(1), std::string(kSystemFormats) + ".value");
}

void TNInspectorWindowController::selectTab(int index)
{
    if (load() && m_tabs && index >= 0 && index < m_tabs->numberOfTabViewItems())
        m_tabs->selectTabViewItemAtIndex(index);
}
