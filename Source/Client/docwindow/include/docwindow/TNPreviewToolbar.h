#pragma once

#include "docwindow/TNStatusToolbar.h"

// The status toolbar of preview mode.
class TNPreviewToolbar : public TNStatusToolbar {
public:
    TNPreviewToolbar() : TNStatusToolbar("previewToolbar", { "PageNavigation", "Print", "ExitPreview" }) {}
};
