#pragma once

#include "Stratum/DBError.h"
#include "Stratum/DBFileUser.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vireo {

// Makes a solution file from a declarative XML description (the format is
// described in Platform/Stratum/tool/README.md). Elements are handled by
// name; other libraries add their own (layouts, scripts) with
// RegisterElement before Build.
class DBSolutionBuilder {
public:
    // A parsed element: its name, attributes, text and children.
    struct Element {
        std::string name;
        std::map<std::string, std::string> attributes;
        std::string text;
        std::vector<Element> children;
        int line = 0;
        std::string Attr(const std::string& key, const std::string& fallback = {}) const;
    };
    using Handler = std::function<DBError(DBSolutionBuilder&, const Element&)>;

    // Called once every element is handled, before the build commits, with
    // the root element; an error ends the build like an element's would.
    using FinishHandler = std::function<DBError(DBSolutionBuilder&, const Element& root)>;

    DBSolutionBuilder();
    void RegisterElement(const std::string& name, Handler handler);
    // Finish handlers run in the order they were added.
    void AddFinishHandler(FinishHandler handler);

    // Reads the description and writes a new file at path (which must not
    // exist). On an error the file is removed and GetMessage tells why.
    DBError BuildFromFile(const std::filesystem::path& description, const std::filesystem::path& path);
    DBError BuildFromText(const std::string& xml, const std::filesystem::path& path);
    const std::string& GetMessage() const { return m_message; }

    // For handlers: the file being made and names made so far.
    DBFileUser& GetFileUser() { return *m_user; }
    uint64_t FindTable(const std::string& name) const;
    uint64_t FindAlias(const std::string& name) const;
    DBError Fail(const Element& e, const std::string& message, int16_t code = DBErr::kValidation);

    static constexpr size_t kMaxInput = 64 * 1024 * 1024;

private:
    DBError Run(const Element& root, const std::filesystem::path& path);
    DBError Table(const Element& e);
    std::map<std::string, Handler> m_handlers;
    std::vector<FinishHandler> m_finishers;
    DBFileUserPtr m_user;
    std::string m_message;
};

}
