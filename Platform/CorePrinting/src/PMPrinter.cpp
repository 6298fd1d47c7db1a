/*
 * Lists the print queues CUPS knows and sends PDF files to them. List puts the default queue
 * first, and Default depends on that order, as it simply takes the front. Each listing queries
 * CUPS anew.
 */
#include "CorePrinting/PMPrinter.h"

#include <cups/cups.h>

#include <algorithm>

namespace {

// The destinations of one query, freed with it.
class Dests {
public:
    Dests() : m_count(cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dests)) {}
    ~Dests() { cupsFreeDests(m_count, m_dests); }
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;
    const cups_dest_t* begin() const { return m_dests; }
    // A negative count gives an empty range instead of an end before the beginning.
    const cups_dest_t* end() const { return m_dests + std::max(0, m_count); }

private:
    // Has to stay declared before m_count: members are initialised in this order, and the other
    // way round the nullptr would overwrite the array cupsGetDests2 has just stored.
    cups_dest_t* m_dests = nullptr;
    int m_count = 0;
};

}

std::vector<PMPrinter> PMPrinter::List()
{
    std::vector<PMPrinter> printers;
    Dests dests;
    for (const cups_dest_t& d : dests) {
        // Instances are option sets of a queue, not queues.
        if (!d.name || d.instance)
            continue;
        // If no queue is marked as default, the first one CUPS reports ends up in front and serves
        // as the default.
        if (d.is_default)
            printers.insert(printers.begin(), PMPrinter(d.name));
        else
            printers.emplace_back(d.name);
    }
    return printers;
}

OSStatus PMServerCreatePrinterList(PMServer server, std::vector<PMPrinter>& printers)
{
    // Cleared before the server is checked, so a refused call leaves no old entries behind.
    printers.clear();
    if (server != kPMServerLocal)
        return kPMInvalidParameter;
    printers = PMPrinter::List();
    return kPMNoError;
}

std::optional<PMPrinter> PMPrinter::Default()
{
    std::vector<PMPrinter> printers = List();
    if (printers.empty())
        return std::nullopt;
    return printers.front();
}

int PMPrinter::PrintWithFile(const std::filesystem::path& pdf, const std::string& title, const JobOptions& options,
    std::string& error) const
{
    error.clear();
    cups_option_t* list = nullptr;
    int count = 0;
    const std::string copies = std::to_string(std::clamp(options.copies, 1, 9999));
    // Each call may move the list and returns the new count, so both have to be carried on to the
    // next call and to cupsFreeOptions.
    count = cupsAddOption("copies", copies.c_str(), count, &list);
    count = cupsAddOption("multiple-document-handling",
        options.collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies", count, &list);
    if (!options.media.empty())
        count = cupsAddOption("media", options.media.c_str(), count, &list);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, m_name.c_str(), pdf.c_str(), title.c_str(), count, list);
    cupsFreeOptions(count, list);
    // CUPS returns job id 0 on failure. Only then is error filled, with a text of our own if CUPS
    // has none.
    if (job == 0) {
        const char* reason = cupsLastErrorString();
        error = reason && *reason ? reason : "The printer did not take the job.";
    }
    return job;
}
