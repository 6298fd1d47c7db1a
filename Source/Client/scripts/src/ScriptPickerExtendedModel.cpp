/*
 * Extends the script picker with a menu of data sources, so that a script can be chosen from
 * another file, and with a parameter formula. The menu's selection decides which catalogue the
 * tree shows: the current file's, or that of the referenced file if it is open. After the
 * selection changes, or OpenChosenSource has opened a file, NewTree must run again for the tree to
 * follow.
 */
#include "scripts/ScriptPickerExtendedModel.h"

#include "DesignSurface/DSFileUser.h"
#include "calc/LaunchCalcDialog.h"
#include "calc/SpecifyCalcModel.h"
#include "schema/CManageDataSourcesDlog.h"
#include "schema/ScriptCatalogTree.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBFileReference.h"
#include "Trellis/TNScriptCatalog.h"

namespace {

constexpr int kTextResult = 1;
// Text results take unquoted text as it stands.
constexpr uint32_t kTextQuoting = 1;

}

ScriptPickerExtendedModel::ScriptPickerExtendedModel(DSFileUser& file, Vireo::TNScript::Key& scriptKey,
    uint64_t& dataSourceKey, Vireo::unistring& parameterText, bool allowManage)
    : ScriptPickerModel(file, scriptKey, allowManage)
    , m_dataSourceKey(dataSourceKey)
    , m_fileReferences(std::make_unique<Vireo::DBFileRefCatalog>(file.GetFile()))
    , m_parameterText(parameterText)
{
    m_dataSources.SetCatalog(m_fileReferences.get(), true, true);
    m_dataSources.SetHasCurrentFile(true);
    m_dataSources.DisableForeignItems(true);
    m_dataSources.SetDefineWanted(true, file.HasGlobalAccess());
    // The current file is the default; a key of 0 means no other source was asked for.
    m_dataSources.SelectCurrentFile();
    if (dataSourceKey)
        m_dataSources.SetSelectByKey(dataSourceKey);
    // Replaces the tree the base constructor made, which shows the current file whatever the
    // source.
    NewTree();
}

ScriptPickerExtendedModel::~ScriptPickerExtendedModel() = default;

// Returns whether the selected source changed, not whether the dialog was accepted. If source 4
// was selected and is gone afterwards, the current file is selected, 0 is compared with 4 and the
// result is true even on a cancel.
bool ScriptPickerExtendedModel::ManageDataSources()
{
    uint64_t before = 0;
    const bool hadKey = m_dataSources.GetSelectedKey(before) && before;
    CManageDataSourcesDlog dialog(*m_fileReferences, hadKey ? Vireo::HBAbstractKey::Serial(before) : Vireo::KUnknown,
        &GetFile());
    const bool ok = dialog.DoModal() == 1;
    // Rebuilt whatever the answer, and before offered looks at the items, which must reflect the
    // references as they are now.
    m_dataSources.RebuildMenu();
    const auto offered = [&](uint64_t key) {
        const int at = m_dataSources.GetIndexFromKey(key);
        return at >= 0 && size_t(at) < m_dataSources.GetItems().size() && m_dataSources.GetItems()[size_t(at)].enabled;
    };
    const Vireo::HBAbstractKey& result = dialog.GetSelectionResult();
    uint64_t chosen = hadKey ? before : 0;
    // The dialog's choice counts only on OK and if the menu offers it enabled; otherwise the
    // earlier source stays the candidate.
    if (ok && result.IsSerial() && offered(result.GetSerialKeyValue()))
        chosen = result.GetSerialKeyValue();
    if (chosen && offered(chosen))
        m_dataSources.SetSelectByKey(chosen);
    else
        m_dataSources.SelectCurrentFile();
    uint64_t now = 0;
    return (m_dataSources.GetSelectedKey(now) ? now : 0) != (hadKey ? before : 0);
}

void ScriptPickerExtendedModel::NewTree()
{
    if (m_dataSources.IsCurrentFileSelected())
        ManageFoldersModel::NewTree(std::make_unique<ScriptCatalogTree>(GetFile()));
    else
        ManageFoldersModel::NewTree(std::make_unique<ScriptCatalogTree>(GetScriptCatalog()));
}

bool ScriptPickerExtendedModel::IsFolder(size_t row) const
{
    // Without a catalogue no row counts as a folder.
    return GetScriptCatalog() && ScriptPickerModel::IsFolder(row);
}

// Null for the current file, for no selection and for a reference that no longer exists, so
// callers need a single test.
std::unique_ptr<Vireo::DBFileReference> ScriptPickerExtendedModel::ChosenReference() const
{
    uint64_t key = 0;
    if (m_dataSources.IsCurrentFileSelected() || !m_dataSources.GetSelectedKey(key) || !key)
        return nullptr;
    auto reference = std::make_unique<Vireo::DBFileReference>(*m_fileReferences, Vireo::HBAbstractKey::Serial(key));
    return reference->Exists() ? std::move(reference) : nullptr;
}

const Vireo::TNScriptCatalog* ScriptPickerExtendedModel::GetScriptCatalog() const
{
    if (m_dataSources.IsCurrentFileSelected())
        return &GetFile().GetScriptCatalog();
    Vireo::DBFileUserPtr source;
    // The false asks only for a file that is already open. Since this runs on each lookup, such as
    // from IsFolder, it must not open files; OpenChosenSource does that.
    if (const auto reference = ChosenReference())
        (void)reference->GetReferencedFileUser(GetFile(), source, false);
    // Held so that a tree over its catalogue outlives no file.
    if (source)
        m_source = source;
    auto* file = dynamic_cast<Vireo::TNFileUser*>(source.get());
    return file ? &file->GetScriptCatalog() : nullptr;
}

// Does nothing, successfully, when no other file is chosen. On failure the source held before is
// kept.
Vireo::DBError ScriptPickerExtendedModel::OpenChosenSource()
{
    const auto reference = ChosenReference();
    if (!reference)
        return {};
    Vireo::DBFileUserPtr source;
    if (Vireo::DBError e = reference->GetReferencedFileUser(GetFile(), source, true))
        return e;
    m_source = source;
    return {};
}

Vireo::DBError ScriptPickerExtendedModel::CheckParameter(Vireo::unistring& text) const
{
    // Table 0 checks the formula without a table context, as EditCalculation also edits it.
    return Vireo::DBCalcFormula::IsValid(text, 0, GetFile().GetSchema(), Vireo::DBLocale {}, kTextQuoting);
}

bool ScriptPickerExtendedModel::EditCalculation(Vireo::unistring& text)
{
    // Stored before the dialog opens, so the text passed in is kept even if the user cancels.
    m_parameterText = text;
    SpecifyCalcModel model(GetFile(), text, kTextResult, 0, nullptr, false);
    return LaunchCalcDialog(text, model);
}
