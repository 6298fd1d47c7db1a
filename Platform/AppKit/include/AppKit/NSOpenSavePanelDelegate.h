#pragma once

#include <filesystem>

class NSSavePanel;

// What a panel asks of its delegate; every answer has a default.
class NSOpenSavePanelDelegate {
public:
    virtual ~NSOpenSavePanelDelegate() = default;
    // Whether the open panel offers an item of its folder.
    virtual bool panelShouldEnableURL(NSSavePanel&, const std::filesystem::path&) { return true; }
    virtual void panelDidChangeToDirectoryURL(NSSavePanel&, const std::filesystem::path&) {}
    virtual void panelSelectionDidChange(NSSavePanel&) {}
};
