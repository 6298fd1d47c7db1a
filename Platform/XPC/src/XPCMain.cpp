/*
 * Runs a service: it listens on the socket derived from the service name, accepts peers of the
 * same user, and passes each to the handler as a connection. XPC_SetServiceName has to come before
 * xpc_main, which does not return. SIGTERM and SIGINT reach the accept loop as a byte in a pipe;
 * it then stops listening, shuts the remaining peers down and exits once they are gone.
 */
#include "XPCConnection.h"
#include "XPCSocket.h"

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string gServiceName;
int gStopPipe[2] = { -1, -1 };

// Does no more than write, which is async-signal-safe; the pipe is non-blocking, so a full one
// cannot hang the handler.
void OnStopSignal(int)
{
    char c = 1;
    [[maybe_unused]] ssize_t n = write(gStopPipe[1], &c, 1);
}

// The sockets of the connections still alive, so that a stop can close them.
class PeerSet {
public:
    void Add(int fd)
    {
        std::lock_guard guard(m_lock);
        m_fds.insert(fd);
    }
    void Remove(int fd)
    {
        std::lock_guard guard(m_lock);
        m_fds.erase(fd);
        m_changed.notify_all();
    }
    // The shutdown ends the reader threads, whose connections call Remove when destroyed. The wait
    // gives up the lock meanwhile, and lasts as long as anyone keeps a reference to a connection.
    void ShutDownAndWait()
    {
        std::unique_lock guard(m_lock);
        for (int fd : m_fds)
            shutdown(fd, SHUT_RDWR);
        m_changed.wait(guard, [this] { return m_fds.empty(); });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::set<int> m_fds;
};

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "XPC: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

// The pipe is made before the handlers that write to it. With SIGPIPE ignored, writing to a peer
// that has gone fails with EPIPE instead of ending the service.
void InstallSignals()
{
    if (pipe2(gStopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        Fail("cannot make the stop pipe");
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

}

void XPC_SetServiceName(const std::string& name)
{
    gServiceName = name;
}

void xpc_main(xpc_connection_handler_t handler)
{
    std::string why;
    std::string path = XPC::SocketPathForName(gServiceName, &why);
    if (path.empty())
        Fail(why);
    InstallSignals();
    int listener = XPC::ListenSocket(path, &why);
    if (listener < 0)
        Fail(why);
    struct stat bound;
    // Remembered so that the exit removes only this socket, not one that another process has since
    // bound at the same path.
    ino_t socketInode = lstat(path.c_str(), &bound) == 0 ? bound.st_ino : 0;

    PeerSet peers;
    for (;;) {
        pollfd waits[2] = { { listener, POLLIN, 0 }, { gStopPipe[0], POLLIN, 0 } };
        if (poll(waits, 2, -1) < 0)
            continue;
        if (waits[1].revents)
            break;
        if (!(waits[0].revents & POLLIN))
            continue;
        int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        uid_t peerUID = uid_t(-1);
        if (!XPC::PeerIsSameUser(fd, &peerUID)) {
            std::fprintf(stderr, "XPC: refused a connection from user %d\n", int(peerUID));
            close(fd);
            continue;
        }
        // Added before the connection exists: its destructor calls Remove, which must find the
        // number there.
        peers.Add(fd);
        auto connection = XPC::Connection::ForPeer(fd, [&peers, fd] { peers.Remove(fd); });
        // The local pointer goes after this call, so a connection the handler neither resumes nor
        // retains is closed at once.
        handler(connection.get());
    }

    close(listener);
    struct stat now;
    if (lstat(path.c_str(), &now) == 0 && now.st_ino == socketInode)
        unlink(path.c_str());
    peers.ShutDownAndWait();
    // Exits without unwinding, so peers outlives the callbacks that refer to it.
    std::exit(EXIT_SUCCESS);
}
