#pragma once

#include "app/TNCustomMenuListData.h"
#include "dialogs/CTNDialog.h"

#include "Trellis/TNCustomMenuCatalog.h"

#include <cstdint>
#include <optional>
#include <vector>

class CMacListCtrl;
struct MacNMHDR;
namespace Vireo {
class TNCustomMenuSetCatalog;
}

// Picks custom menus of a file: one (the submenu of an item) or, with a
// list of keys, several (the menus of a set), where + and − also create
// and remove custom menus. Cancel undoes what + and − did here.
class CSpecifyCustomMenuDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8249;
    enum Control : short { kList = 101, kAdd = 107, kRemove = 109 };

    CSpecifyCustomMenuDialog(Vireo::TNCustomMenuCatalog& menus, uint32_t& key, std::vector<uint32_t>* keys,
        Vireo::TNCustomMenuSetCatalog* sets);
    ~CSpecifyCustomMenuDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }

    // Set while the manage sheet made the catalogues: no + and −.
    void SetNewCatalog(bool isNew) { m_newCatalog = isNew; }

private:
    CMacListCtrl* List() const;
    void AbleItems();
    void OnListSelectChange();
    void OnListDoubleClick(MacNMHDR*, int64_t*);
    void OnButtonAddPlus();
    void OnButtonRemoveMinus();
    void BeginChange();

    Vireo::TNCustomMenuCatalog& m_menus;
    uint32_t& m_key;
    std::vector<uint32_t>* m_keys;
    Vireo::TNCustomMenuSetCatalog* m_sets;
    TNCustomMenuListData m_listData;
    // The catalogue as it was before the first + or −.
    std::optional<Vireo::TNCustomMenuCatalog> m_before;
    bool m_newCatalog = false;
};
