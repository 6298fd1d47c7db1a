#pragma once

#include "docwindow/TNStatusToolbar.h"

// The status toolbar of find mode.
class TNFindToolbar : public TNStatusToolbar {
public:
    TNFindToolbar() : TNStatusToolbar("findToolbar", { "RequestNavigation", "NewRequest", "DeleteRequest", "PerformFind" }) {}
};
