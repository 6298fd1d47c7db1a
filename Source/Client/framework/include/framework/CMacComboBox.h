#pragma once

#include "framework/CMacControlBase.h"

#include "Plinth/Geometry.h"
#include "Plinth/unistring.h"

// A pop-up button or combo box of a dialog.
class CMacMenu;

class CMacComboBox : public CMacControlBase {
    MAC_DECLARE_DYNCREATE(CMacComboBox)
public:
    CMacComboBox() = default;

    // Sets the control of the id up and gives its label (the control with
    // the negated id) the text. The frame and flags are the nib's.
    bool Create(XWndView* view, unsigned id, const Vireo::XRect& frame, signed char, signed char, signed char,
        signed char, const Vireo::unistring& text);

    // Copies the menu's items into the control; the menu is not owned.
    void AttachMenu(CMacMenu* menu);
    CMacMenu* GetAttachedMenu() const { return m_menu; }

    void AddString(const Vireo::unistring& text);
    void SetItemTitle(int index, const Vireo::unistring& text);
    void EnableItemByPosition(int index, signed char enable);
    void ResetContent();
    int SetCurSel(int index);
    int GetCurSel() const;
    int GetCount() const;
    // The first item from start on (negative: from 0) whose title equals
    // the text ignoring case; -1 when none does.
    int FindStringExact(int start, const char16_t* text) const;

protected:
    NSView* Control() const;

private:
    CMacMenu* m_menu = nullptr;
};

class XDropListCtl : public CMacComboBox, public XWndViewAttachment {
    MAC_DECLARE_DYNCREATE(XDropListCtl)
public:
    explicit XDropListCtl(signed char deleteOnDestroy = true) : m_deleteOnDestroy(deleteOnDestroy != 0) {}
    void PostNcDestroy() override;
    void SetSelection(int index) { SetCurSel(index); }
    int GetSelection() const { return GetCurSel(); }
    void AddItem(const Vireo::unistring& text) { AddString(text); }

private:
    bool m_deleteOnDestroy;
};
