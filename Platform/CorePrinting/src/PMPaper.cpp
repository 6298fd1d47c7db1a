/*
 * Lists the papers libpaper knows, picks the system's default and finds a paper by its size. Calls
 * into the library run inside a PaperSession, which holds the lock from paperinit to paperdone.
 */
#include "CorePrinting/PMPaper.h"

#include <paper.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

std::mutex sPaperLock;

// libpaper keeps its list in process-wide state.
class PaperSession {
public:
    // The guard is a member, so the lock is taken before paperinit runs and released after
    // paperdone.
    PaperSession() : m_guard(sPaperLock) { paperinit(); }
    ~PaperSession() { paperdone(); }

private:
    std::lock_guard<std::mutex> m_guard;
};

}

std::vector<PMPaper> PMPaper::List()
{
    PaperSession session;
    std::vector<PMPaper> papers;
    for (const struct paper* p = paperfirst(); p; p = papernext(p))
        papers.push_back({ papername(p), paperpswidth(p), paperpsheight(p), {} });
    return papers;
}

std::optional<PMPaper> PMPaper::Default()
{
    // Must come before the session below: List opens its own, and the lock is not recursive, so
    // nesting them would deadlock.
    std::vector<PMPaper> papers = List();
    std::string name;
    {
        PaperSession session;
        std::unique_ptr<char, decltype(&std::free)> system(systempapername(), &std::free);
        if (system)
            name = system.get();
        else if (const char* fallback = defaultpapername())
            name = fallback;
    }
    for (const PMPaper& p : papers)
        if (p.name == name)
            return p;
    // The system's name matched no listed paper, so the first one listed stands in.
    if (papers.empty())
        return std::nullopt;
    return papers.front();
}

PMPaper PMPaper::ForSize(double width, double height, double tolerance)
{
    width = std::fabs(width);
    height = std::fabs(height);
    for (PMPaper& p : List())
        if (std::fabs(p.width - width) <= tolerance && std::fabs(p.height - height) <= tolerance)
            return p;
    return { kCustomName, width, height, { kCustomMargin, kCustomMargin, kCustomMargin, kCustomMargin } };
}
