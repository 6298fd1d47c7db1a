#pragma once

#include <cstdint>

class PageFormat;

// The page setup dialog over a file's page format: paper, orientation and
// scale. Accepting changes the format (which then reports itself
// modified); cancelling leaves it as it was.
class PageFormatDialog {
public:
    explicit PageFormatDialog(PageFormat& format) : m_format(format) {}

    bool DoModal();

    // Page setup dialogs being shown.
    static int32_t GetOpenCount() { return mPageFormatDialogCount; }

private:
    PageFormat& m_format;
    static int32_t mPageFormatDialogCount;
};
