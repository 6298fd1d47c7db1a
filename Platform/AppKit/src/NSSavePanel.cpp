#include "AppKit/NSSavePanel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSPresenter.h"

#include <algorithm>
#include <cctype>
#include <system_error>

NS_DEFINE_CLASS_FACTORY(NSSavePanel, NSWindow, nullptr)
NS_DEFINE_CLASS_FACTORY(NSOpenPanel, NSSavePanel, nullptr)

NSModalResponse NSSavePanel::runModal()
{
    NSRef<NSSavePanel> keepAlive(this);
    m_bailed = false;
    std::optional<NSModalResponse> answer;
    if (NSPresenter* presenter = NSPresenter::current())
        answer = presenter->runPanel(*this);
    // Headless without a scripted answer nobody could ever answer.
    if (!answer && NSModalAnswers::count() > 0)
        answer = NSApplication::sharedApplication().runModalForWindow(this);
    NSModalResponse response = answer.value_or(NSModalResponseCancel);
    orderOut(nullptr);
    // Nobody can choose an item the panel does not offer.
    if (isOpenPanel())
        std::erase_if(m_urls, [this](const std::filesystem::path& url) { return !offersItem(url); });
    if (m_bailed || response != NSModalResponseOK || m_urls.empty())
        return NSModalResponseCancel;
    return NSModalResponseOK;
}

namespace {

bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}

bool NSSavePanel::offersItem(const std::filesystem::path& item) const
{
    std::string name = item.filename().string();
    if (name.empty())
        name = item.parent_path().filename().string();
    if (!m_hidden && !name.empty() && name.front() == '.')
        return false;
    std::error_code error;
    if (std::filesystem::is_directory(item, error))
        return true;
    if (m_delegate && !m_delegate->panelShouldEnableURL(const_cast<NSSavePanel&>(*this), item))
        return false;
    if (m_otherTypes || m_types.empty())
        return true;
    std::string extension = item.extension().string();
    if (extension.empty())
        return false;
    return std::any_of(m_types.begin(), m_types.end(),
        [&](const std::string& type) { return SameText(type, extension.substr(1)); });
}

std::vector<std::filesystem::path> NSSavePanel::offeredItems(const std::filesystem::path& folder) const
{
    std::vector<std::filesystem::path> items;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (offersItem(entry.path()))
            items.push_back(entry.path());
    std::sort(items.begin(), items.end());
    return items;
}

void NSSavePanel::validateVisibleColumns()
{
    if (NSPresenter* presenter = NSPresenter::current())
        presenter->panelValidate(*this);
}

void NSSavePanel::cancel(NSObject*)
{
    m_bailed = true;
    if (NSPresenter* presenter = NSPresenter::current())
        presenter->panelCancel(*this);
}

void NSSavePanel::changeDirectory(std::filesystem::path folder)
{
    m_directory = std::move(folder);
    if (m_delegate)
        m_delegate->panelDidChangeToDirectoryURL(*this, m_directory);
}
