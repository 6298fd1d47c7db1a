#pragma once

#include <optional>
#include <string>

// The nib name of a dialog's template id ("IDD_…"); none for ids that have
// no dialog window. The name is also the window's frame autosave name.
std::optional<std::string> MapIDtoNibName(unsigned templateId);
