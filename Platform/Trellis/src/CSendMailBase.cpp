/*
 * Sends mail over SMTP with libcurl, or hands it to an email client function that the base class
 * answers with kUnsupported. SendMailViaSMTP checks the options, has ComposeMessage build the
 * whole message in memory, collects the recipients and runs Transfer. When the server's
 * certificate fails verification, it fetches that certificate over a separate connection, asks
 * AcceptCertificate, and on a yes runs Transfer again, tied to the certificate's public key. The
 * file name of the trusted certificates is shared by all senders in the process.
 */
#include "Trellis/CSendMailBase.h"

#include "Plinth/Task.h"

#include "Stratum/DBError.h"
#include "Trellis/TNMailOptions.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string_view>

namespace Vireo {

namespace {

// One string for the whole process, created at first use. SetTrustedCertificates writes it and
// Transfer reads it; while it is empty, libcurl's own default certificates apply.
std::string& TrustedCertificates()
{
    static std::string file;
    return file;
}

std::string Base64(std::string_view in)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    for (size_t i = 0; i < in.size(); i += 3) {
        // Three bytes form a 24-bit number that is cut into four 6-bit digits; missing bytes count
        // as zero and their digits become '='. The single byte "M" (0x4D) gives n = 0x4D0000,
        // digits 19 and 16, so "TQ==". The casts through uint8_t keep bytes above 0x7F from being
        // sign-extended.
        const uint32_t n = uint32_t(uint8_t(in[i])) << 16 | (i + 1 < in.size() ? uint32_t(uint8_t(in[i + 1])) << 8 : 0)
            | (i + 2 < in.size() ? uint32_t(uint8_t(in[i + 2])) : 0);
        out += kDigits[n >> 18 & 63];
        out += kDigits[n >> 12 & 63];
        out += i + 1 < in.size() ? kDigits[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// Base64 in lines of 76 characters.
std::string Base64Lines(std::string_view in)
{
    const std::string all = Base64(in);
    std::string out;
    // 76 is a multiple of four, so each full line holds whole groups (57 input bytes). Every line,
    // the last one too, ends with a line break; empty input gives no lines.
    for (size_t i = 0; i < all.size(); i += 76)
        out += all.substr(i, 76) + "\r\n";
    return out;
}

// A header text on one line: line breaks and other controls become spaces,
// so that data cannot add header lines; encoded when it is not ASCII.
std::string HeaderText(const unistring& text)
{
    std::string s = text.ToUTF8();
    bool ascii = true;
    for (char& c : s) {
        // The cast matters: where char is signed, UTF-8 bytes above 0x7F would be negative and be
        // replaced as controls.
        if (uint8_t(c) < 0x20 || c == 0x7F)
            c = ' ';
        ascii = ascii && uint8_t(c) < 0x80;
    }
    return ascii ? s : "=?UTF-8?B?" + Base64(s) + "?=";
}

// Line ends as the wire wants them, and a leading dot doubled is left to
// the transfer (libcurl does it).
std::string CRLF(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR takes a following LF with it, so an existing pair is not doubled: "a\r\nb", "a\rb"
        // and "a\nb" all become "a\r\nb".
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string DateHeader()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    // UTC, which is what the fixed +0000 in the format states.
    gmtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buf;
}

// The parts it separates are Base64 text, which has neither '-' nor '_', so no content can look
// like a boundary line.
std::string Boundary()
{
    std::random_device rd;
    std::ostringstream s;
    s << "=_tn_" << std::hex << rd() << rd();
    return s.str();
}

// An abort by the progress callback is not told apart here and would come out as kErrNotSent;
// callers test for CURLE_ABORTED_BY_CALLBACK first.
int16_t MapCurlError(CURLcode rc)
{
    switch (rc) {
    case CURLE_OK:
        return 0;
    case CURLE_LOGIN_DENIED:
        return CSendMailBase::kErrLoginRefused;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
        return CSendMailBase::kErrConnectionRefused;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return CSendMailBase::kErrNoSecureConnection;
    default:
        return CSendMailBase::kErrNotSent;
    }
}

// Non-zero stops the transfer.
int StepTask(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    // Step gets the bytes uploaded so far. When it returns false, libcurl ends the transfer with
    // CURLE_ABORTED_BY_CALLBACK, which SendMailViaSMTP reports as kErrCancelled.
    return static_cast<Task*>(data)->Step(int64_t(sent)) ? 0 : 1;
}

// Reading position in the message while libcurl pulls it. The data is held by reference, so the
// string must outlive the transfer.
struct Upload {
    const std::string& data;
    size_t at = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto& up = *static_cast<Upload*>(user);
    // Never more than the buffer holds or the message has left. At the end this is 0, which tells
    // libcurl that the upload is complete.
    const size_t n = std::min(size * count, up.data.size() - up.at);
    std::memcpy(buffer, up.data.data() + up.at, n);
    up.at += n;
    return n;
}

// Overwrites a secret's bytes before it goes.
void Wipe(std::string& s)
{
    // Volatile, so that the compiler cannot drop writes to a string that is not read again. The
    // clear has to come after the loop, which needs the old size.
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

// Lets unique_ptr free the handle on every way out of a function.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The certificate the server shows (with its issuer when it sends one),
// read over a connection that checks nothing and sends no login; empty
// when none comes.
Certificate PeerCertificate(const std::string& url, bool ssl, bool startTLS)
{
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, ssl ? "smtps" : "smtp");
    // CURLUSESSL_ALL makes the upgrade to TLS a condition: a server that does not offer it ends
    // the connection attempt with an error.
    if (startTLS)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    // Without this option libcurl does not collect the certificate chain that is read below.
    curl_easy_setopt(c, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    curl_certinfo* chain = nullptr;
    // The chain belongs to the curl handle, so it must be read before the handle is cleaned up.
    if (curl_easy_perform(c) != CURLE_OK || curl_easy_getinfo(c, CURLINFO_CERTINFO, &chain) != CURLE_OK || !chain)
        return {};
    std::vector<Certificate> certificates;
    for (int i = 0; i < chain->num_of_certs; ++i) {
        for (curl_slist* field = chain->certinfo[i]; field; field = field->next) {
            // Each field is text of the form "name:value"; the one named Cert holds the
            // certificate as PEM, which starts after these five characters.
            if (std::strncmp(field->data, "Cert:", 5) != 0)
                continue;
            // The BIO reads libcurl's memory in place, and -1 means up to the terminating zero.
            std::unique_ptr<BIO, decltype(&BIO_free)> pem(BIO_new_mem_buf(field->data + 5, -1), BIO_free);
            std::unique_ptr<X509, decltype(&X509_free)> x509(
                pem ? PEM_read_bio_X509(pem.get(), nullptr, nullptr, nullptr) : nullptr, X509_free);
            // Starting from null makes i2d_X509 allocate the buffer, so it has to be released with
            // OPENSSL_free, which accepts null when nothing was converted.
            unsigned char* der = nullptr;
            const int size = x509 ? i2d_X509(x509.get(), &der) : -1;
            if (size > 0)
                certificates.push_back(Certificate::FromDER(std::vector<uint8_t>(der, der + size)));
            OPENSSL_free(der);
        }
    }
    if (certificates.empty())
        return {};
    // Runs from the far end of the chain, so that a certificate already has its own issuer when it
    // is set as the issuer of the one before. With three: [1] gets [2], then [0] gets [1]. The
    // front one is the server's own.
    for (size_t i = certificates.size() - 1; i > 0; --i)
        certificates[i - 1].SetIssuer(certificates[i]);
    return certificates.front();
}

// The library's pin of the certificate's public key ("sha256//" and the
// base64 of its key's digest); empty for no certificate.
std::string PublicKeyPin(const Certificate& certificate)
{
    const std::vector<uint8_t>& der = certificate.GetDER();
    // A separate pointer, because d2i_X509 moves it past the bytes it has read.
    const unsigned char* at = der.data();
    std::unique_ptr<X509, decltype(&X509_free)> x509(
        der.empty() ? nullptr : d2i_X509(nullptr, &at, long(der.size())), X509_free);
    unsigned char* key = nullptr;
    // The digest covers the encoded public key and not the whole certificate, as libcurl compares
    // it; a new certificate with the same key still matches.
    const int size = x509 ? i2d_X509_PUBKEY(X509_get_X509_PUBKEY(x509.get()), &key) : -1;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const bool hashed = size > 0 && EVP_Digest(key, size_t(size), digest, &length, EVP_sha256(), nullptr) == 1;
    OPENSSL_free(key);
    if (!hashed)
        return {};
    return "sha256//" + Base64(std::string_view(reinterpret_cast<const char*>(digest), length));
}

// One send of the message; with a pin, to a server showing that key
// instead of one whose certificate verifies.
CURLcode Transfer(const TNMailOptions& options, const std::string& url, bool ssl, bool startTLS,
    const std::vector<std::string>& recipients, const std::string& message, Task* task, const std::string* pin)
{
    using namespace Mail;
    const bool login = options.authentication > TNMailOptions::kNoAuthentication;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return CURLE_FAILED_INIT;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, ssl ? "smtps" : "smtp");
    if (startTLS)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (pin) {
        // The user accepted this key for the server: it stands in for
        // the verification.
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(c, CURLOPT_PINNEDPUBLICKEY, pin->c_str());
    } else {
        // Checks both the chain up to a trusted certificate and, with the value 2, that the
        // certificate names this host.
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!TrustedCertificates().empty())
            curl_easy_setopt(c, CURLOPT_CAINFO, TrustedCertificates().c_str());
    }
    std::string user, password;
    if (login) {
        user = options.GetText(kAccount).ToUTF8();
        password = options.GetText(kPassword).ToUTF8();
        curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }
    const std::string from = "<" + HeaderText(options.GetText(kSenderAddress)) + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    // libcurl does not copy this list, unlike the strings set above, so rcpt must keep it alive
    // until the transfer has ended.
    curl_slist* list = nullptr;
    for (const std::string& r : recipients)
        list = curl_slist_append(list, r.c_str());
    std::unique_ptr<curl_slist, ListDeleter> rcpt(list);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, list);
    Upload upload { message };
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // Keeps libcurl from using signals for its timeouts, which would disturb other threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // Limits the whole transfer to 300 seconds, large attachments included.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    if (task) {
        task->SetRange(0, int64_t(message.size()));
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, StepTask);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, task);
        // The progress callback is off by default; without this line StepTask would not run and
        // the task could not cancel the sending.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode rc = curl_easy_perform(c);
    // The library keeps its own copy of the password until cleanup.
    curl.reset();
    Wipe(password);
    return rc;
}

}

// The base class accepts no certificate, so a failed verification ends the sending with the
// refused error unless a derived answer says yes.
bool CSendMailBase::AcceptCertificate(const Error&, const unistring&)
{
    return false;
}

void CSendMailBase::SetTrustedCertificates(std::string pemFile)
{
    TrustedCertificates() = std::move(pemFile);
}

Error CSendMailBase::DoSendMail(TNMailOptions& options, TNWindowModel& window, bool withDialog, bool flag)
{
    return _DoSendMail(options, window, withDialog, flag);
}

Error CSendMailBase::_DoSendMail(Task* task, TNMailOptions& options, TNWindowModel&, bool, bool flag)
{
    if (options.sendViaSMTP)
        return SendMailViaSMTP(options, task);
    using namespace Mail;
    // The email client gets the first attachment only, or an empty path when there is none; SMTP
    // sends them all.
    const UniversalPath attachment = options.attachments.empty() ? UniversalPath() : options.attachments.front();
    return SendMailViaEmailClient(options.GetText(kTo), options.GetText(kCC), options.GetText(kBCC),
        options.GetText(kSubject), options.GetText(kMessage), attachment, flag);
}

Error CSendMailBase::SendMailViaEmailClient(const unistring&, const unistring&, const unistring&, const unistring&,
    const unistring&, const UniversalPath&, bool)
{
    return Error(DBErr::kUnsupported);
}

// Accepts exactly one '@' with text on both sides: "a@b" passes, "@b", "a@" and "a@b@c" do not.
// Spaces, controls, brackets, commas and quotes are refused because the address is later put
// between '<' and '>' and into comma-separated headers. A form with a display name is therefore
// refused too.
bool CSendMailBase::IsPlainAddress(const std::string& a)
{
    const size_t at = a.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == a.size() || a.find('@', at + 1) != std::string::npos)
        return false;
    return std::none_of(a.begin(), a.end(), [](char c) {
        return uint8_t(c) <= 0x20 || c == 0x7F || c == '<' || c == '>' || c == ',' || c == '"' || c == '(' || c == ')';
    });
}

// Splits at semicolons and line breaks, not at commas, and trims blanks. Empty pieces vanish: "
// a@x ;; b@y" gives "a@x" and "b@y". Nothing is checked here; that is left to IsPlainAddress.
std::vector<std::string> CSendMailBase::SplitAddresses(const unistring& list)
{
    std::vector<std::string> out;
    std::string piece;
    // The added semicolon makes the loop store the last piece as well.
    const std::string text = list.ToUTF8() + ";";
    for (char c : text) {
        if (c != ';' && c != '\n' && c != '\r') {
            piece += c;
            continue;
        }
        const size_t a = piece.find_first_not_of(" \t");
        if (a != std::string::npos)
            out.push_back(piece.substr(a, piece.find_last_not_of(" \t") - a + 1));
        piece.clear();
    }
    return out;
}

Error CSendMailBase::ComposeMessage(const TNMailOptions& options, std::string& out)
{
    using namespace Mail;
    out.clear();
    // A control character becomes a space, and a non-ASCII address becomes an encoded word without
    // '@'; IsPlainAddress refuses both.
    const std::string from = HeaderText(options.GetText(kSenderAddress));
    if (!IsPlainAddress(from))
        return Error(kErrNotSent);
    // Checks a list and joins it for its header, stopping at the first bad address. An empty list
    // passes and leaves the header empty.
    const auto addresses = [](const unistring& list, std::string& header) {
        for (const std::string& a : SplitAddresses(list)) {
            if (!IsPlainAddress(a))
                return false;
            header += (header.empty() ? "" : ", ") + a;
        }
        return true;
    };
    std::string to, cc, bcc, replyTo;
    // Bcc is checked like the rest but gets no header, so other recipients do not see it;
    // SendMailViaSMTP adds it to the recipients.
    if (!addresses(options.GetText(kTo), to) || !addresses(options.GetText(kCC), cc)
        || !addresses(options.GetText(kBCC), bcc) || !addresses(options.GetText(kReplyTo), replyTo))
        return Error(kErrNotSent);
    const std::string name = HeaderText(options.GetText(kSenderName));
    out += "Date: " + DateHeader() + "\r\n";
    out += "From: " + (name.empty() ? from : "\"" + name + "\" <" + from + ">") + "\r\n";
    if (!to.empty())
        out += "To: " + to + "\r\n";
    if (!cc.empty())
        out += "Cc: " + cc + "\r\n";
    if (!replyTo.empty())
        out += "Reply-To: " + replyTo + "\r\n";
    out += "Subject: " + HeaderText(options.GetText(kSubject)) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    const std::string body = Base64Lines(CRLF(options.GetText(kMessage).ToUTF8()));
    // Begins with its own headers, so it can either complete the message headers directly or serve
    // as the first part of a multipart message.
    const std::string textPart = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + body;
    if (options.attachments.empty()) {
        out += textPart;
        return {};
    }
    const std::string boundary = Boundary();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + textPart;
    for (const UniversalPath& path : options.attachments) {
        std::ifstream in(path.GetPath(), std::ios::binary);
        // One unreadable attachment fails the whole message. The text built so far stays in out,
        // so it must not be used after an error.
        if (!in)
            return Error(DBErr::kFileMissing);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string file = HeaderText(unistring::FromUTF8(path.GetFileName()));
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + file + "\"\r\n\r\n" + Base64Lines(data);
    }
    out += "--" + boundary + "--\r\n";
    return {};
}

Error CSendMailBase::SendMailViaSMTP(const TNMailOptions& options, Task* task)
{
    using namespace Mail;
    const bool login = options.authentication > TNMailOptions::kNoAuthentication;
    // Refused before the password is read or a connection is opened.
    if (login && options.encryption == TNMailOptions::kNoEncryption)
        return Error(kErrNeedsEncryption);
    std::string message;
    // Must come before the recipients are collected: it has checked the same lists, so the loop
    // below can put them in angle brackets unchecked.
    if (Error e = ComposeMessage(options, message))
        return e;
    std::vector<std::string> recipients;
    for (MailCalculations slot : { kTo, kCC, kBCC })
        for (std::string& a : SplitAddresses(options.GetText(slot)))
            recipients.push_back("<" + a + ">");
    if (recipients.empty())
        return Error(kErrNotSent);
    const std::string server = HeaderText(options.GetText(kServer));
    const std::string port = options.GetText(kPort).ToUTF8();
    // The server name becomes part of a URL, where these characters would start a path, a query or
    // a login part. The port may be empty, which leaves the choice to libcurl, or up to five
    // digits.
    if (server.empty() || server.find_first_of(" /?#@") != std::string::npos
        || port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5)
        return Error(kErrConnectionRefused);

    // A static local runs the global setup once per process, even with several threads; a failure
    // is remembered as well.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return Error(kErrNotSent);
    const bool ssl = options.encryption == TNMailOptions::kSSL;
    const bool startTLS = options.encryption == TNMailOptions::kStartTLS;
    const std::string url = std::string(ssl ? "smtps://" : "smtp://") + server + (port.empty() ? "" : ":" + port);
    CURLcode rc = Transfer(options, url, ssl, startTLS, recipients, message, task, nullptr);
    // Every result but a failed verification is final, success included.
    if (rc != CURLE_PEER_FAILED_VERIFICATION)
        return Error(rc == CURLE_ABORTED_BY_CALLBACK ? kErrCancelled : MapCurlError(rc));
    // A certificate nobody vouches for: the user may accept it, and the
    // mail then goes to a server showing that certificate's key only.
    DBCertificateError info;
    info.certificate = PeerCertificate(url, ssl, startTLS);
    const std::string pin = PublicKeyPin(info.certificate);
    // Without a key to hold the server to, the user is not asked at all.
    if (pin.empty())
        return Error(kErrNoSecureConnection);
    info.text = unistring::FromUTF8(curl_easy_strerror(rc));
    const DBError refused = DBCertificateError::Make(kErrNoSecureConnection, info);
    if (!AcceptCertificate(refused, unistring::FromUTF8(server)))
        return refused;
    // Sends the message from the start again. If the server now shows another key, libcurl refuses
    // the connection and the result is kErrNotSent.
    rc = Transfer(options, url, ssl, startTLS, recipients, message, task, &pin);
    return Error(rc == CURLE_ABORTED_BY_CALLBACK ? kErrCancelled : MapCurlError(rc));
}

}
