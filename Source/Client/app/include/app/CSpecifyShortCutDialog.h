#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/unistring.h"

#include <cstdint>

// Takes a custom menu item's shortcut from the keys pressed: Command with
// a key, and Shift or Option besides; Clear removes it. DoModal answers 1
// when the caller should take the new modifiers and key.
class CSpecifyShortCutDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8250;
    enum Control : short { kShortcutText = 100, kItemName = 101, kClear = 102 };

    CSpecifyShortCutDialog(const Vireo::unistring& itemName, uint16_t modifiers, char16_t key);

    bool OnInitDialog() override;
    bool PreTranslateKeyDownEvent(CMacKeyDownEvent* event) override;
    bool IsWPF() const override { return false; }

    uint16_t GetModifiers() const { return m_modifiers; }
    char16_t GetKey() const { return m_key; }

    // The key of the virtual key code, with the modifiers held now; a
    // refused key beeps and changes nothing.
    void HandleKeyDown(uint16_t keyCode);

private:
    void OnClearShortcutButton();
    void UpdateShortcutText();

    const Vireo::unistring& m_itemName;
    uint16_t m_modifiers;
    char16_t m_key;
};
