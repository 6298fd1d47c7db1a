#pragma once

#include "cocoa/ModalDialogUI.h"

#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>
#include <vector>

// A title, a preamble and a list of texts; with selection, one or several
// of them may be chosen. Besides OK an alternate button may be offered.
class GenericListMessageBoxModel {
public:
    enum GLMBM_ItemsSelectionsSupported : int32_t { kNone = 0, kOne = 1, kSeveral = 2 };

    // The items stay the caller's and must outlive the dialog.
    GenericListMessageBoxModel(Vireo::unistring title, Vireo::unistring preamble,
        const std::vector<Vireo::unistring>& items);
    virtual ~GenericListMessageBoxModel() = default;

    virtual void SetSelectionsSupported(GLMBM_ItemsSelectionsSupported supported) { m_selections = supported; }
    virtual void SetSelectedItems(const std::vector<int32_t>& rows);
    virtual void SetSelectedItems_All();
    virtual void SetSelectedItems_None() { m_selected.clear(); }
    // An empty title keeps the nib's.
    virtual void SetOKButton(const Vireo::unistring& title, bool enabledWithoutSelection);
    virtual void SetAlternateButton(const Vireo::unistring& title, bool enabledWithoutSelection, bool supported);
    virtual const Vireo::unistring& GetDialogTitle() const { return m_title; }
    virtual const Vireo::unistring& GetDialogPreamble() const { return m_preamble; }
    virtual GLMBM_ItemsSelectionsSupported GetSelectionsSupported() const { return m_selections; }
    virtual const std::vector<int32_t>& GetSelectedItems() const { return m_selected; }
    virtual int32_t GetNumberOfItems() const { return int32_t(m_items->size()); }
    virtual Vireo::unistring GetItem(int32_t row) const;
    virtual const std::vector<Vireo::unistring>& GetItemsList() const { return *m_items; }
    virtual bool RowIsValid(int32_t row) const { return row >= 0 && row < GetNumberOfItems(); }
    virtual const Vireo::unistring& GetOKButton(bool& enabledWithoutSelection) const;
    virtual const Vireo::unistring& GetAlternateButton(bool& enabledWithoutSelection) const;
    virtual bool GetAlternateSupported() const { return m_alternateSupported; }
    virtual void SetCustomHelpID(uint32_t id) { m_helpID = id; }
    virtual uint32_t GetCustomHelpID() const { return m_helpID; }

private:
    Vireo::unistring m_title, m_preamble;
    const std::vector<Vireo::unistring>* m_items;
    GLMBM_ItemsSelectionsSupported m_selections = kOne;
    std::vector<int32_t> m_selected;
    bool m_okWithoutSelection = true;
    Vireo::unistring m_okTitle;
    bool m_alternateSupported = false;
    bool m_alternateWithoutSelection = false;
    Vireo::unistring m_alternateTitle;
    uint32_t m_helpID = 0;
};

class GenericListMessageBoxUI : public virtual ModalDialogUI {
public:
    ~GenericListMessageBoxUI() override = default;
    static std::unique_ptr<GenericListMessageBoxUI> Create(GenericListMessageBoxModel& model);
};

// A list shown for information: OK only, nothing to select.
void DisplayListOnlyDialog(const Vireo::unistring& title, const Vireo::unistring& preamble,
    const std::vector<Vireo::unistring>& items, uint32_t helpID);
// One item picked: its index after OK, -1 after the alternate (Cancel)
// button or without a selection.
int32_t SelectFromListDialog(const Vireo::unistring& title, const Vireo::unistring& preamble,
    const std::vector<Vireo::unistring>& items, uint32_t helpID);
