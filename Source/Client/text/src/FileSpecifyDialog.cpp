/*
 * Runs the platform's save panel and returns the chosen path, completed with the enforced
 * extension.
 */
#include "text/FileSpecifyDialog.h"

#include "text/FileDialogFileFilterBase.h"

#include "framework/CocoaAssists.h"

#include <optional>

bool FileSpecifyDialog::GetFileSelections(std::vector<std::filesystem::path>& paths)
{
    if (!m_filter)
        return false;
    // Has to come before the type check below, because this call fills the type codes.
    const auto types = m_filter->GetPlatformFilterList();
    if (m_filter->GetMacTypeFromList(0) == 0)
        return false;
    const auto url = CocoaDevToolSpecifyFileDialogRunModal(Given(m_title), Given(m_message), Given(m_defaultButton),
        Given(m_defaultName), types, false);
    if (!url)
        return false;
    auto& chosen = m_filter->GetUserChoosenFilesList();
    chosen.push_back(*url);
    Vireo::unistring extension;
    // With an enforced extension of txt, Report becomes Report.txt while Report.old stays as it
    // is.
    if (m_filter->GetEnforcedExtension(extension))
        for (auto& path : chosen)
            if (!path.has_extension())
                path += "." + extension.ToUTF8();
    paths = chosen;
    return !paths.empty();
}
