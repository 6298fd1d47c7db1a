#pragma once

#include "browse/FindReplaceType.h"

#include "dialogs/CTNDialog.h"

#include "Plinth/Error.h"

class TNDocWindow;

// The summary at the end of Replace All: how it ended, the matches found
// and replaced, and (outside layout mode) the records and fields searched.
class CFindReplaceStatusDlog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 8888, kLayoutTemplate = 8889;

    CFindReplaceStatusDlog(const TNDocWindow& window, const FindReplaceSummary& summary, const Vireo::Error& error);

    bool OnInitDialog() override;
    // Item id shows text (329, index) (index -1 keeps the item's own), with
    // the value in its first placeholder.
    void SetItem(unsigned int id, short index, long long value);

private:
    const TNDocWindow& m_window;
    const FindReplaceSummary& m_summary;
    Vireo::Error m_error;
};
