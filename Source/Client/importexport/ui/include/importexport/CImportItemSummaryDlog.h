#pragma once

#include "dialogs/CTNDialog.h"

namespace Vireo {
class ItemImportEventLogger;
}

// The outcome of an import of schema items from the item log: complete or
// cancelled, and the log's three counts; the log opens from here.
class CImportItemSummaryDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 4121;
    enum Control : short { kOutcome = 102, kImported = 103, kErrors = 104, kRenamed = 105, kOpenLog = 107 };

    explicit CImportItemSummaryDlog(Vireo::ItemImportEventLogger& logger);

    bool OnInitDialog() override;
    bool IsWPF() const override { return false; }

private:
    void OnOpenLog();

    Vireo::ItemImportEventLogger& m_logger;
};
