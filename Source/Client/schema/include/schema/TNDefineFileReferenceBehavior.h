#pragma once

#include "dialogs/TNCatalogDialogBehavior.h"

#include <vector>

namespace Vireo {
class DBFileRefCatalog;
class DBFileReference;
class DBFileUser;
}

// Manage External Data Sources: a reference is made and edited in the
// edit-data-source dialog.
class TNDefineFileReferenceBehavior : public TNCatalogDialogBehavior {
public:
    TNDefineFileReferenceBehavior(Vireo::DBFileRefCatalog& references, XWndView* view, TNCatalogListData& list,
        Vireo::DBFileUser* fileUser = nullptr);

    static const TNCatalogDialogSpec kSpec;

    // True when the user confirmed the dialog.
    bool ShowEditDataSourceDialog(Vireo::DBFileReference& reference);
    // The keyring items of the references deleted since the dialog opened
    // go once the deletions are kept.
    void ForgetDeletedPasswords();

protected:
    void InitListCtrl() override;
    std::unique_ptr<Vireo::DBCatalogMember> MakeMember(const Vireo::HBAbstractKey& key) override;
    bool MemberCreated(Vireo::DBCatalogMember& member) override;
    void EditMember(const Vireo::HBAbstractKey& key) override;
    Vireo::DBError DeletingMember(const Vireo::HBAbstractKey& key) override;

private:
    Vireo::DBFileRefCatalog& m_references;
    Vireo::DBFileUser* m_fileUser;
    std::vector<Vireo::HBAbstractKey> m_deleted;
};
