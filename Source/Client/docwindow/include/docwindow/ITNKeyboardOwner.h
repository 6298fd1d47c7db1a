#pragma once

#include <cstdint>

class CMacKeyDownEvent;

// What a document window's key handling asks of its active object, the
// object that owns the keyboard. Browse-mode data entry installs one on the
// window (TNDocWindow::SetKeyboardOwner) while an object is active.
class ITNKeyboardOwner {
public:
    // Who owns the keyboard.
    enum Owner : int { kNone = 0, kField = 1, kLayoutObject = 2, kNumericEntry = 3, kTabOrderTag = 5, kColumnHeader = 6 };
    // State flags: the open pop-up leaves keys to the window's key path;
    // keys go to the edit-key path while a pop-up is open.
    static constexpr uint32_t kPopupPassesKeys = 0x100;
    static constexpr uint32_t kPopupEditKeys = 0x40000;

    virtual ~ITNKeyboardOwner() = default;
    virtual Owner GetOwner() const = 0;
    virtual uint32_t GetStateFlags() const { return 0; }
    virtual bool IsPopupWindowOpen() const { return false; }
    // Closes the object's pop-up; the flags end auto-completion and clear
    // the list's narrowed values.
    virtual void ClosePopupWindow(bool /*endAutoComplete*/ = false, bool /*clearSubset*/ = false) {}
    virtual bool IsWebViewer() const { return false; }
    virtual bool IsWebContainer() const { return false; }
    // The key while the object's pop-up is open.
    virtual bool HandlePopupKeyDown(const CMacKeyDownEvent&) { return false; }
    // Browse and find mode: moves between fields or edits the field's text.
    virtual bool BrowseKeyDown(const CMacKeyDownEvent&) { return false; }
    // Numeric entry and the control keys of text.
    virtual bool HasActiveText() const { return false; }
    // Characters of the text outside its selection.
    virtual int GetTextLengthLessSelection() const { return 0; }
    virtual bool DoTextKeyDown(const CMacKeyDownEvent&) { return false; }
    virtual void ExitNonDataEntry() {}
    // Replaces the text selection, putting the insertion point back by caretBack characters.
    virtual bool InputSelection(const char16_t* text, int caretBack) { (void)text; (void)caretBack; return false; }
};
