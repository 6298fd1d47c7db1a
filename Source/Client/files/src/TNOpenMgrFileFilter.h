#pragma once

#include "AppKit/NSOpenSavePanelDelegate.h"

#include <filesystem>

class IXMacAccessoryViewModel;

// Offers an open panel's items through a filter callback, whose true hides
// the item; visible folders are offered without asking it.
class TNOpenMgrFileFilter : public NSOpenSavePanelDelegate {
public:
    using Callback = bool (*)(const std::filesystem::path&);

    explicit TNOpenMgrFileFilter(Callback callback, IXMacAccessoryViewModel* model = nullptr)
        : m_callback(callback), m_model(model) {}

    bool panelShouldEnableURL(NSSavePanel&, const std::filesystem::path& url) override;
    // Tells the accessory.
    void panelSelectionDidChange(NSSavePanel& panel) override;
    bool acceptableFileURL(const std::filesystem::path& url) const;

private:
    Callback m_callback;
    IXMacAccessoryViewModel* m_model;
};
