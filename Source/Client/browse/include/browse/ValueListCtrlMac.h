#pragma once

class CMacKeyDownEvent;
class CocoaPopupListControl;
class TNValueListPopupWindowMac;

// What the active object and the drop-down's base see of its list: the
// selection and the keys, all worked on the drop-down's table (nothing
// happens while the table does not exist).
class ValueListCtrlMac {
public:
    void SetOwner(TNValueListPopupWindowMac* popup) { m_popup = popup; }

    bool IsItemSelected(long item) const;
    int GetSelectedCount() const;
    // The first selected item after the one given (-1 to start), or -1.
    long GetNextSelection(long after) const;
    // Separators are never selected.
    void SelectItem(long index, bool select, bool extend, long count);
    void SelectNone();
    void SetFocus();
    bool HandleKeyboardEvent(const CMacKeyDownEvent& event);

private:
    CocoaPopupListControl* Table() const;
    TNValueListPopupWindowMac* m_popup = nullptr;
};
