/*
 * Decides which items an open panel enables and passes selection changes on to the accessory's
 * model. The panel's question goes through a guard flag, shared by all filters, to
 * acceptableFileURL.
 */
#include "TNOpenMgrFileFilter.h"

#include "files/IXMacAccessoryViewModel.h"

#include "Carbon/LaunchServices.h"

namespace {

// A filter that re-enters the panel's validation is answered "not enabled".
bool sbReentrancyGuard = false;

}

bool TNOpenMgrFileFilter::panelShouldEnableURL(NSSavePanel&, const std::filesystem::path& url)
{
    if (sbReentrancyGuard)
        return false;
    sbReentrancyGuard = true;
    bool acceptable = acceptableFileURL(url);
    sbReentrancyGuard = false;
    return acceptable;
}

bool TNOpenMgrFileFilter::acceptableFileURL(const std::filesystem::path& url) const
{
    if (url.empty())
        return true;
    LSItemInfoRecord info;
    LSCopyItemInfoForURL(url, kLSRequestBasicFlagsOnly, info);
    bool invisible = info.flags & kLSItemInfoIsInvisible;
    // A package is a folder on disk too, but is judged as a file and so reaches the callback.
    if ((info.flags & kLSItemInfoIsContainer) && !(info.flags & kLSItemInfoIsPackage))
        return !invisible;
    if (m_callback)
        return !m_callback(url);
    // Without a callback an invisible package is refused, while a plain file passes whether
    // visible or not.
    return !(info.flags & kLSItemInfoIsPackage) || !invisible;
}

void TNOpenMgrFileFilter::panelSelectionDidChange(NSSavePanel& panel)
{
    if (m_model)
        m_model->PanelSelectionDidChange(panel);
}
