#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/TNViewOrderMediator.h"
#include "schema/TNDefineFileReferenceBehavior.h"
#include "schema/TNFileReferenceListData.h"

#include "Stratum/HBAbstractKey.h"

namespace Vireo {
class DBFileRefCatalog;
class DBFileUser;
}

// Manage External Data Sources: the file's references, made, edited and
// deleted together; OK keeps every change, Cancel drops them all. It hands
// back the reference selected when it closed.
class CManageDataSourcesDlog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 8230;
    enum : short { kNew = 100, kEdit = 101, kDelete = 102, kList = 103, kViewBy = 104 };

    CManageDataSourcesDlog(Vireo::DBFileRefCatalog& references, Vireo::HBAbstractKey selection,
        Vireo::DBFileUser* fileUser = nullptr);
    ~CManageDataSourcesDlog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }

    // The one reference selected as the dialog closed; KUnknown for none or several.
    const Vireo::HBAbstractKey& GetSelectionResult() const { return m_selection; }

private:
    Vireo::HBAbstractKey GetSelection() const;

    Vireo::HBAbstractKey m_selection;
    Vireo::DBFileRefCatalog& m_references;
    bool m_wasDirect;
    TNFileReferenceListData m_listData;
    TNDefineFileReferenceBehavior m_behavior;
    TNViewOrderMediator m_viewOrder;
};
