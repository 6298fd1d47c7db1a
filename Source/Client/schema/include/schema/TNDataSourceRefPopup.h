#pragma once

#include "dialogs/TNCatalogPopup.h"

#include "Plinth/unistring.h"

namespace Vireo {
class DBFileRefCatalog;
class DBFileUser;
}

// The file references of a file. With foreign items disabled, references
// to other kinds of source (ODBC) are listed but cannot be chosen. Set up
// with its define item, the menu ends in "Manage Data Sources…", enabled
// for an account of the file with full access. With the current file, the
// menu starts with it, which stands for no reference (the unknown key).
class TNDataSourceRefPopup : public TNCatalogPopup {
    MAC_DECLARE_DYNCREATE(TNDataSourceRefPopup)
public:
    TNDataSourceRefPopup();

    // The account the manage dialog works for; not owned.
    void SetFileUser(Vireo::DBFileUser* user) { m_fileUser = user; }
    bool IsDefineEnabled() const override;
    // The current file's item, named after the file, leads the menu.
    void SetHasCurrentFile(bool has, const Vireo::unistring& fileName);
    bool HasCurrentFile() const { return m_hasCurrentFile; }
    void SetSelectByKey(const Vireo::HBAbstractKey& key) override;
    // After the define item was chosen: runs Manage External Data Sources
    // and selects the reference it left selected when OK made it one the
    // menu offers, else the previous one. After New File Reference… or New
    // ODBC Data Source…: runs the edit-data-source dialog on a new reference
    // of that kind, keeps it on OK and selects it; Cancel changes nothing.
    void OnMenuChanged(const Vireo::HBAbstractKey& previous);

protected:
    bool OffersMember(const Vireo::HBAbstractKey& key) const override;
    void AddSpecialMenuItems() override;
    void RemoveSpecialMenuItems() override;
    virtual void AddCurrentFileMenuItem();
    virtual void RemoveCurrentFileMenuItem();

private:
    void CreateReference(Vireo::DBFileRefCatalog& references, bool odbc, const Vireo::HBAbstractKey& previous);

    Vireo::DBFileUser* m_fileUser = nullptr;
    bool m_hasCurrentFile = false;
    Vireo::unistring m_currentFileName;
    Vireo::HBAbstractKey m_selectedKey;
};
