/*
 * Runs a modal save panel on top of the open dialog's fields, with a proposed name and a title
 * given as text. The accessory view is made before the file types are looked at, because the model
 * receives the panel and may set types of its own. The path is written only after OK, so a
 * cancelled panel leaves it as it was.
 */
#include "files/COpenMgrPutDlg.h"

#include "AppKit/NSSavePanel.h"

#include <system_error>

COpenMgrPutDlg::COpenMgrPutDlg(Vireo::unistring defaultName, Vireo::unistring title, int16_t kind,
    std::filesystem::path& path, IXMacAccessoryViewModel* model)
    : COpenMgrGetDlg(nullptr, kind, path, model, 0, 0, {}), m_defaultName(std::move(defaultName)),
      m_title(std::move(title))
{
}

COpenMgrPutDlg::COpenMgrPutDlg(Vireo::unistring defaultName, Vireo::unistring title, std::filesystem::path& path)
    : COpenMgrPutDlg(std::move(defaultName), std::move(title), 0, path, nullptr)
{
}

bool COpenMgrPutDlg::DoModal()
{
    COpenMgrDlgInstanceCounter counter;
    NSRef<NSSavePanel> panel = NSMake<NSSavePanel>();
    // Unlike the accessory below, this call is made for kind 0 as well.
    if (m_model)
        m_model->TranslateDlgID(m_kind);
    // Kind 0 has no accessory, whatever the model.
    if (m_model && m_kind != 0)
        if (NSRef<NSView> accessory = m_model->MakeAccessoryView(*panel))
            panel->setAccessoryView(std::move(accessory));
    if (!m_title.empty())
        panel->setTitle(m_title.ToUTF8());
    if (!m_path.empty()) {
        std::error_code error;
        panel->setDirectoryURL(std::filesystem::is_directory(m_path, error) ? m_path : m_path.parent_path());
    }
    if (!m_defaultName.empty())
        panel->setNameFieldStringValue(m_defaultName.ToUTF8());
    if (!m_actionLabel.empty())
        panel->setPrompt(m_actionLabel.ToUTF8());
    panel->setConfirmsReplacement(!m_dontConfirmReplacement);
    // Without types of the accessory's, the proposed name's extension is the one allowed.
    if (panel->allowedFileTypes().empty()) {
        // "Sales.csv" gives ".csv", and substr(1) drops the dot so that "csv" is allowed. "Sales"
        // gives nothing, so no type is set and other types are accepted.
        const std::string extension = std::filesystem::path(m_defaultName.ToUTF8()).extension().string();
        if (!extension.empty())
            panel->setAllowedFileTypes({ extension.substr(1) });
        panel->setAllowsOtherFileTypes(extension.empty());
    }

    const bool ok = panel->runModal() == NSModalResponseOK;
    panel->setAccessoryView(nullptr);
    if (!ok)
        return false;
    m_path = panel->URL();
    return true;
}
