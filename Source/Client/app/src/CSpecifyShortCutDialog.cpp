/*
 * Records a menu shortcut by letting the user press it. PreTranslateKeyDownEvent catches key
 * presses ahead of the dialog, apart from the keys the dialog needs itself, and HandleKeyDown
 * checks the combination and stores it as modifier bits and one character. The clear button sets
 * both to 0, and both ways end in UpdateShortcutText.
 */
#include "app/CSpecifyShortCutDialog.h"

#include "app/ShortcutKeys.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/CMacMessageMap.h"
#include "framework/XKeyState.h"
#include "framework/XSound.h"

#include "Plinth/TextBuffer.h"
#include "Trellis/TNCustomMenuCatalog.h"

namespace {

constexpr uint16_t kCommandKey = 55, kShiftKey = 56, kOptionKey = 58, kControlKey = 59;

// Keys that keep their meaning in the dialog: Return, Tab, Space, Escape,
// Clear, Enter, the function keys, Help, Home, End, the page keys and
// forward delete.
bool KeepsDialogHandling(unsigned code)
{
    switch (code) {
    case 36: case 48: case 49: case 53: case 71: case 76:
    case 96: case 97: case 98: case 99: case 100: case 101: case 103: case 105: case 107: case 109: case 111:
        return true;
    // The arrow keys, 123 to 126, lie outside this range and so go on to HandleKeyDown.
    default: return code >= 113 && code <= 122;
    }
}

}

MAC_BEGIN_MESSAGE_MAP(CSpecifyShortCutDialog, CTNDialog)
MAC_ON_COMMAND(CSpecifyShortCutDialog::kClear, OnClearShortcutButton)
MAC_END_MESSAGE_MAP()

CSpecifyShortCutDialog::CSpecifyShortCutDialog(const Vireo::unistring& itemName, uint16_t modifiers, char16_t key)
    : CTNDialog(kTemplate), m_itemName(itemName), m_modifiers(modifiers), m_key(key)
{
}

bool CSpecifyShortCutDialog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    SetCtlText(kItemName, m_itemName);
    for (short id : { short(kClear), short(2), short(1) })
        SetCtlEnable(id, 1);
    DLOG_SetDefaultButtons(1, 2);
    UpdateShortcutText();
    return result;
}

bool CSpecifyShortCutDialog::PreTranslateKeyDownEvent(CMacKeyDownEvent* event)
{
    unsigned code = 0;
    if (!event || !event->GetVirtualKeyCode(code) || KeepsDialogHandling(code))
        return false;
    HandleKeyDown(uint16_t(code));
    return true;
}

void CSpecifyShortCutDialog::HandleKeyDown(uint16_t keyCode)
{
    // Pressing Command on the way to Command-K must not beep, so these modifiers alone are passed
    // over in silence.
    if (keyCode == kCommandKey || keyCode == kShiftKey || keyCode == kOptionKey)
        return;
    char16_t character = 0;
    const bool shift = XKeyState(kShiftKey), option = XKeyState(kOptionKey);
    // A shortcut needs Command, must not include Control and has to yield a character. Command-Q
    // alone is refused, but is accepted with Shift or Option added. A refused press leaves the
    // earlier shortcut as it was.
    const bool refused = !TranslateFromKeyCodeToUniChar(keyCode, character) || character == 0
        || !XKeyState(kCommandKey) || XKeyState(kControlKey)
        || ((character == u'q' || character == u'Q') && !shift && !option);
    if (refused) {
        XSound::SysBeep(1);
        return;
    }
    m_modifiers = Vireo::CustomMenuItem::kCommand;
    if (shift)
        m_modifiers |= Vireo::CustomMenuItem::kShift;
    if (option)
        m_modifiers |= Vireo::CustomMenuItem::kOption;
    // Folding makes K and k the same stored key; whether Shift was down is told by the modifier
    // bit alone.
    const Vireo::unistring folded = Vireo::TextBuffer::FoldCase(std::u16string_view(&character, 1), 0);
    m_key = folded.empty() ? character : folded[0];
    UpdateShortcutText();
}

void CSpecifyShortCutDialog::OnClearShortcutButton()
{
    m_modifiers = 0;
    m_key = 0;
    UpdateShortcutText();
}

void CSpecifyShortCutDialog::UpdateShortcutText()
{
    SetCtlFocus(1);
    Vireo::unistring text;
    GetShortcutString(m_modifiers, m_key, text);
    SetCtlText(kShortcutText, text);
}
