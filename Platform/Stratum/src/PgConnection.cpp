/*
 * Runs SQLite-style statements on a PostgreSQL server through libpq and answers with SQLite's
 * result codes and value types. Prepare renumbers the placeholders and makes a PgStatement, which
 * collects parameters and sends the query at its first Step; Exec splits a script and runs it
 * piece by piece, tracking savepoints in m_depth and m_explicit. Connect and Reopen both take a
 * connection through Drive, which compares the host's certificate with the pinned one. Writes,
 * rollbacks, reopening and notices from other sessions raise m_stamp, which tells callers that
 * earlier reads may be stale. A statement refers to its connection and must not outlive it.
 */
#include "PgConnection.h"
#include "Plinth/Certificate.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace Vireo::sql {

namespace {

// Ids of built-in types, which PostgreSQL keeps fixed, so no catalog lookup is needed.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

// The word must be given in upper case; the text may use either. What follows must not be a letter
// or digit: "select(1)" starts with SELECT, "SELECTED" does not.
bool StartsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    return text.size() == word.size() || !std::isalnum(static_cast<unsigned char>(text[word.size()]));
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The first Step fetches the whole result, and later ones only move m_row through it. Reset drops
// the result, so the next Step runs the query again with the parameters bound at that time.
class PgStatement : public Statement {
public:
    PgStatement(PgConnection& conn, std::string text) : m_conn(conn), m_text(std::move(text)) {}
    ~PgStatement() override { Clear(); }

    void BindInt(int i, int64_t v) override { Set(i, std::to_string(v), kInt8, 0); }
    void BindDouble(int i, double v) override
    {
        char buf[32];
        // Gives the shortest text that reads back as the same double, in any locale; that takes at
        // most 24 characters, so the buffer is large enough.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        Set(i, std::string(buf, r.ptr), kFloat8, 0);
    }
    // Text goes without a type, so the server reads it as the column it
    // meets wants it (as SQLite's type affinity does).
    void BindText(int i, std::string_view t) override { Set(i, std::string(t), 0, 0); }
    void BindBlob(int i, const void* p, size_t n) override
    {
        // Format 1 is binary: the bytes travel unescaped and by length, so zero bytes among them
        // survive.
        Set(i, std::string(static_cast<const char*>(p), n), kBytea, 1);
    }
    void BindNull(int i) override
    {
        Grow(i);
        m_params[size_t(i - 1)] = Param {};
    }
    int Step() override
    {
        if (!m_result) {
            std::vector<const char*> values(m_params.size());
            std::vector<int> lengths(m_params.size()), formats(m_params.size());
            std::vector<Oid> types(m_params.size());
            for (size_t i = 0; i < m_params.size(); ++i) {
                // A null pointer is libpq's SQL NULL. Text values are read up to their terminating
                // zero, which std::string::data() has; the lengths matter only for binary ones.
                values[i] = m_params[i].null ? nullptr : m_params[i].value.data();
                lengths[i] = int(m_params[i].value.size());
                formats[i] = m_params[i].format;
                types[i] = m_params[i].type;
            }
            // RunRead keeps a failing read from spoiling an open transaction. Only text that
            // begins with SELECT takes that path; a query opening with WITH goes through Run.
            m_result = StartsWithWord(m_text, "SELECT")
                ? m_conn.RunRead(m_text, int(m_params.size()), types.data(), values.data(), lengths.data(),
                      formats.data())
                : m_conn.Run(m_text, int(m_params.size()), types.data(), values.data(), lengths.data(),
                      formats.data());
            int rc = m_conn.Code(m_result);
            if (rc != SQLITE_OK)
                return rc;
            m_row = -1;
            m_rows = PQntuples(m_result);
        }
        // A result that carries an error is kept, so stepping again reports the same error without
        // another trip to the server until Reset.
        if (m_conn.Code(m_result) != SQLITE_OK)
            return m_conn.Code(m_result);
        m_blobs.clear();
        // m_row starts at -1, so the first Step lands on row 0. A command without rows has m_rows
        // 0 and is done at once.
        if (++m_row < m_rows)
            return SQLITE_ROW;
        return SQLITE_DONE;
    }
    void Reset(bool clearBindings) override
    {
        Clear();
        if (clearBindings)
            m_params.clear();
    }

    int64_t Int(int c) const override
    {
        if (Null(c))
            return 0;
        const char* v = PQgetvalue(m_result, m_row, c);
        if (PQftype(m_result, c) == kBool)
            return *v == 't';
        Oid t = PQftype(m_result, c);
        // Floating types can arrive with an exponent. "1e+15" is read in full by strtod, while
        // strtoll would stop at the e and give 1.
        if (t == kFloat8 || t == kFloat4 || t == kNumeric)
            return int64_t(std::strtod(v, nullptr));
        return std::strtoll(v, nullptr, 10);
    }
    double Double(int c) const override
    {
        if (Null(c))
            return 0;
        if (PQftype(m_result, c) == kBool)
            return *PQgetvalue(m_result, m_row, c) == 't';
        return std::strtod(PQgetvalue(m_result, m_row, c), nullptr);
    }
    std::string_view Text(int c) const override
    {
        if (Null(c))
            return {};
        if (PQftype(m_result, c) == kBytea)
            return Blob(c);
        return std::string_view(PQgetvalue(m_result, m_row, c), size_t(PQgetlength(m_result, m_row, c)));
    }
    std::string_view Blob(int c) const override
    {
        if (Null(c))
            return {};
        const char* v = PQgetvalue(m_result, m_row, c);
        if (PQftype(m_result, c) != kBytea)
            return std::string_view(v, size_t(PQgetlength(m_result, m_row, c)));
        // A column asked for again on the same row is not unescaped twice; Step empties this list
        // before it moves on.
        for (const auto& [col, bytes] : m_blobs)
            if (col == c)
                return bytes;
        size_t n = 0;
        // Results are requested as text, so bytea arrives escaped. The unescaped copy belongs to
        // libpq's allocator and goes back through PQfreemem.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
        std::string bytes = raw ? std::string(reinterpret_cast<const char*>(raw), n) : std::string();
        PQfreemem(raw);
        m_blobs.emplace_back(c, std::move(bytes));
        return m_blobs.back().second;
    }
    int Type(int c) const override
    {
        if (Null(c))
            return SQLITE_NULL;
        switch (PQftype(m_result, c)) {
        case kBool:
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid: return SQLITE_INTEGER;
        case kFloat4:
        case kFloat8:
        // Callers see numeric as a float, and Double may round it; Text still gives every digit
        // the server sent.
        case kNumeric: return SQLITE_FLOAT;
        case kBytea: return SQLITE_BLOB;
        default: return SQLITE_TEXT;
        }
    }

private:
    // A default Param is an untyped SQL NULL, so the gaps Grow leaves when parameters are bound
    // out of order are sent as NULL.
    struct Param {
        std::string value;
        Oid type = 0;
        int format = 0;
        bool null = true;
    };
    // Also true before the first row, after the last one and for a column the result lacks, so the
    // getters answer 0 or empty there instead of reading outside the result.
    bool Null(int c) const
    {
        return !m_result || m_row < 0 || m_row >= m_rows || c >= PQnfields(m_result)
            || PQgetisnull(m_result, m_row, c);
    }
    void Grow(int i)
    {
        if (i >= 1 && size_t(i) > m_params.size())
            m_params.resize(size_t(i));
    }
    void Set(int i, std::string value, Oid type, int format)
    {
        if (i < 1)
            return;
        Grow(i);
        m_params[size_t(i - 1)] = Param { std::move(value), type, format, false };
    }
    // Frees the memory that views from Text point into. The parameters stay, which lets Reset keep
    // the bindings.
    void Clear()
    {
        if (m_result)
            PQclear(m_result);
        m_result = nullptr;
        m_row = -1;
        m_rows = 0;
        m_blobs.clear();
    }

    PgConnection& m_conn;
    std::string m_text;
    std::vector<Param> m_params;
    PGresult* m_result = nullptr;
    int m_row = -1;
    int m_rows = 0;
    // Unescaped bytea values of the current row.
    mutable std::vector<std::pair<int, std::string>> m_blobs;
};

}

std::string NumberPlaceholders(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    // The number the next bare ? takes: one above the highest so far, as in SQLite. "a = ? AND b =
    // ?5 AND c = ?" becomes $1, $5 and $6.
    int next = 1;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            out.push_back(c);
            // A doubled quote, as in 'it''s', closes here and opens again at the next character,
            // so the text stays quoted throughout.
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out.push_back(c);
            continue;
        }
        if (c != '?') {
            out.push_back(c);
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        out.push_back('$');
        if (j == i + 1) {
            out += std::to_string(next++);
        } else {
            std::string_view digits = text.substr(i + 1, j - i - 1);
            out.append(digits);
            int n = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), n);
            next = std::max(next, n + 1);
        }
        // The loop's own increment then moves on to j, the first character after the digits.
        i = j - 1;
    }
    return out;
}

namespace {

std::vector<uint8_t> DER(X509* cert)
{
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, hence the OPENSSL_free below. On
    // failure n is negative and the result is empty.
    int n = i2d_X509(cert, &der);
    std::vector<uint8_t> out(der, der + std::max(n, 0));
    OPENSSL_free(der);
    return out;
}

// Longest issuer chain taken from a host.
constexpr int kMaxIssuers = 8;

// The issuers the host sent, each found by its name and key among what came
// with the leaf; the walk ends at a self-issued certificate.
std::vector<std::vector<uint8_t>> IssuerChain(SSL* ssl, X509* leaf)
{
    std::vector<std::vector<uint8_t>> out;
    // The stack stays owned by the SSL object, so it is not freed here.
    STACK_OF(X509)* sent = SSL_get_peer_cert_chain(ssl);
    X509* current = leaf;
    while (sent && int(out.size()) < kMaxIssuers && X509_check_issued(current, current) != X509_V_OK) {
        X509* issuer = nullptr;
        for (int i = 0; i < sk_X509_num(sent) && !issuer; ++i) {
            X509* c = sk_X509_value(sent, i);
            // Skipping the leaf and the current certificate keeps the walk from turning back to
            // them; kMaxIssuers ends a circle among the others.
            if (X509_cmp(c, current) != 0 && X509_cmp(c, leaf) != 0 && X509_check_issued(c, current) == X509_V_OK)
                issuer = c;
        }
        if (!issuer)
            break;
        out.push_back(DER(issuer));
        current = issuer;
    }
    return out;
}

bool ReadCertificate(PGconn* conn, PgConnection::PeerCertificate& out)
{
    // Null when the connection has no TLS or libpq was built with another TLS library; both count
    // as no certificate.
    auto* ssl = static_cast<SSL*>(PQsslStruct(conn, "OpenSSL"));
    // The get1 call hands over a reference of our own, released by X509_free once the issuers have
    // been read.
    X509* cert = ssl ? SSL_get1_peer_certificate(ssl) : nullptr;
    if (!cert)
        return false;
    Vireo::Certificate read = Vireo::Certificate::FromDER(DER(cert));
    out.der = read.GetDER();
    out.subject = read.GetSubject().ToUTF8();
    out.fingerprint = read.GetFingerprint();
    out.issuers = IssuerChain(ssl, cert);
    X509_free(cert);
    return !out.fingerprint.empty();
}

// Waits for the connection's socket as libpq asks; false on a timeout.
bool Wait(PGconn* conn, PostgresPollingStatusType status)
{
    pollfd p {};
    p.fd = PQsocket(conn);
    p.events = status == PGRES_POLLING_READING ? POLLIN : POLLOUT;
    // The ten seconds apply to each wait, not to the whole connection attempt. A missing socket or
    // an error from poll is reported like a timeout.
    return p.fd >= 0 && ::poll(&p, 1, 10000) > 0;
}

}

namespace {

// Takes a started connection through libpq's polling (a reset's when reset),
// looking at the host's certificate as soon as TLS is up; false with the
// message when the attempt failed or was ended at the certificate.
bool Drive(PGconn* conn, bool reset, const std::string& pinned, PgConnection::PeerCertificate* seen,
    bool stopAtCertificate, std::string& message)
{
    // libpq asks that the first wait be for writing, as if a poll had already returned this
    // status.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    bool looked = false;
    while (PQstatus(conn) != CONNECTION_BAD && status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
        if (!Wait(conn, status)) {
            message = "timeout expired";
            return false;
        }
        status = reset ? PQresetPoll(conn) : PQconnectPoll(conn);
        // The certificate is there once the handshake is done.
        if (looked || !PQsslInUse(conn) || PQstatus(conn) == CONNECTION_SSL_STARTUP)
            continue;
        looked = true;
        PgConnection::PeerCertificate cert;
        bool read = ReadCertificate(conn, cert);
        // Filled before the verdict, so the caller also gets the certificate of a host that is
        // then refused.
        if (seen && read)
            *seen = cert;
        // With a pin set, a certificate that cannot be read counts as a mismatch. Returning here
        // means no further poll carries the login on with that host.
        if (stopAtCertificate || (!pinned.empty() && (!read || cert.fingerprint != pinned))) {
            message = stopAtCertificate ? "stopped at the certificate" : "the host's certificate is not the one accepted";
            return false;
        }
    }
    // A connection that came up without TLS never reached the check above; with a pin set it is
    // refused too.
    if (PQstatus(conn) != CONNECTION_OK || (!pinned.empty() && !looked)) {
        message = PQstatus(conn) == CONNECTION_OK ? "the host did not show a certificate" : PQerrorMessage(conn);
        return false;
    }
    // Notices (such as "table does not exist, skipping") stay off stderr.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    return true;
}

// The result is null only when memory runs out; other early failures show as CONNECTION_BAD, which
// Drive reports. The final 0 makes libpq take a dbname value as a plain name, not as a connection
// string.
PGconn* Start(const PgConnection::Options& options)
{
    std::vector<const char*> keys, values;
    for (const auto& [k, v] : options) {
        keys.push_back(k.c_str());
        values.push_back(v.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectStartParams(keys.data(), values.data(), 0);
}

}

std::unique_ptr<PgConnection> PgConnection::Connect(const Options& options, std::string& message,
    const std::string& pinned, PeerCertificate* seen, bool stopAtCertificate)
{
    PGconn* conn = Start(options);
    if (!conn) {
        message = "out of memory";
        return nullptr;
    }
    if (!Drive(conn, false, pinned, seen, stopAtCertificate, message)) {
        // libpq wants PQfinish even for a connection that failed, or its memory leaks.
        PQfinish(conn);
        return nullptr;
    }
    // The password is not kept in the options. Reopen gets it from the given login, or relies on
    // what libpq holds when it resets the same connection.
    Options kept;
    for (const auto& option : options)
        if (option.first != "password")
            kept.push_back(option);
    return std::unique_ptr<PgConnection>(new PgConnection(conn, std::move(kept), pinned));
}

bool PgConnection::Reopen(const Options& login, std::string& message)
{
    // Without a login the same PGconn is reset. With one, a second connection is built from the
    // kept options, those in the login taking precedence.
    if (login.empty()) {
        if (!PQresetStart(m_conn)) {
            message = PQerrorMessage(m_conn);
            return false;
        }
        if (!Drive(m_conn, true, m_pinned, nullptr, false, message))
            return false;
    } else {
        Options options = m_options;
        for (const auto& given : login) {
            auto it = std::find_if(options.begin(), options.end(), [&](const auto& o) { return o.first == given.first; });
            if (it != options.end())
                it->second = given.second;
            else
                options.emplace_back(given.first, given.second);
        }
        PGconn* conn = Start(options);
        for (auto& [k, v] : options)
            if (k == "password")
                std::fill(v.begin(), v.end(), '\0');
        if (!conn) {
            message = "out of memory";
            return false;
        }
        if (!Drive(conn, false, m_pinned, nullptr, false, message)) {
            PQfinish(conn);
            return false;
        }
        // The old connection is closed only after the new one has passed Drive, so a failed login
        // leaves m_conn in place.
        PQfinish(m_conn);
        m_conn = conn;
        for (const auto& [key, value] : login)
            if (key != "password")
                for (auto& o : m_options)
                    if (o.first == key)
                        o.second = value;
    }
    // An open transaction ended with the old session, so the savepoint count starts over.
    m_depth = 0;
    m_explicit = false;
    m_error.clear();
    // Everything read before may have changed while the host was away.
    ++m_stamp;
    return true;
}

PgConnection::~PgConnection() { PQfinish(m_conn); }

PGresult* PgConnection::Run(const std::string& text, int n, const Oid* types, const char* const* values,
    const int* lengths, const int* formats)
{
    // The last 0 asks for results as text, the form PgStatement's getters parse. The caller owns
    // the result and must clear it.
    PGresult* r = PQexecParams(m_conn, text.c_str(), n, types, values, lengths, formats, 0);
    if (!r)
        return nullptr;
    if (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK) {
        const char* tuples = PQcmdTuples(r);
        // The count is empty for commands such as BEGIN, and for a SELECT it counts rows read, not
        // changed. "UPDATE 3" sets m_changes to 3 and moves the stamp.
        if (*tuples && !StartsWithWord(PQcmdStatus(r), "SELECT")) {
            m_changes = std::strtoll(tuples, nullptr, 10);
            ++m_stamp;
        }
    }
    return r;
}

PGresult* PgConnection::RunRead(const std::string& text, int n, const Oid* types, const char* const* values,
    const int* lengths, const int* formats)
{
    // In PostgreSQL an error inside a transaction blocks all later statements until a rollback.
    // The read is therefore wrapped in a savepoint, sent as one pipeline to avoid extra round
    // trips. Outside a transaction there is nothing to protect, so Run is enough.
    if (PQtransactionStatus(m_conn) != PQTRANS_INTRANS || PQenterPipelineMode(m_conn) != 1)
        return Run(text, n, types, values, lengths, formats);
    const bool sent = PQsendQueryParams(m_conn, "SAVEPOINT tn_read", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1
        && PQsendQueryParams(m_conn, text.c_str(), n, types, values, lengths, formats, 0) == 1
        && PQsendQueryParams(m_conn, "RELEASE SAVEPOINT tn_read", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1
        && PQpipelineSync(m_conn) == 1;
    // Each query's result is followed by a null; the sync ends the pipeline.
    PGresult* results[3] = {};
    for (int q = 0; sent && q < 3; ++q)
        while (PGresult* r = PQgetResult(m_conn)) {
            // Keeps the first result of each of the three queries, so results[1] is the read
            // itself.
            if (!results[q] && PQresultStatus(r) != PGRES_PIPELINE_SYNC)
                results[q] = r;
            else
                PQclear(r);
        }
    // Reads on up to the sync marker, because libpq refuses to leave pipeline mode while results
    // are still pending.
    if (sent)
        while (PGresult* r = PQgetResult(m_conn)) {
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync)
                break;
        }
    PQexitPipelineMode(m_conn);
    PQclear(results[0]);
    PQclear(results[2]);
    PGresult* read = results[1];
    const ExecStatusType status = read ? PQresultStatus(read) : PGRES_FATAL_ERROR;
    // After a failed read the server skips the rest of the pipeline, so the savepoint was not
    // released. Rolling back to it makes the transaction usable again; the failed result is still
    // returned for Code to report.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && PQstatus(m_conn) == CONNECTION_OK)
        PQclear(PQexec(m_conn, "ROLLBACK TO SAVEPOINT tn_read; RELEASE SAVEPOINT tn_read"));
    return read;
}

int PgConnection::Code(const PGresult* r)
{
    if (!r) {
        m_error = PQerrorMessage(m_conn);
        // No result at all means either a lost connection or no memory for one; the connection's
        // status tells them apart.
        return PQstatus(m_conn) == CONNECTION_OK ? SQLITE_NOMEM : SQLITE_IOERR;
    }
    ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return SQLITE_OK;
    m_error = PQresultErrorMessage(r);
    // Comes before the SQLSTATE, so a lost connection is reported as such whatever error came with
    // it.
    if (PQstatus(m_conn) != CONNECTION_OK)
        return SQLITE_IOERR;
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    std::string_view s = state ? state : "";
    // SQLSTATE class 23 is a broken constraint and 42501 a missing privilege. Class 40
    // (serialization failures, deadlocks) and 55P03 (lock not available) become SQLITE_BUSY, since
    // the same work may succeed when tried again.
    if (s.starts_with("23"))
        return SQLITE_CONSTRAINT;
    if (s == "42501")
        return SQLITE_PERM;
    if (s.starts_with("40") || s == "55P03")
        return SQLITE_BUSY;
    return SQLITE_ERROR;
}

std::unique_ptr<Statement> PgConnection::Prepare(std::string_view text, bool, int& rc)
{
    // Nothing is sent to the server yet, so a mistake in the SQL shows only at the first Step.
    rc = SQLITE_OK;
    if (Trim(text).empty()) {
        rc = SQLITE_MISUSE;
        return nullptr;
    }
    return std::make_unique<PgStatement>(*this, NumberPlaceholders(text));
}

int PgConnection::ExecOne(std::string_view text)
{
    text = Trim(text);
    if (text.empty())
        return SQLITE_OK;
    // SQLite's transaction forms: a savepoint outside a transaction begins
    // one, and releasing it commits.
    bool savepoint = StartsWithWord(text, "SAVEPOINT");
    bool release = StartsWithWord(text, "RELEASE");
    // This BEGIN leaves m_explicit false, which is how the last RELEASE knows to commit. SAVEPOINT
    // a, SAVEPOINT b, RELEASE b, RELEASE a take m_depth through 1, 2, 1, 0 and then COMMIT.
    if (savepoint && !InTransaction()) {
        PGresult* begin = Run("BEGIN", 0, nullptr, nullptr, nullptr, nullptr);
        int rc = Code(begin);
        PQclear(begin);
        if (rc != SQLITE_OK)
            return rc;
    }
    PGresult* r = Run(std::string(text), 0, nullptr, nullptr, nullptr, nullptr);
    int rc = Code(r);
    PQclear(r);
    if (rc != SQLITE_OK)
        return rc;
    // What was read before a rollback may be gone.
    if (StartsWithWord(text, "ROLLBACK"))
        ++m_stamp;
    // The bookkeeping below changes only after the server has accepted the statement.
    if (StartsWithWord(text, "BEGIN")) {
        m_explicit = true;
    } else if (StartsWithWord(text, "COMMIT") || StartsWithWord(text, "END")
        || (StartsWithWord(text, "ROLLBACK") && !StartsWithWord(Trim(text.substr(8)), "TO"))) {
        // ROLLBACK TO does not come here: it returns to a savepoint that stays open, so the
        // transaction and its depth go on.
        m_explicit = false;
        m_depth = 0;
    } else if (savepoint) {
        ++m_depth;
    } else if (release && m_depth > 0) {
        if (--m_depth == 0 && !m_explicit)
            return ExecOne("COMMIT");
    }
    return SQLITE_OK;
}

int PgConnection::Exec(std::string_view text)
{
    // One statement at a time, split at semicolons outside quotes and
    // dollar-quoted bodies.
    size_t start = 0;
    char quote = 0;
    bool dollar = false;
    // Runs one step past the end with a made-up semicolon, so the last statement needs none of its
    // own; ExecOne ignores empty pieces.
    for (size_t i = 0; i <= text.size(); ++i) {
        char c = i < text.size() ? text[i] : ';';
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '$') {
            // Between two $$ marks, quotes and semicolons are plain text, so a function body
            // reaches the server as part of one statement.
            dollar = !dollar;
            ++i;
        } else if (!dollar && (c == '\'' || c == '"')) {
            quote = c;
        } else if (!dollar && c == ';') {
            // Stops at the first error; the statements before it have already run.
            if (int rc = ExecOne(text.substr(start, i - start)); rc != SQLITE_OK)
                return rc;
            start = i + 1;
        }
    }
    return SQLITE_OK;
}

std::string PgConnection::TypeName(std::string_view t) const
{
    // ROWID stands for a whole column definition. BY DEFAULT lets an insert supply its own id,
    // where ALWAYS would refuse it.
    if (t == "ROWID")
        return "bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    // SQLite's INTEGER holds up to 64 bits, more than PostgreSQL's integer type can.
    if (t == "INTEGER")
        return "bigint";
    if (t == "REAL")
        return "double precision";
    if (t == "BLOB")
        return "bytea";
    return std::string(t);
}

int PgConnection::TableCreated(std::string_view table)
{
    std::string t(table);
    // The function tn_notify must already exist in the database. A second call for the same table
    // fails, as the trigger is then there.
    return ExecOne("CREATE TRIGGER tn_changed AFTER INSERT OR UPDATE OR DELETE ON " + t
        + " FOR EACH ROW EXECUTE FUNCTION tn_notify()");
}

bool PgConnection::TakeArrived()
{
    // Reads what the server has sent without waiting for more.
    PQconsumeInput(m_conn);
    bool any = false;
    const int self = PQbackendPID(m_conn);
    while (PGnotify* n = PQnotifies(m_conn)) {
        std::string_view payload = n->extra ? n->extra : "";
        size_t space = payload.find(' ');
        // Notices from this session are passed over, since Run has already counted its own writes.
        // A payload "notes 42" gives the pair ("notes", 42); one without a space is ignored.
        if (n->be_pid != self && space != std::string_view::npos) {
            int64_t rid = 0;
            std::from_chars(payload.data() + space + 1, payload.data() + payload.size(), rid);
            m_arrived.emplace_back(std::string(payload.substr(0, space)), rid);
            any = true;
        }
        // Each notice belongs to the caller once PQnotifies returns it, so skipped ones are freed
        // as well.
        PQfreemem(n);
    }
    if (any)
        ++m_stamp;
    return any;
}

int64_t PgConnection::ChangeStamp()
{
    // Picks up waiting notices first, so the stamp covers them; they stay in m_arrived for
    // TakeChanges.
    TakeArrived();
    return m_stamp;
}

bool PgConnection::TakeChanges(std::vector<std::pair<std::string, int64_t>>& out)
{
    TakeArrived();
    if (m_arrived.empty())
        return false;
    // Adds to what out already holds, and hands each change over once.
    out.insert(out.end(), m_arrived.begin(), m_arrived.end());
    m_arrived.clear();
    return true;
}

bool PgConnection::StampFollowsCatalogs()
{
    // Negative means not yet known. The answer is kept after one successful query; a failed one
    // leaves it unknown, so the next call asks again.
    if (m_catalogTold < 0) {
        PGresult* r = PQexec(m_conn, "SELECT 1 FROM pg_trigger WHERE tgname = 'tn_catalog_changed'");
        if (Code(r) == SQLITE_OK)
            m_catalogTold = PQntuples(r) > 0;
        PQclear(r);
    }
    return m_catalogTold > 0;
}

int64_t PgConnection::LastInsertId()
{
    // lastval() is the value this session last drew from any sequence, so ask before another
    // insert draws one. If none was drawn the server reports an error, and the result is 0.
    PGresult* r = PQexec(m_conn, "SELECT lastval()");
    int64_t id = Code(r) == SQLITE_OK && PQntuples(r) == 1 ? std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10) : 0;
    PQclear(r);
    return id;
}

}
