#pragma once

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSOpenSavePanelDelegate.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <filesystem>
#include <string>
#include <vector>

// The panel that asks for a file to write. runModal lets the presenter's
// user answer; headless it takes the next scripted answer (whose action
// sets the URL), and without one it is cancelled at once.
class NSSavePanel : public NSWindow {
    NS_DECLARE_CLASS(NSSavePanel)
public:
    NSSavePanel() = default;

    const std::string& message() const { return m_message; }
    void setMessage(std::string message) { m_message = std::move(message); }
    const std::string& prompt() const { return m_prompt; }
    void setPrompt(std::string prompt) { m_prompt = std::move(prompt); }
    const std::string& nameFieldStringValue() const { return m_name; }
    void setNameFieldStringValue(std::string name) { m_name = std::move(name); }
    const std::filesystem::path& directoryURL() const { return m_directory; }
    void setDirectoryURL(std::filesystem::path folder) { m_directory = std::move(folder); }
    // Extensions without the dot; empty allows every file.
    const std::vector<std::string>& allowedFileTypes() const { return m_types; }
    void setAllowedFileTypes(std::vector<std::string> types) { m_types = std::move(types); }
    bool allowsOtherFileTypes() const { return m_otherTypes; }
    void setAllowsOtherFileTypes(bool allows) { m_otherTypes = allows; }
    // Whether saving over an existing file asks first.
    bool confirmsReplacement() const { return m_confirmReplacement; }
    void setConfirmsReplacement(bool confirms) { m_confirmReplacement = confirms; }
    bool showsHiddenFiles() const { return m_hidden; }
    void setShowsHiddenFiles(bool shows) { m_hidden = shows; }

    // Not owned; the panel asks it which items to offer.
    NSOpenSavePanelDelegate* delegate() const { return m_delegate; }
    void setDelegate(NSOpenSavePanelDelegate* delegate) { m_delegate = delegate; }
    // The controls under the panel's file list (a presenter shows its
    // pop-up buttons and check boxes as the chooser's own choices).
    NSView* accessoryView() const { return m_accessory.get(); }
    void setAccessoryView(NSRef<NSView> view) { m_accessory = std::move(view); }

    // Whether the panel offers an item: hidden items only when it shows
    // them, folders always (to go into), and files the delegate enables
    // and, without other types, of an allowed type.
    bool offersItem(const std::filesystem::path& item) const;
    // The items of a folder it offers, sorted by name.
    std::vector<std::filesystem::path> offeredItems(const std::filesystem::path& folder) const;
    // The delegate's answers changed (another type was chosen).
    void validateVisibleColumns();
    // Ends the running panel as cancelled, whatever its user answers.
    void cancel(NSObject* sender);
    // Called by the presenter or the scripted answer on a folder change.
    void changeDirectory(std::filesystem::path folder);

    // The chosen file (the first of an open panel's).
    std::filesystem::path URL() const { return m_urls.empty() ? std::filesystem::path() : m_urls.front(); }
    const std::vector<std::filesystem::path>& URLs() const { return m_urls; }
    void setURL(std::filesystem::path url) { m_urls = { std::move(url) }; }
    void setURLs(std::vector<std::filesystem::path> urls) { m_urls = std::move(urls); }

    virtual bool isOpenPanel() const { return false; }
    // NSModalResponseOK with the URL set, or NSModalResponseCancel.
    NSModalResponse runModal();

private:
    std::string m_message;
    std::string m_prompt;
    std::string m_name;
    std::filesystem::path m_directory;
    std::vector<std::string> m_types;
    std::vector<std::filesystem::path> m_urls;
    bool m_otherTypes = true;
    bool m_bailed = false;
    bool m_hidden = false;
    bool m_confirmReplacement = true;
    NSOpenSavePanelDelegate* m_delegate = nullptr;
    NSRef<NSView> m_accessory;
};

// The panel that asks for files or folders to read.
class NSOpenPanel : public NSSavePanel {
    NS_DECLARE_CLASS(NSOpenPanel)
public:
    bool canChooseFiles() const { return m_files; }
    void setCanChooseFiles(bool can) { m_files = can; }
    bool canChooseDirectories() const { return m_folders; }
    void setCanChooseDirectories(bool can) { m_folders = can; }
    bool allowsMultipleSelection() const { return m_multiple; }
    void setAllowsMultipleSelection(bool allows) { m_multiple = allows; }
    bool canCreateDirectories() const { return m_create; }
    void setCanCreateDirectories(bool can) { m_create = can; }
    bool isOpenPanel() const override { return true; }

private:
    bool m_files = true;
    bool m_folders = false;
    bool m_multiple = false;
    bool m_create = false;
};
