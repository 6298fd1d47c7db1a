/*
 * Plays the part of a web view with no engine behind it: pages come from a table, the client's
 * content or a data address. Begin logs a load and queues it, and later Pump passes take it
 * through started, committed and finished, telling the client at each stage, so a plain LoadURL
 * needs three passes. Answers to CallFunction and Snapshot wait in a queue that Pump empties
 * before it moves the load. m_stage, m_loadingData and m_fromHistory together decide what the next
 * pass does.
 */
#include "WebKit/FakeWebView.h"

#include "WebKit/IPlatformWebViewClient.h"

#include <fcntl.h>
#include <unistd.h>

namespace Vireo {

void FakeWebView::Begin(const std::string& url, bool fromHistory)
{
    // The old load ends first, so the client hears its cancellation before the fields below
    // describe the new one.
    if (IsLoading())
        StopLoading();
    m_loading = url;
    m_fromHistory = fromHistory;
    m_stage = kQueued;
    m_progress = 0;
    // A load of given bytes is logged by its type, such as "data:text/html"; others are logged by
    // URL.
    loads.push_back(m_loadingData ? "data:" + m_data.mimeType : url);
}

void FakeWebView::LoadURL(const std::string& url)
{
    m_loadingData = false;
    Begin(url, false);
}

void FakeWebView::LoadData(const WebBytes& data, const std::string& mimeType, const std::string&, const std::string& baseURL)
{
    // Set before Begin, which reads both the flag and the type for its log entry.
    m_loadingData = true;
    m_data = Page();
    m_data.mimeType = mimeType;
    m_data.body.assign(data.begin(), data.end());
    Begin(baseURL.empty() ? "about:blank" : baseURL, false);
}

void FakeWebView::StopLoading()
{
    if (!IsLoading())
        return;
    // Read before the stage is reset: up to the commit, the old page is still the one shown.
    const bool provisional = m_stage != kCommitted;
    m_stage = kIdle;
    if (m_client) {
        m_client->OnLoadFailed({ WebLoadError::kCancelled, -999, "cancelled" }, provisional);
        m_client->OnLoadFinished();
    }
}

void FakeWebView::Reload()
{
    ++reloads;
    // History mode keeps the commit from adding an item. m_loadingData stays as the last load left
    // it, so bytes given to LoadData are served again.
    if (m_index >= 0)
        Begin(m_history[size_t(m_index)], true);
}

bool FakeWebView::CanShowMIMEType(const std::string& mimeType) const
{
    return mimeType.starts_with("text/") || mimeType == "image/png" || mimeType == "image/jpeg"
        || mimeType == "image/gif" || mimeType == "application/pdf";
}

void FakeWebView::GoBack()
{
    if (!CanGoBack())
        return;
    // The index moves at once, not at the commit, so stopping this load does not move it back.
    --m_index;
    m_loadingData = false;
    Begin(m_history[size_t(m_index)], true);
}

void FakeWebView::GoForward()
{
    if (!CanGoForward())
        return;
    ++m_index;
    m_loadingData = false;
    Begin(m_history[size_t(m_index)], true);
}

void FakeWebView::StepBackInList()
{
    // Later items stay in the list until a new load commits: from a, b, c at c, a step back and a
    // load of d give a, b, d.
    if (CanGoBack())
        --m_index;
}

void FakeWebView::ClearHistory()
{
    if (m_index < 0)
        return;
    m_history = { m_history[size_t(m_index)] };
    m_index = 0;
}

void FakeWebView::CallFunction(const std::string& name, const std::vector<std::string>& args,
    std::function<void(std::optional<WebScriptValue>)> done)
{
    calls.push_back({ name, args });
    std::optional<WebScriptValue> result;
    // The result is picked now and delivered by Pump, so later changes to the table do not alter
    // it. An unknown name or a missing document gives none.
    if (const auto it = functions.find(name); it != functions.end() && m_document)
        result = it->second;
    m_answers.push_back([done = std::move(done), result] { done(result); });
}

void FakeWebView::SetPageStyle(const std::string& css)
{
    pageStyles.push_back(css);
    if (!m_document)
        return;
    const size_t open = m_document->find("<style>");
    const size_t close = m_document->find("</style>");
    // The 7 is the length of "<style>". In "<style>a</style>" the tags are at 0 and 8, so one
    // character from position 7 is replaced.
    if (open != std::string::npos && close != std::string::npos && close > open)
        m_document->replace(open + 7, close - open - 7, css);
}

void FakeWebView::Snapshot(bool asPDF, int width, int height, std::function<void(std::optional<WebBytes>)> done)
{
    std::optional<WebBytes> bytes;
    if (m_document && width > 0 && height > 0) {
        // Only the signature that opens each format is produced, enough to tell a PDF from a PNG.
        const std::string magic = asPDF ? "%PDF-1.4\n" : "\x89PNG\r\n\x1a\n";
        bytes = WebBytes(magic.begin(), magic.end());
    }
    m_answers.push_back([done = std::move(done), bytes] { done(bytes); });
}

void FakeWebView::Download(const std::string& url, const Page& page)
{
    if (!m_client)
        return;
    m_client->OnDownloadStarted(url);
    // Without a slash, npos + 1 wraps to 0 and the whole URL is kept. "/f/a.zip?v=1" gives
    // "a.zip".
    std::string name = url.substr(url.find_last_of('/') + 1);
    name = name.substr(0, name.find_first_of("?#"));
    const std::optional<std::string> path = m_client->DownloadDestination(url, name);
    if (!path)
        return;
    // O_EXCL makes the open fail where a file exists, which keeps the client's rule that downloads
    // never overwrite.
    const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const bool written = ::write(fd, page.body.data(), page.body.size()) == ssize_t(page.body.size());
    ::close(fd);
    // Only a body written whole is listed; an empty one counts, as zero bytes were asked for and
    // written.
    if (written)
        downloads.push_back(*path);
}

void FakeWebView::Finish()
{
    // Idle is set before the callbacks, so a load the client begins inside them is not wiped out
    // here.
    m_stage = kIdle;
    m_progress = 1;
    if (m_client) {
        m_client->OnProgress(1);
        m_client->OnLoadFinished();
    }
}

void FakeWebView::Pump()
{
    // Each answer leaves the queue before it runs, so it may queue another, which this same loop
    // then delivers.
    while (!m_answers.empty()) {
        auto answer = std::move(m_answers.front());
        m_answers.pop_front();
        answer();
    }
    IPlatformWebViewClient* client = m_client;
    switch (m_stage) {
    case kIdle:
        return;
    case kQueued: {
        // Given bytes and history moves skip the navigation question. A refused load ends with no
        // started, failed or finished event.
        if (!m_loadingData && !m_fromHistory && client) {
            const WebPolicy policy = client->DecideNavigation({ m_loading, false, false });
            if (policy != WebPolicy::kUse) {
                m_stage = kIdle;
                return;
            }
        }
        m_stage = kStarted;
        m_progress = 0.1;
        if (client) {
            client->OnLoadStarted(m_loading);
            client->OnProgress(m_progress);
        }
        return;
    }
    case kStarted: {
        // The sources are tried in order: given bytes, the page table, the content scheme, a data
        // address. A URL found in none fails as an unknown host.
        Page page;
        if (m_loadingData)
            page = m_data;
        else if (const auto it = pages.find(m_loading); it != pages.end())
            page = it->second;
        else if (WebBytes bytes; m_loading.starts_with("tn-content:///") && client
            && client->ProvideContent(m_loading.substr(14), bytes, page.mimeType)) {
            page.body.assign(bytes.begin(), bytes.end());
        } else if (m_loading.starts_with("data:") && m_loading.find(',') != std::string::npos) {
            // A data address shows what it holds, as it stands.
            const size_t comma = m_loading.find(',');
            // "data:text/html,hi" has its comma at 14, so the type is the 9 characters from 5.
            // With the comma right at 5 no type was given.
            page.mimeType = comma > 5 ? m_loading.substr(5, comma - 5) : "text/plain";
            page.body = m_loading.substr(comma + 1);
        }
        else {
            page.fails = true;
            page.error = { WebLoadError::kNetwork, -1003, "A server with the specified hostname could not be found." };
        }
        if (page.fails) {
            m_stage = kIdle;
            if (client) {
                client->OnLoadFailed(page.error, true);
                client->OnLoadFinished();
            }
            return;
        }
        const WebPolicy policy = client && !m_loadingData
            ? client->DecideResponse({ m_loading, page.mimeType, page.headers }) : WebPolicy::kUse;
        if (policy != WebPolicy::kUse) {
            m_stage = kIdle;
            // The download is made first; the client then still hears the load fail as
            // interrupted, since no page was committed.
            if (policy == WebPolicy::kDownload)
                Download(m_loading, page);
            if (client) {
                client->OnLoadFailed({ WebLoadError::kPolicy, 102, "Frame load interrupted" }, true);
                client->OnLoadFinished();
            }
            return;
        }
        m_stage = kCommitted;
        m_mainURL = m_loading;
        m_document = page.body;
        if (!m_fromHistory) {
            // A new load drops the items ahead of the current one. History moves skip this, as
            // their index was set when they began.
            if (m_index >= 0)
                m_history.resize(size_t(m_index) + 1);
            m_history.push_back(m_loading);
            m_index = int(m_history.size()) - 1;
        }
        m_progress = 0.6;
        // Kept for the next pass, when the page itself is gone. A stalling page stays committed
        // until something stops it.
        m_data.stalls = page.stalls;
        if (client) {
            client->OnLoadCommitted(m_loading);
            client->OnProgress(m_progress);
        }
        return;
    }
    case kCommitted:
        if (!m_data.stalls || m_loadingData)
            Finish();
        return;
    }
}

void FakeWebView::FollowLink(const std::string& url, bool newWindow)
{
    if (!m_client)
        return;
    // A new window is only asked about, never loaded in this view.
    if (m_client->DecideNavigation({ url, newWindow, false }) != WebPolicy::kUse || newWindow)
        return;
    m_loadingData = false;
    Begin(url, true);
    // Cleared again so that the commit adds a history item for the link.
    m_fromHistory = false;
    // The policy was asked already.
    m_stage = kStarted;
    m_progress = 0.1;
    // Sent here because the queued pass, which normally sends it, is skipped; two Pump passes
    // remain.
    m_client->OnLoadStarted(url);
}

WebPolicy FakeWebView::DropURL(const std::string& url)
{
    // Only asks for the policy; no load begins, whatever the answer.
    return m_client ? m_client->DecideNavigation({ url, false, true }) : WebPolicy::kIgnore;
}

void FakeWebView::ScriptAlert(const std::string& message)
{
    if (m_client)
        m_client->RunAlert(message);
}

bool FakeWebView::ScriptConfirm(const std::string& message)
{
    return m_client && m_client->RunConfirm(message);
}

std::optional<std::string> FakeWebView::ScriptPrompt(const std::string& prompt, const std::string& defaultText)
{
    return m_client ? m_client->RunPrompt(prompt, defaultText) : std::nullopt;
}

}
