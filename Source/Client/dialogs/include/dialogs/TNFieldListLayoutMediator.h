#pragma once

#include "dialogs/TNFieldListMediator.h"

class TNTableAliasLayoutPopup;
class TNUserFieldListData;

// A field-list mediator for a pop-up that may offer a layout's fields:
// while its layout item is chosen the list control shows the user field
// list of those fields, otherwise the chosen occurrence's fields.
class TNFieldListLayoutMediator : public TNFieldListMediator {
public:
    TNFieldListLayoutMediator(TNTableAliasPopup* popup, TNFieldListData* fields, TNUserFieldListData* layoutFields);

    bool GetItemKey(int row, Vireo::HBAbstractKey& key) const override;
    bool GetItem(int row, Vireo::DBFieldSpec& spec) const override;
    using TNFieldListMediator::OnMenuChanged;
    void OnMenuChanged(CMacListCtrl* list) override;
    void Update() override;
    // Refills whichever list the pop-up's choice shows.
    void UpdateListData();
    void SelectLayoutMenuItem(CMacListCtrl* list);
    bool IsLayoutSelected() const { return m_layoutSelected; }

private:
    // The pop-up when it is a layout pop-up.
    TNTableAliasLayoutPopup* LayoutPopup() const;
    bool LayoutItemSelected() const;

    TNUserFieldListData* m_layoutFields;
    bool m_layoutSelected = false;
};
