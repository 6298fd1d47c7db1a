#pragma once

#include "framework/XDialog.h"
#include "Plinth/unistring.h"

#include <cstdint>

// Tells what an import did: its source and three counts (records added,
// records updated, records with more values than the import maps).
class CImportSummaryDlog : public XDialog {
public:
    static constexpr unsigned kTemplate = 4120;

    CImportSummaryDlog(Vireo::unistring source, int64_t first, int64_t second, int64_t third);

    bool OnInitDialog() override;

private:
    Vireo::unistring m_source;
    int64_t m_counts[3];
};
