#pragma once

#include "schema/CSpecifyTextDlog.h"

// A page's request for a line of text: the page's question as the title,
// its default text to edit.
class TNWebPromptDlog : public CSpecifyTextDlog {
public:
    // Titles longer than this are cut.
    static constexpr size_t kMaxTitle = 200;

    TNWebPromptDlog(const Vireo::unistring& prompt, Vireo::unistring& text);
    bool OnInitDialog() override;

private:
    Vireo::unistring m_prompt;
};
