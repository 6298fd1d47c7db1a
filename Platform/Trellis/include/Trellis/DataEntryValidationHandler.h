#pragma once

#include "Plinth/unistring.h"

namespace Vireo {

class TNWindowModel;

// Reports a value that its field's validation refused while data is
// entered. Process asks the user through PostAlert when messages are
// allowed; the answer is 1 to store the value anyway, 2 to refuse it
// (revert), 3 to go back and edit it.
class DataEntryValidationHandler {
public:
    DataEntryValidationHandler(bool showAlerts, bool strict, bool quiet, bool record, TNWindowModel* window)
        : m_showAlerts(showAlerts), m_strict(strict), m_quiet(quiet), m_record(record), m_window(window)
    {
    }
    virtual ~DataEntryValidationHandler() = default;

    // firstFlag: the value fails a check the user may override only as a
    // whole record (the record flag then picks the record's buttons).
    virtual short Process(const unistring& message, bool firstFlag, bool mayAccept)
    {
        // Nobody is asked: the refused value is not stored.
        if (!AllowErrorMessage())
            return 2;
        return PostAlert(message, firstFlag, mayAccept);
    }
    // Prepares the handler before a commit.
    virtual void Reset(bool showAlerts, bool strict, bool quiet, bool record, TNWindowModel* window)
    {
        m_showAlerts = showAlerts;
        m_strict = strict;
        m_quiet = quiet;
        m_record = record;
        m_window = window;
    }
    virtual bool AllowErrorMessage() const { return m_showAlerts && !m_quiet; }
    virtual short PostAlert(const unistring&, bool, bool) { return 2; }

    bool GetRecordFlag() const { return m_record; }
    bool IsStrict() const { return m_strict; }
    TNWindowModel* GetWindow() const { return m_window; }

private:
    bool m_showAlerts = false;
    bool m_strict = false;
    bool m_quiet = false;
    bool m_record = false;
    TNWindowModel* m_window = nullptr;
};

}
