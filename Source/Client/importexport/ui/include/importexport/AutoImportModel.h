#pragma once

#include "Plinth/unistring.h"
#include "Trellis/TNImportLinkToInfo.h"

// The automatic-import dialog's data: a working copy of a recurring
// import's names and first-row flag, written back to the caller's record
// on Commit. Both names are kept to kMaxNameLength characters.
class AutoImportModel {
public:
    static constexpr size_t kMaxNameLength = 99;

    explicit AutoImportModel(Vireo::TNImportLinkToInfo& info);
    virtual ~AutoImportModel() = default;

    Vireo::unistring GetDisplayPath() const;
    const Vireo::unistring& GetLayoutName() const { return m_copy.displayName; }
    void SetLayoutName(const Vireo::unistring& name);
    const Vireo::unistring& GetScriptName() const { return m_copy.scriptName; }
    void SetScriptName(const Vireo::unistring& name);
    bool GetFirstRowContainsNames() const { return m_copy.firstRowNames; }
    void SetFirstRowContainsNames(bool names) { m_copy.firstRowNames = names; }
    // OK needs both names.
    bool CanCommit() const { return !m_copy.displayName.empty() && !m_copy.scriptName.empty(); }
    void Commit();

private:
    Vireo::TNImportLinkToInfo* m_info;
    Vireo::TNImportLinkToInfo m_copy;
};
