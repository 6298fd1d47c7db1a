#include "TNWebPromptDlog.h"

TNWebPromptDlog::TNWebPromptDlog(const Vireo::unistring& prompt, Vireo::unistring& text)
    : CSpecifyTextDlog(true, text, nullptr)
{
    // The page's text is shown as it stands: one line, without control characters.
    for (char16_t c : prompt.str()) {
        if (m_prompt.size() >= kMaxTitle)
            break;
        m_prompt += c < 0x20 || c == 0x7F ? u' ' : c;
    }
}

bool TNWebPromptDlog::OnInitDialog()
{
    const bool result = CSpecifyTextDlog::OnInitDialog();
    if (!m_prompt.empty())
        SetWindowText(m_prompt);
    return result;
}
