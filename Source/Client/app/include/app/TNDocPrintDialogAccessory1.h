#pragma once

#include "AppKit/NSView.h"

#include <cstdint>
#include <string>

class NSButton;
class NSPopUpButton;
class NSTextField;

// The print dialog's own page: "Number pages from:" and the print type as
// three radio buttons, the third refined by a pop-up of three items.
// Types 1 and 2 are radio buttons 0 and 1; types 3 to 5 are radio button 2
// with pop-up item 0 to 2.
class TNDocPrintDialogAccessory1 {
public:
    enum Tag : NSInteger { kNumberPagesFromTag = 10, kRadioTag = 11, kPopUpTag = 14 };

    struct CustomSettings {
        int16_t marker = 1;
        uint16_t printType = 1;
        int16_t pageNumberingOffset = 0;
    };

    explicit TNDocPrintDialogAccessory1(CustomSettings& settings);

    NSRef<NSView> view() const { return m_view; }
    NSTextField& numberPagesFromField() const { return *m_number; }
    NSButton& radioButton(NSInteger index) const { return *m_radio[index]; }
    NSPopUpButton& popUpButton() const { return *m_popUp; }
    // Picks one radio button and clears the others.
    void selectRadio(NSInteger index);

    void updateUIFromCachedSettings();
    // The field's number less one, within 0..32767; an empty field keeps
    // the offset. The type from the radio button and pop-up.
    void updateCachedSettingsFromUI();
    // Back into the dialog's settings, on OK.
    void commitEditing();
    // On cancel: the dialog's settings never took the edits.
    void discardEditing() {}

    std::string printStyleSummaryValue() const;

private:
    NSInteger selectedRadio() const;

    CustomSettings& m_settings;
    CustomSettings m_cached;
    NSRef<NSView> m_view;
    NSTextField* m_number = nullptr;
    NSButton* m_radio[3] = {};
    NSPopUpButton* m_popUp = nullptr;
};
