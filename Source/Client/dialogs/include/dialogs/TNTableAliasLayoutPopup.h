#pragma once

#include "dialogs/TNTableAliasPopup.h"

namespace Vireo {
class TNLayout;
}

// A table-occurrence pop-up whose first item, with a layout set, stands
// for that layout's fields. Every rebuild selects it; while it is
// selected the selected table key is unknown.
class TNTableAliasLayoutPopup : public TNTableAliasPopup {
    MAC_DECLARE_DYNCREATE(TNTableAliasLayoutPopup)
public:
    TNTableAliasLayoutPopup() = default;

    void SetLayout(const Vireo::TNLayout* layout);
    const Vireo::TNLayout* GetLayout() const { return m_layout; }
    bool IsLayoutItemSelected() const;
    void SelectLayoutItem();

    void BuildMenu() override;
    void OnMenuChanged() override;

private:
    const Vireo::TNLayout* m_layout = nullptr;
};
