#pragma once

#include <string>

namespace Vireo {
class HBAbstractKey;
class TNWindowModel;
}

// Whether the text of a mail option is a formula of the context's table
// occurrence (empty text is); a bad one is reported to the user.
bool MailFormulaCheck(Vireo::TNWindowModel& window, const std::string& text, const Vireo::HBAbstractKey& context);
