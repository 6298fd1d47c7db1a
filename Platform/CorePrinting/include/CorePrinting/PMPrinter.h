#pragma once

#include "CorePrinting/PMTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A printer queue of the print system (CUPS, at the server libcups is set
// to use, by default the one its environment names).
class PMPrinter {
public:
    // What a job asks of the queue.
    struct JobOptions {
        int copies = 1;
        bool collate = true;
        // The paper's media name ("A4", "Letter"); empty leaves the queue's default.
        std::string media;
    };

    explicit PMPrinter(std::string name) : m_name(std::move(name)) {}
    const std::string& GetName() const { return m_name; }

    // The queues, the default one first; empty when no server answers.
    static std::vector<PMPrinter> List();
    static std::optional<PMPrinter> Default();

    // Sends the PDF file as one job; answers the job's number, or 0 with
    // the server's reason in error.
    int PrintWithFile(const std::filesystem::path& pdf, const std::string& title, const JobOptions& options,
        std::string& error) const;

private:
    std::string m_name;
};

// The print server whose printers are listed; the local one is the only one.
enum PMServer : int { kPMServerLocal = 0 };
// The server's queues, as List gives them.
OSStatus PMServerCreatePrinterList(PMServer server, std::vector<PMPrinter>& printers);
