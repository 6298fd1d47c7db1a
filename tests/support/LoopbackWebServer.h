/*
 * Runs a small web server as a child process for as long as the object lives, and learns about it
 * only through its log. The constructor starts the child and polls the log for the port line;
 * Requests() later reads the GET lines of the same log. Started() must be true before URL() is of
 * use, since the port stays 0 when the server did not come up.
 */
#pragma once

#include "CommandOutput.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/wait.h>

namespace tn::test {

// Python's http.server on loopback, serving a folder, over TLS when given a
// certificate and key. Two paths are its own: /to-a-file redirects to a
// file: address and /silent never answers.
class LoopbackWebServer {
public:
    // The log lies in the served folder, which must therefore exist and be writable. The object's
    // address in its name keeps two servers alive on one folder from sharing a log.
    explicit LoopbackWebServer(const std::filesystem::path& folder, const std::filesystem::path& certificate = {},
        const std::filesystem::path& key = {})
        : m_log(folder / ("web-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".log"))
    {
        // Port 0 lets the system pick a free port, so servers can run side by side. The port is
        // said only once the socket listens, and each line is flushed because output to a file
        // would otherwise sit in a buffer while the constructor waits.
        static const char* const kScript = R"(
import http.server, ssl, sys, threading, time
root = sys.argv[1]
# One write a line: print() writes the text and its end apart, so lines of
# requests served at once by two threads ran into each other.
said = threading.Lock()
def say(line):
    with said:
        sys.stdout.write(line + '\n')
        sys.stdout.flush()
class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *a, **k): super().__init__(*a, directory=root, **k)
    def log_message(self, *a): pass
    def do_GET(self):
        say('GET ' + self.path)
        if self.path.startswith('/to-a-file'):
            self.send_response(302)
            self.send_header('Location', 'file:///etc/passwd')
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if self.path.startswith('/silent'):
            time.sleep(3600)
            return
        super().do_GET()
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
if len(sys.argv) > 3:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
say('port %d' % server.server_address[1])
server.serve_forever()
)";
        // After -c the script sees the folder as sys.argv[1], the certificate as 2 and the key as
        // 3, so its test for more than three arguments is what turns TLS on.
        std::vector<std::string> args { "/usr/bin/python3", "-c", kScript, folder.string() };
        if (!certificate.empty())
            args.insert(args.end(), { certificate.string(), key.string() });
        m_pid = SpawnLogged(args, m_log);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_pid > 0 && m_port == 0 && std::chrono::steady_clock::now() < limit) {
            // Opened afresh on each try to read from the start. The port line is the first the
            // script writes; if other output comes first, such as a Python error, the port stays 0
            // until the time is up.
            std::ifstream in(m_log);
            std::string word;
            if (in >> word && word == "port")
                in >> m_port;
            if (m_port == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~LoopbackWebServer()
    {
        // The test matters: kill() with -1 would signal every process this one may signal. Waiting
        // afterwards reaps the child, so it has stopped using the folder when the destructor
        // returns.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    LoopbackWebServer(const LoopbackWebServer&) = delete;
    LoopbackWebServer& operator=(const LoopbackWebServer&) = delete;

    bool Started() const { return m_port != 0; }
    // The tls argument only picks the scheme; it has to match whether the constructor was given a
    // certificate.
    std::string URL(const std::string& path, bool tls = false) const
    {
        return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // A self-signed certificate for 127.0.0.1 and its key, which no
    // authority vouches for.
    static bool MakeSelfSigned(const std::filesystem::path& certificate, const std::filesystem::path& key)
    {
        // The address is also given as subjectAltName because clients match an IP address there,
        // and -nodes leaves the key without a passphrase that the server would have to ask for.
        CommandOutput("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                      "subjectAltName=IP:127.0.0.1 -keyout '"
            + key.string() + "' -out '" + certificate.string() + "' 2>/dev/null");
        // CommandOutput() hands back no exit status, so the two files are the sign of success.
        return std::filesystem::exists(certificate) && std::filesystem::exists(key);
    }

    // How many requests so far asked for a path that starts with the prefix.
    size_t Requests(const std::string& prefix) const
    {
        std::ifstream in(m_log);
        size_t count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.rfind("GET " + prefix, 0) == 0;
        return count;
    }

private:
    std::filesystem::path m_log;
    pid_t m_pid = -1;
    int m_port = 0;
};

}
