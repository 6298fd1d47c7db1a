#include "scripts/ScriptPickerMultipleModel.h"

#include "schema/ScriptCatalogTree.h"

#include <algorithm>

ScriptPickerMultipleModel::ScriptPickerMultipleModel(const Vireo::TNScriptCatalog& scripts,
    Vireo::unistring fileTitle, std::vector<Vireo::TNScript::Key>& resultKeys)
    : m_resultKeys(resultKeys), m_scriptCatalog(scripts), m_fileTitle(std::move(fileTitle))
{
}

ScriptPickerMultipleModel::~ScriptPickerMultipleModel() = default;

void ScriptPickerMultipleModel::NewTree()
{
    m_scriptTree.reset();
    m_scriptTree = std::make_unique<ScriptCatalogTree>(&m_scriptCatalog);
    m_scriptTree->RebuildTree();
}

void ScriptPickerMultipleModel::SetImportValue(Vireo::TNScript::Key key, bool ticked)
{
    if (ticked)
        m_importValues[key] = true;
    else
        m_importValues.erase(key);
}

bool ScriptPickerMultipleModel::GetImportValue(Vireo::TNScript::Key key) const
{
    auto it = m_importValues.find(key);
    return it != m_importValues.end() && it->second;
}

void ScriptPickerMultipleModel::FinalizeImportList()
{
    m_resultKeys.clear();
    for (const auto& [key, ticked] : m_importValues)
        if (ticked)
            m_resultKeys.push_back(key);
    if (!m_scriptTree)
        NewTree();
    m_scriptTree->SetSelectedKeys(m_resultKeys);
    std::vector<Vireo::TNScript::Key> selected = m_scriptTree->GetSelectedKeys();
    std::stable_sort(selected.begin(), selected.end(), [this](Vireo::TNScript::Key a, Vireo::TNScript::Key b) {
        return m_scriptTree->GetRow(a) < m_scriptTree->GetRow(b);
    });
    m_resultKeys = std::move(selected);
}
