/*
 * Runs a modal open panel set up from the dialog's fields and stores what the user picked. The
 * optional accessory model supplies extra controls and also goes to the file filter, which acts as
 * the panel's delegate while it is shown. The static count goes up for the length of each DoModal
 * call through a scoped counter, so early returns lower it again.
 */
#include "files/COpenMgrGetDlg.h"

#include "TNOpenMgrFileFilter.h"
#include "framework/XResString.h"

#include "AppKit/NSSavePanel.h"

#include <system_error>

int32_t COpenMgrGetDlg::m_dlgCount = 0;

COpenMgrDlgInstanceCounter::COpenMgrDlgInstanceCounter() { ++COpenMgrGetDlg::m_dlgCount; }

COpenMgrDlgInstanceCounter::~COpenMgrDlgInstanceCounter() { --COpenMgrGetDlg::m_dlgCount; }

COpenMgrGetDlg::COpenMgrGetDlg(Filter filter, int16_t kind, std::filesystem::path& path,
    IXMacAccessoryViewModel* model, int16_t titleId, int16_t promptId, Vireo::unistring banner)
    : m_filter(filter), m_path(path), m_model(model), m_banner(std::move(banner)), m_kind(kind), m_titleId(titleId),
      m_promptId(promptId)
{
}

bool COpenMgrGetDlg::DoModal()
{
    COpenMgrDlgInstanceCounter counter;
    NSRef<NSOpenPanel> panel = NSMake<NSOpenPanel>();
    TNOpenMgrFileFilter filter(m_filter, m_model);
    // The filter is a local, so the delegate must be cleared again before this method returns.
    panel->setDelegate(&filter);
    if (m_model) {
        if (NSRef<NSView> accessory = m_model->MakeAccessoryView(*panel))
            panel->setAccessoryView(std::move(accessory));
        m_model->TranslateDlgID(m_kind);
    }
    if (m_titleId != 0)
        panel->setTitle(XGetResString(329, m_titleId).ToUTF8());
    if (m_promptId != 0)
        panel->setPrompt(XGetResString(329, m_promptId).ToUTF8());
    if (!m_banner.empty())
        panel->setMessage(m_banner.ToUTF8());
    // Set after the prompt from the resource, so an action label replaces it.
    if (!m_actionLabel.empty())
        panel->setPrompt(m_actionLabel.ToUTF8());
    panel->setAllowsMultipleSelection(m_multiple);
    if (!m_path.empty()) {
        std::error_code error;
        // A path that does not exist counts as no directory here, so the panel opens in its parent
        // folder.
        panel->changeDirectory(std::filesystem::is_directory(m_path, error) ? m_path : m_path.parent_path());
    }

    bool ok = panel->runModal() == NSModalResponseOK;
    panel->setDelegate(nullptr);
    panel->setAccessoryView(nullptr);
    if (!ok)
        return false;
    bool taken = false;
    for (const std::filesystem::path& url : panel->URLs()) {
        // With multiple selection m_path ends as the last file, while m_results gets them all.
        m_path = url;
        if (m_results)
            m_results->push_back(url);
        taken = true;
        if (!m_multiple)
            break;
    }
    return taken;
}
