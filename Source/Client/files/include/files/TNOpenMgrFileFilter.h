#pragma once

#include "AppKit/NSOpenSavePanelDelegate.h"

#include <filesystem>

// Offers an open panel's items through a filter callback, whose true hides
// the item; visible folders are offered without asking it.
class TNOpenMgrFileFilter : public NSOpenSavePanelDelegate {
public:
    using Callback = bool (*)(const std::filesystem::path&);

    explicit TNOpenMgrFileFilter(Callback callback) : m_callback(callback) {}

    bool panelShouldEnableURL(NSSavePanel&, const std::filesystem::path& url) override;
    bool acceptableFileURL(const std::filesystem::path& url) const;

private:
    Callback m_callback;
};
