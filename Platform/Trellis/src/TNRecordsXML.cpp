#include "Trellis/TNRecordsXML.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace Vireo {

namespace {

// Style-sheet errors reach the user as the caller's error, not on stderr.
void Quiet(void*, const char*, ...) {}

struct DocFreer {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFreer>;

}

TNStyleSheetResult TNApplyStyleSheet(const std::filesystem::path& sheet, std::string& bytes)
{
    constexpr int kParse = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    Doc sheetDoc(xmlReadFile(sheet.c_str(), nullptr, kParse));
    if (!sheetDoc || sheetDoc->intSubset || sheetDoc->extSubset)
        return TNStyleSheetResult::kBadStyleSheet;
    for (const xmlNode* n = xmlDocGetRootElement(sheetDoc.get()); n; n = n ? n->next : nullptr) {
        for (const xmlNode* c = n->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE
                && (xmlStrEqual(c->name, BAD_CAST "import") || xmlStrEqual(c->name, BAD_CAST "include")))
                return TNStyleSheetResult::kBadStyleSheet;
    }
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    std::unique_ptr<xsltSecurityPrefs, void (*)(xsltSecurityPrefsPtr)> guard(prefs, xsltFreeSecurityPrefs);
    for (xsltSecurityOption o : { XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
             XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK })
        xsltSetSecurityPrefs(prefs, o, xsltSecurityForbid);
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
    if (!result || ctxt->state != XSLT_STATE_OK)
        return TNStyleSheetResult::kBadStyleSheet;
    xmlChar* out = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&out, &length, result.get(), style) < 0)
        return TNStyleSheetResult::kBadStyleSheet;
    bytes.assign(out ? reinterpret_cast<const char*>(out) : "", size_t(length));
    xmlFree(out);
    return TNStyleSheetResult::kDone;
}

}
