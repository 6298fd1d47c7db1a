/*
 * Keeps named pasteboards in a process-wide map, each with its declared types and their data. A
 * writer declares types first and then stores data under them. Changes and reads on the general
 * pasteboard are reported to the current presenter, if there is one.
 */
#include "AppKit/NSPasteboard.h"

#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSPresenter.h"

#include <algorithm>

NS_DEFINE_CLASS(NSPasteboard, NSObject, nullptr)

namespace {

std::map<std::string, NSRef<NSPasteboard>>& Boards()
{
    static std::map<std::string, NSRef<NSPasteboard>> boards;
    return boards;
}

}

// A board is created on first request and owned by the map, so the reference should not be kept
// across releaseAll.
NSPasteboard& NSPasteboard::pasteboardWithName(const std::string& name)
{
    NSRef<NSPasteboard>& board = Boards()[name];
    if (!board)
        board = NSMake<NSPasteboard>();
    return *board;
}

void NSPasteboard::releaseAll()
{
    Boards().clear();
}

void NSPasteboard::declareTypes(std::vector<std::string> types)
{
    m_types = std::move(types);
    m_data.clear();
    // Declaring and each successful store count separately: declaring two types and filling both
    // raises the count by three.
    ++m_changeCount;
    noteChange();
}

void NSPasteboard::addTypes(const std::vector<std::string>& types)
{
    for (const std::string& t : types) {
        if (std::find(m_types.begin(), m_types.end(), t) == m_types.end())
            m_types.push_back(t);
    }
}

bool NSPasteboard::setDataForType(std::string data, const std::string& type)
{
    // Data for an undeclared type is refused, and neither the count nor the presenter is touched.
    if (std::find(m_types.begin(), m_types.end(), type) == m_types.end())
        return false;
    m_data[type] = std::move(data);
    ++m_changeCount;
    noteChange();
    return true;
}

void NSPasteboard::noteChange()
{
    if (this != &pasteboardWithName(NSGeneralPboard))
        return;
    if (NSPresenter* presenter = NSPresenter::current())
        presenter->pasteboardDidChange(*this);
}

// Runs before the caller looks at the types or data, so anything the presenter puts on the board
// during this call is seen by that same read.
void NSPasteboard::noteRead() const
{
    if (this != &pasteboardWithName(NSGeneralPboard))
        return;
    if (NSPresenter* presenter = NSPresenter::current())
        presenter->pasteboardWillBeRead(*this);
}

const std::vector<std::string>& NSPasteboard::types() const
{
    noteRead();
    return m_types;
}

const std::string* NSPasteboard::dataForType(const std::string& type) const
{
    noteRead();
    auto it = m_data.find(type);
    return it == m_data.end() ? nullptr : &it->second;
}
