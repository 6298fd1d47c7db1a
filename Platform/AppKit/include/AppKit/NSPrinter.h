#pragma once

#include "AppKit/NSObject.h"

#include <string>

// A printer queue of the print system, by name.
class NSPrinter : public NSObject {
    NS_DECLARE_CLASS(NSPrinter)
public:
    // The queue the print system lists under exactly that name, or null.
    static NSRef<NSPrinter> printerWithName(const std::string& name);

    const std::string& name() const { return m_name; }

private:
    explicit NSPrinter(std::string name) : m_name(std::move(name)) {}
    std::string m_name;
};
