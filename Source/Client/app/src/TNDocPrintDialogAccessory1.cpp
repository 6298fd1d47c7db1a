#include "app/TNDocPrintDialogAccessory1.h"

#include "DesignSurface/PrintSettings.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSFormatter.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"

#include <algorithm>

namespace {

const char* const kRadioTitles[] = { "Records being browsed", "Current record", "Blank record" };
const char* const kPopUpTitles[] = { "as formatted", "with boxes", "with underlines" };

// Only digits, no sign and no separators; empty while the user types.
class NumberPagesFromFormatter : public NSFormatter {
public:
    bool isPartialStringValid(std::u16string& partial, NSRange& proposedSelection, const std::u16string& original,
        NSRange originalSelection) override
    {
        if (std::all_of(partial.begin(), partial.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
            return true;
        partial = original;
        proposedSelection = originalSelection;
        return false;
    }
};

template <typename T>
T* Add(NSView& content, CGRect frame, NSInteger tag)
{
    NSRef<T> control = NSMake<T>();
    control->setFrame(frame);
    control->setTag(tag);
    T* raw = control.get();
    content.addSubview(control);
    return raw;
}

}

TNDocPrintDialogAccessory1::TNDocPrintDialogAccessory1(CustomSettings& settings)
    : m_settings(settings), m_cached(settings), m_view(NSMake<NSView>(CGRectMake(0, 0, 380, 140)))
{
    NSStaticText* label = Add<NSStaticText>(*m_view, CGRectMake(0, 0, 140, 22), 0);
    label->setStringValue("Number pages from:");
    m_number = Add<NSTextField>(*m_view, CGRectMake(150, 0, 60, 22), kNumberPagesFromTag);
    m_number->setFormatter(NSMake<NumberPagesFromFormatter>());
    for (NSInteger i = 0; i < 3; ++i) {
        m_radio[i] = Add<NSButton>(*m_view, CGRectMake(0, 32 + 26 * CGFloat(i), 200, 22), kRadioTag + i);
        m_radio[i]->setButtonType(NSButtonTypeRadio);
        m_radio[i]->setTitle(kRadioTitles[i]);
    }
    m_popUp = Add<NSPopUpButton>(*m_view, CGRectMake(210, 84, 160, 24), kPopUpTag);
    for (const char* title : kPopUpTitles)
        m_popUp->addItemWithTitle(title);
    updateUIFromCachedSettings();
}

void TNDocPrintDialogAccessory1::selectRadio(NSInteger index)
{
    for (NSInteger i = 0; i < 3; ++i)
        m_radio[i]->setState(i == index ? NSControlStateValueOn : NSControlStateValueOff);
}

void TNDocPrintDialogAccessory1::updateUIFromCachedSettings()
{
    m_number->setStringValue(std::to_string(m_cached.pageNumberingOffset + 1));
    const uint16_t type = m_cached.printType;
    selectRadio(type <= 2 ? NSInteger(type) - 1 : 2);
    m_popUp->selectItemAtIndex(type <= 2 ? 0 : NSInteger(type) - 3);
}

void TNDocPrintDialogAccessory1::updateCachedSettingsFromUI()
{
    const std::string text = m_number->stringValue();
    // An empty field keeps the offset; a number beyond the last page takes it.
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const long last = long(PrintSettings::kMaxPageNumberingOffset) + 1;
        const long first = text.size() > 9 ? last : std::clamp(std::stol(text), 1L, last);
        m_cached.pageNumberingOffset = int16_t(first - 1);
    }
    const NSInteger radio = selectedRadio();
    m_cached.printType
        = radio < 2 ? uint16_t(radio + 1) : uint16_t(std::max<NSInteger>(m_popUp->indexOfSelectedItem(), 0) + 3);
}

NSInteger TNDocPrintDialogAccessory1::selectedRadio() const
{
    for (NSInteger i = 0; i < 3; ++i)
        if (m_radio[i]->state() == NSControlStateValueOn)
            return i;
    return 0;
}

void TNDocPrintDialogAccessory1::commitEditing()
{
    updateCachedSettingsFromUI();
    m_settings = m_cached;
}

std::string TNDocPrintDialogAccessory1::printStyleSummaryValue() const
{
    const NSInteger radio = selectedRadio();
    std::string value = kRadioTitles[radio];
    if (radio == 2)
        value += " " + m_popUp->stringValue();
    return value;
}
