/*
 * Runs the platform's open panel, gathers the choices in the filter's own list and copies that
 * list to the caller. When the panel returns nothing, the caller's paths stay untouched.
 */
#include "text/FileSelectDialog.h"

#include "text/FileDialogFileFilterBase.h"

#include "framework/CocoaAssists.h"

#include <optional>

std::optional<std::string> FileSelectDialog::Given(const Vireo::unistring& text)
{
    // Empty text becomes nullopt, so the panel gets no string at all.
    if (text.empty())
        return std::nullopt;
    return text.ToUTF8();
}

bool FileSelectDialog::GetFileSelections(std::vector<std::filesystem::path>& paths)
{
    if (!m_filter)
        return false;
    const auto urls = CocoaDevToolSelectFileDialogRunModal(Given(m_title), Given(m_message), Given(m_defaultButton),
        m_filter->GetPlatformFilterList(), m_multiple);
    if (!urls)
        return false;
    auto& chosen = m_filter->GetUserChoosenFilesList();
    for (const auto& url : *urls) {
        chosen.push_back(url);
        // A single-choice dialog keeps the first URL even if more came back.
        if (!m_multiple)
            break;
    }
    if (chosen.empty())
        return false;
    paths = chosen;
    return true;
}
