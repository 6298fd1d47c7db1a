#pragma once

#include "files/COpenMgrGetDlg.h"

// Runs one save panel: a title, a proposed name, the model's controls
// (none for panel kind 0) and the types the name allows.
class COpenMgrPutDlg : public COpenMgrGetDlg {
public:
    COpenMgrPutDlg(Vireo::unistring defaultName, Vireo::unistring title, int16_t kind, std::filesystem::path& path,
        IXMacAccessoryViewModel* model);
    COpenMgrPutDlg(Vireo::unistring defaultName, Vireo::unistring title, std::filesystem::path& path);

    void SetDontConfirmReplacement(bool dont) { m_dontConfirmReplacement = dont; }

    // True when the panel ended with OK; the path is then the chosen one.
    bool DoModal() override;

private:
    Vireo::unistring m_defaultName;
    Vireo::unistring m_title;
    bool m_dontConfirmReplacement = false;
};
