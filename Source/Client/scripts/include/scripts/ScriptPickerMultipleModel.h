#pragma once

#include "Plinth/unistring.h"
#include "Trellis/TNScript.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

class ScriptCatalogTree;
namespace Vireo {
class TNScriptCatalog;
}

// Ticking any number of scripts of a file, for a list such as an import's.
// The caller's list is written only by FinalizeImportList.
class ScriptPickerMultipleModel {
public:
    // The catalogue and the list outlive the model.
    ScriptPickerMultipleModel(const Vireo::TNScriptCatalog& scripts, Vireo::unistring fileTitle,
        std::vector<Vireo::TNScript::Key>& resultKeys);
    virtual ~ScriptPickerMultipleModel();
    ScriptPickerMultipleModel(const ScriptPickerMultipleModel&) = delete;
    ScriptPickerMultipleModel& operator=(const ScriptPickerMultipleModel&) = delete;

    // Replaces the tree by a new one over the catalogue.
    void NewTree();
    ScriptCatalogTree* GetTree() const { return m_scriptTree.get(); }
    const Vireo::unistring& GetFileTitle() const { return m_fileTitle; }

    // Unticking forgets the key.
    void SetImportValue(Vireo::TNScript::Key key, bool ticked);
    bool GetImportValue(Vireo::TNScript::Key key) const;
    size_t ImportCount() const { return m_importValues.size(); }
    // The caller's list becomes the ticked scripts the tree holds, in the
    // tree's order.
    void FinalizeImportList();

private:
    std::unique_ptr<ScriptCatalogTree> m_scriptTree;
    std::vector<Vireo::TNScript::Key>& m_resultKeys;
    const Vireo::TNScriptCatalog& m_scriptCatalog;
    Vireo::unistring m_fileTitle;
    std::map<Vireo::TNScript::Key, bool> m_importValues;
};
