#pragma once

#include "Trellis/TNXMLExportProfile.h"

namespace Vireo {
class DBFileUser;
}

// The XML export's questions to the user: its format and style sheet, and
// the busy cursor while the records are written.
class TNExportXMLUI {
public:
    virtual ~TNExportXMLUI() = default;
    // The options dialog on the profile; true when it ended with OK.
    virtual bool SpecifyXMLOptions(Vireo::TNXMLExportProfile& profile, Vireo::DBFileUser& file);
    virtual void PushWait();
    virtual void PopWait();
};
