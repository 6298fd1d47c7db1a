#pragma once

#include "AppKit/NSObject.h"

#include <map>
#include <string>
#include <vector>

// A pasteboard keyed by type; data are bytes.
class NSPasteboard : public NSObject {
    NS_DECLARE_CLASS(NSPasteboard)
public:
    // The named pasteboard ("drag", "general"), made on first use.
    static NSPasteboard& pasteboardWithName(const std::string& name);
    static void releaseAll();

    // Clears the pasteboard and declares the types it will hold.
    void declareTypes(std::vector<std::string> types);
    // Declares more types, keeping the data already there.
    void addTypes(const std::vector<std::string>& types);
    const std::vector<std::string>& types() const;
    bool setDataForType(std::string data, const std::string& type);
    // Null when the pasteboard holds no data of the type.
    const std::string* dataForType(const std::string& type) const;
    // Counts every clearing and every data written, so a writer can tell
    // whether anything reached the pasteboard since it last looked.
    NSInteger changeCount() const { return m_changeCount; }

private:
    void noteChange();
    void noteRead() const;

    std::vector<std::string> m_types;
    std::map<std::string, std::string> m_data;
    NSInteger m_changeCount = 0;
};
