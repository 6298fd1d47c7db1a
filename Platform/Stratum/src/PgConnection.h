#pragma once

#include "Connection.h"

#include <libpq-fe.h>

#include <string>
#include <utility>
#include <vector>

namespace Vireo::sql {

// The back end of hosted files: one libpq connection to the database on the
// host that holds the file. Statements are written once for both back ends
// (SQLite's "?N" placeholders are numbered for the server); savepoints
// outside a transaction begin one, as SQLite's do.
class PgConnection : public Connection {
public:
    using Options = std::vector<std::pair<std::string, std::string>>;
    // The certificate a host showed: DER, subject and SHA-256 fingerprint,
    // and the issuers' DER that it sent along, the direct issuer first.
    struct PeerCertificate {
        std::vector<uint8_t> der;
        std::string subject;
        std::string fingerprint;
        std::vector<std::vector<uint8_t>> issuers;
    };
    // Connects with libpq's key/value options; on failure the message is
    // given back (it never holds the password). The host's certificate is
    // looked at as soon as TLS is up, before any credential goes: it is
    // given back in seen, and with a pinned fingerprint (lower-case hex) a
    // different one ends the attempt. With stopAtCertificate the attempt
    // ends there in any case.
    static std::unique_ptr<PgConnection> Connect(const Options& options, std::string& message,
        const std::string& pinned = {}, PeerCertificate* seen = nullptr, bool stopAtCertificate = false);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    Kind GetKind() const override { return Kind::kPostgres; }
    std::unique_ptr<Statement> Prepare(std::string_view text, bool persistent, int& rc) override;
    int Exec(std::string_view text) override;
    int64_t Changes() override { return m_changes; }
    int64_t LastInsertId() override;
    // Also moves once other clients' changes have come in.
    int64_t ChangeStamp() override;
    // When the file's catalogue tells of its changes (files hosted before
    // it did are read again each time).
    bool StampFollowsCatalogs() override;
    std::string TypeName(std::string_view sqliteType) const override;
    int TableCreated(std::string_view table) override;
    bool IsLost() const override { return PQstatus(m_conn) == CONNECTION_BAD; }
    std::string LostMessage() const override { return PQerrorMessage(m_conn); }
    bool TakeChanges(std::vector<std::pair<std::string, int64_t>>& out) override;
    // Connects again to the same database and host, with its certificate
    // checked as at first: with no login, as the same role with the
    // credential libpq kept; otherwise with the login's options (user and
    // password). What the old session held (transaction, savepoints,
    // advisory locks, LISTEN, temporary tables) is gone. False with the
    // message (no secret in it) when the host refuses or cannot be reached.
    bool Reopen(const Options& login, std::string& message);

    PGconn* Raw() const { return m_conn; }
    bool InTransaction() const override { return m_depth > 0 || m_explicit; }
    // Runs one statement; records its changes. The result is kept by the caller.
    PGresult* Run(const std::string& text, int n, const Oid* types, const char* const* values, const int* lengths,
        const int* formats);
    // The same for a read: inside a transaction it runs under a savepoint
    // of its own, sent with it in one round trip, so that a read the server
    // refuses fails alone and the transaction goes on.
    PGresult* RunRead(const std::string& text, int n, const Oid* types, const char* const* values, const int* lengths,
        const int* formats);
    // The result code of a finished statement.
    int Code(const PGresult* result);
    const std::string& LastError() const { return m_error; }

private:
    PgConnection(PGconn* conn, Options options, std::string pinned)
        : m_conn(conn), m_options(std::move(options)), m_pinned(std::move(pinned))
    {
    }
    int ExecOne(std::string_view text);
    PGconn* m_conn;
    // The options connected with, without the password.
    Options m_options;
    std::string m_pinned;
    int64_t m_changes = 0;
    int64_t m_stamp = 0;
    int m_depth = 0;
    bool m_explicit = false;
    std::string m_error;
    // Other clients' changes that came in before TakeChanges asked.
    std::vector<std::pair<std::string, int64_t>> m_arrived;
    // Whether the catalogue's trigger tells of its changes (-1: not asked yet).
    int m_catalogTold = -1;
    bool TakeArrived();
};

// "?N" and "?" placeholders numbered as "$N", outside quoted text.
std::string NumberPlaceholders(std::string_view text);

}
