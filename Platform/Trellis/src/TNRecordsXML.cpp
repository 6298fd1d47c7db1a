/*
 * Transforms XML bytes with an XSLT style sheet that comes from a path, from text or, after a
 * download, from the web. Both public apply functions only parse the sheet and hand it to Apply,
 * which does the checks and the transformation. TNFetchStyleSheet just fills a string, which a
 * caller can then pass to TNApplyStyleSheetText. Each failure is reported as a result code.
 */
#include "Trellis/TNRecordsXML.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <string>

namespace Vireo {

namespace {

// Style-sheet errors reach the user as the caller's error, not on stderr.
void Quiet(void*, const char*, ...) {}

struct DocFreer {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFreer>;

// NONET stops the parser from fetching over the network; the other two flags keep its messages off
// stderr.
constexpr int kParse = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The bytes are both input and output: they are replaced only when the whole transformation has
// succeeded, so a failure leaves the records as they were.
TNStyleSheetResult Apply(Doc sheetDoc, std::string& bytes)
{
    // A sheet that failed to parse arrives here as null; one with a document type declaration is
    // turned down as well.
    if (!sheetDoc || sheetDoc->intSubset || sheetDoc->extSubset)
        return TNStyleSheetResult::kBadStyleSheet;
    // XSLT allows import and include only as direct children of the root element, so one level is
    // enough. Names are compared without their namespace, so any top-level element with such a
    // name is refused.
    for (const xmlNode* n = xmlDocGetRootElement(sheetDoc.get()); n; n = n ? n->next : nullptr) {
        for (const xmlNode* c = n->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE
                && (xmlStrEqual(c->name, BAD_CAST "import") || xmlStrEqual(c->name, BAD_CAST "include")))
                return TNStyleSheetResult::kBadStyleSheet;
    }
    // Declared ahead of the context, so the preferences are freed after the context that refers to
    // them.
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    std::unique_ptr<xsltSecurityPrefs, void (*)(xsltSecurityPrefsPtr)> guard(prefs, xsltFreeSecurityPrefs);
    for (xsltSecurityOption o : { XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
             XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK })
        xsltSetSecurityPrefs(prefs, o, xsltSecurityForbid);
    // On failure the document still belongs to sheetDoc, which frees it. After success it must be
    // released, or it would be freed twice.
    xsltStylesheetPtr style = xsltParseStylesheetDoc(sheetDoc.get());
    if (!style)
        return TNStyleSheetResult::kBadStyleSheet;
    sheetDoc.release(); // the style sheet owns it now
    std::unique_ptr<xsltStylesheet, void (*)(xsltStylesheetPtr)> styleGuard(style, xsltFreeStylesheet);
    Doc input(xmlReadMemory(bytes.data(), int(bytes.size()), "records.xml", nullptr, kParse));
    if (!input || input->intSubset || input->extSubset)
        return TNStyleSheetResult::kBadInput;
    xsltTransformContextPtr ctxt = xsltNewTransformContext(style, input.get());
    if (!ctxt)
        return TNStyleSheetResult::kBadStyleSheet;
    std::unique_ptr<xsltTransformContext, void (*)(xsltTransformContextPtr)> ctxtGuard(ctxt, xsltFreeTransformContext);
    xsltSetCtxtSecurityPrefs(prefs, ctxt);
    xsltSetGenericErrorFunc(nullptr, Quiet);
    Doc result(xsltApplyStylesheetUser(style, input.get(), nullptr, nullptr, nullptr, ctxt));
    // A stopped or failed run can still yield a document, so the state is checked too.
    if (!result || ctxt->state != XSLT_STATE_OK)
        return TNStyleSheetResult::kBadStyleSheet;
    xmlChar* out = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&out, &length, result.get(), style) < 0)
        return TNStyleSheetResult::kBadStyleSheet;
    // An empty result comes back as a null pointer with length 0 and leaves bytes empty.
    bytes.assign(out ? reinterpret_cast<const char*>(out) : "", size_t(length));
    xmlFree(out);
    return TNStyleSheetResult::kDone;
}

struct CurlFreer {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

struct Download {
    std::string* text;
    size_t limit;
    bool tooLarge = false;
};

// Returning less than was offered makes curl abort the transfer, and tooLarge records why. With a
// limit of 100 and 90 bytes held, a block of 10 is kept and one of 20 is refused whole.
size_t Receive(char* data, size_t size, size_t count, void* user)
{
    auto* d = static_cast<Download*>(user);
    const size_t n = size * count;
    if (d->text->size() + n > d->limit) {
        d->tooLarge = true;
        return 0;
    }
    d->text->append(data, n);
    return n;
}

}

TNStyleSheetResult TNApplyStyleSheet(const std::filesystem::path& sheet, std::string& bytes)
{
    return Apply(Doc(xmlReadFile(sheet.c_str(), nullptr, kParse)), bytes);
}

TNStyleSheetResult TNApplyStyleSheetText(const std::string& sheet, std::string& bytes)
{
    // The parser takes the length as an int, so a longer text is refused before the cast.
    if (sheet.empty() || sheet.size() > size_t(INT_MAX))
        return TNStyleSheetResult::kBadStyleSheet;
    return Apply(Doc(xmlReadMemory(sheet.data(), int(sheet.size()), nullptr, nullptr, kParse)), bytes);
}

bool TNIsWebAddress(const std::string& location)
{
    const auto starts = [&](const char* scheme) {
        const size_t n = std::char_traits<char>::length(scheme);
        return location.size() > n
            && std::equal(scheme, scheme + n, location.begin(),
                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return starts("http://") || starts("https://");
}

std::string TNTypedWebAddress(std::string text)
{
    // For text of blanks alone this erases everything, and the next line then wraps npos + 1 to 0
    // and erases nothing more.
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t") + 1);
    // A break or control character could smuggle a second line to the server.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return {};
    return TNIsWebAddress(text) ? text : std::string();
}

TNFetchResult TNFetchStyleSheet(const std::string& url, std::string& text, const TNFetchLimits& limits)
{
    text.clear();
    if (!TNIsWebAddress(url))
        return TNFetchResult::kRefused;
    std::unique_ptr<CURL, CurlFreer> curl(curl_easy_init());
    if (!curl)
        return TNFetchResult::kFailed;
    CURL* c = curl.get();
    Download download { &text, limits.maxBytes };
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Redirects too stay on the web; the server's certificate is checked.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without this, the error page of a 404 answer would be taken for the style sheet.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Curl applies this to a size known in advance; Receive counts the bytes that really arrive.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Connecting gets 10 seconds at most: a total of 30 gives 10, a total of 5 gives 5.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, std::min(limits.seconds, 10L));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.seconds);
    const CURLcode done = curl_easy_perform(c);
    if (done == CURLE_OK)
        return TNFetchResult::kDone;
    text.clear();
    // Tested first because a transfer stopped by Receive ends as a plain write error, which would
    // otherwise count as kFailed.
    if (download.tooLarge || done == CURLE_FILESIZE_EXCEEDED)
        return TNFetchResult::kTooLarge;
    if (done == CURLE_OPERATION_TIMEDOUT)
        return TNFetchResult::kTimedOut;
    if (done == CURLE_PEER_FAILED_VERIFICATION || done == CURLE_SSL_CACERT_BADFILE || done == CURLE_SSL_ISSUER_ERROR)
        return TNFetchResult::kUntrusted;
    return TNFetchResult::kFailed;
}

}
