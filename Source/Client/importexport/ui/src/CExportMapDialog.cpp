#include "importexport/CExportMapDialog.h"

#include "importexport/IMPEXP.h"
#include "dialogs/TNError.h"
#include "dialogs/TNUserFieldListData.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacListCtrl.h"

#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTranslationData.h"

namespace {

constexpr int16_t kNothingToExport = 410;
constexpr int16_t kContainerNotExportable = 3900;

uint64_t LayoutAlias(TNDocWindow& window)
{
    const Vireo::TNLayout* layout = window.GetLayout().get();
    return layout ? window.GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
}

}

CExportMapDialog::CExportMapDialog(TNDocWindow& window, Vireo::QuadChar type)
    : CTNDialog(kTemplate), m_window(window), m_type(type),
      m_data(std::make_unique<TNUserFieldListData>(&window.GetFileUser(), nullptr, LayoutAlias(window)))
{
    AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    uint64_t alias = LayoutAlias(window);
    for (uint64_t field : IMPEXP_ExportableFields(schema, schema.GetAliasTable(alias))) {
        int row = m_data->InsertItemKey(m_data->GetNumElements(), Vireo::DBFieldSpec { alias, field, 1 });
        m_data->SetCheck(row, 0, 1, 0);
    }
}

CExportMapDialog::~CExportMapDialog() = default;

bool CExportMapDialog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList));
    if (!list)
        return true;
    list->InsertColumn(0, {}, kListAlignLeft, 20, 0, true);
    list->InsertColumn(1, {}, kListAlignLeft, 240, 1, false);
    list->SetFillerColumn(1);
    m_data->AddListCtrl(list);
    return true;
}

void CExportMapDialog::OnOK()
{
    Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
    const bool containers = m_type == Vireo::TNTranslationData::FTTNNova;
    bool refused = false;
    std::vector<uint64_t> fields;
    for (int row = 0; row < m_data->GetNumElements(); ++row) {
        Vireo::DBFieldSpec spec;
        if (!m_data->GetCheck(row, 0) || !m_data->GetItem(row, spec))
            continue;
        Vireo::DBFieldDefinition definition;
        if (!schema.GetFieldDefinition(schema.GetAliasTable(spec.alias), spec.field, definition)
            && definition.dataType == Vireo::DBDataType::kContainer && !containers) {
            // Told once, however many containers are ticked.
            if (!refused)
                TNError::HandleError(TNError(Vireo::Error(kContainerNotExportable)));
            refused = true;
            m_data->SetCheck(row, 0, 0, 1);
            continue;
        }
        fields.push_back(spec.field);
    }
    if (refused)
        return;
    if (fields.empty()) {
        TNError::HandleError(TNError(Vireo::Error(kNothingToExport)));
        return;
    }
    m_fields = std::move(fields);
    CTNDialog::OnOK();
}
