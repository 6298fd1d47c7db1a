/*
 * Serves Apple events sent by other programs of the same user over a Unix socket, and sends events
 * the same way. One acceptor thread gives each accepted connection a detached thread of its own,
 * which reads an event, stamps it with the sender's identity, hands it to the runner and writes
 * the reply back before reading the next. The state those threads share lives behind a shared_ptr,
 * and its lock guards the list of open connections. Stop works only after a successful Start: it
 * ends the acceptor first, then the connections, and waits for the last one.
 */
#include "Carbon/AERemoteListener.h"

#include "XPCSocket.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint8_t kFrameMagic[4] = { 'A', 'E', 'V', '1' };
constexpr const char* kFolder = "tablinum-nova";
constexpr const char* kSocket = "events";

// A frame is the magic bytes, the payload size in four bytes with the highest first, then the
// flattened descriptor. A size of 300 goes out as 0, 0, 1, 44. ReadFrame undoes exactly this
// layout.
bool WriteFrame(int fd, const AEDesc& desc)
{
    const size_t size = AESizeOfFlattenedDesc(&desc);
    if (size == 0 || size > kAEMaxFlattenedSize)
        return false;
    std::vector<uint8_t> frame(8 + size);
    std::memcpy(frame.data(), kFrameMagic, 4);
    for (int i = 0; i < 4; ++i)
        frame[size_t(4 + i)] = uint8_t(size >> (24 - 8 * i));
    size_t written = 0;
    // Nothing is sent unless the flattening worked. The outcome is kept in a variable so that the
    // wipe runs on both paths.
    const bool sent = AEFlattenDesc(&desc, frame.data() + 8, size, &written) == noErr
        && XPC::WriteAll(fd, frame.data(), frame.size());
    // An event may carry a password: its bytes do not stay behind.
    explicit_bzero(frame.data(), frame.size());
    return sent;
}

// Waits up to the time-out for the socket to be readable.
bool Readable(int fd, long timeoutSeconds)
{
    pollfd p { fd, POLLIN, 0 };
    for (;;) {
        // poll counts in milliseconds and takes -1 as no limit, so 60 becomes 60000 and a negative
        // time-out waits until something happens on the socket.
        const int n = poll(&p, 1, timeoutSeconds < 0 ? -1 : int(timeoutSeconds * 1000));
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0;
    }
}

// A whole frame's descriptor; false for anything malformed or too large.
bool ReadFrame(int fd, AEDesc& desc, long timeoutSeconds)
{
    uint8_t head[8];
    if (!Readable(fd, timeoutSeconds) || !XPC::ReadExactly(fd, head, sizeof head)
        || std::memcmp(head, kFrameMagic, 4) != 0)
        return false;
    const uint32_t size = uint32_t(head[4]) << 24 | uint32_t(head[5]) << 16 | uint32_t(head[6]) << 8 | head[7];
    // The size comes from the peer, so it is bounded before the buffer is allocated.
    if (size == 0 || size > kAEMaxFlattenedSize)
        return false;
    std::vector<uint8_t> payload(size);
    const bool read = XPC::ReadExactly(fd, payload.data(), size) && AEUnflattenDesc(payload.data(), size, &desc) == noErr;
    explicit_bzero(payload.data(), payload.size());
    return read;
}

std::string ExecutableOf(pid_t pid)
{
    char buffer[4096];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    // readlink adds no terminator and cuts a long target without an error. A result that fills the
    // buffer may have been cut and is therefore dropped in favour of an empty string.
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
    return n > 0 && size_t(n) < sizeof buffer ? std::string(buffer, size_t(n)) : std::string();
}

}

// The runner, dispatcher and time-out are set before the acceptor starts and not changed later, so
// threads read them without the lock.
struct AERemoteListener::Shared {
    MainThreadRunner runner;
    Dispatcher dispatcher;
    long timeoutSeconds = 60;
    std::atomic<bool> stopping { false };
    std::mutex lock;
    std::condition_variable ended;
    // The connections served now, each by a thread of its own.
    std::vector<int> connections;
};

AERemoteListener::~AERemoteListener()
{
    Stop();
}

std::string AERemoteListener::DefaultSocketPath(std::string* why)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/' || !XPC::IsPrivateFolder(runtime)) {
        if (why)
            *why = "XDG_RUNTIME_DIR is not a private folder of this user";
        return {};
    }
    const std::string folder = std::string(runtime) + "/" + kFolder;
    if (!XPC::MakePrivateFolder(folder, why))
        return {};
    return folder + "/" + kSocket;
}

bool AERemoteListener::Start(const std::string& path, MainThreadRunner runner, Dispatcher dispatcher,
    long timeoutSeconds, std::string* why)
{
    if (m_fd >= 0 || !runner || !dispatcher)
        return false;
    // For "/events" the folder comes out empty and "/" is checked instead. Without a slash, substr
    // would return the whole path, hence the separate test for one.
    const std::string folder = path.substr(0, path.find_last_of('/'));
    if (path.find('/') == std::string::npos || !XPC::IsPrivateFolder(folder.empty() ? "/" : folder)) {
        if (why)
            *why = path + ": its folder is not private to this user";
        return false;
    }
    m_fd = XPC::ListenSocket(path, why);
    if (m_fd < 0)
        return false;
    m_path = path;
    m_shared = std::make_shared<Shared>();
    m_shared->runner = std::move(runner);
    m_shared->dispatcher = std::move(dispatcher);
    m_shared->timeoutSeconds = timeoutSeconds;
    m_acceptor = std::thread([this] { Accept(); });
    return true;
}

// The flag is set before the shutdown wakes accept4, so the acceptor sees it. Joining it before
// the list is walked means no connection can be added afterwards. A second call finds m_fd at -1
// and returns.
void AERemoteListener::Stop()
{
    if (m_fd < 0)
        return;
    m_shared->stopping = true;
    shutdown(m_fd, SHUT_RDWR);
    if (m_acceptor.joinable())
        m_acceptor.join();
    close(m_fd);
    m_fd = -1;
    std::unique_lock hold(m_shared->lock);
    // This only wakes threads blocked in a read. Each descriptor is closed by the Serve call that
    // owns it.
    for (int c : m_shared->connections)
        shutdown(c, SHUT_RDWR);
    m_shared->ended.wait(hold, [&] { return m_shared->connections.empty(); });
    hold.unlock();
    unlink(m_path.c_str());
}

void AERemoteListener::Accept()
{
    for (;;) {
        const int c = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
            // A signal or a caller that hung up early does not end the loop. Other errors do,
            // among them the one Stop causes.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        std::shared_ptr<Shared> shared = m_shared;
        if (shared->stopping) {
            close(c);
            return;
        }
        // Only this user's programs are served.
        if (!XPC::PeerIsSameUser(c, nullptr)) {
            close(c);
            continue;
        }
        // The lock is held from the count to the thread's start, so the limit holds and Stop finds
        // each served descriptor in the list.
        std::lock_guard hold(shared->lock);
        if (shared->connections.size() >= kMaxConnections) {
            close(c);
            continue;
        }
        shared->connections.push_back(c);
        std::thread([shared, c] { Serve(shared, c); }).detach();
    }
}

void AERemoteListener::Serve(const std::shared_ptr<Shared>& shared, int fd)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    // These are the credentials the system recorded for the peer, not something the peer wrote. If
    // they can't be had, the pid is 0 and the path empty.
    const bool known = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0;
    const int32_t pid = known ? credentials.pid : 0;
    const std::string executable = known ? ExecutableOf(credentials.pid) : std::string();
    for (;;) {
        AppleEvent event;
        // An idle connection waits as long as the sender keeps it.
        if (shared->stopping || !ReadFrame(fd, event, -1) || event.descriptorType != typeAppleEvent)
            break;
        AEDesc sender;
        AECreateDesc(typeSInt32, &pid, sizeof pid, &sender);
        // Put replaces an existing entry, so a sender pid that came inside the event gives way to
        // the one from the socket.
        AEPutAttributeDesc(&event, keySenderPIDAttr, &sender);
        AEDesc path;
        AECreateDesc(typeUTF8Text, executable.data(), executable.size(), &path);
        AEPutAttributeDesc(&event, keySenderPathAttr, &path);

        // The main thread takes the event; this thread waits for its reply.
        struct Pending {
            std::mutex lock;
            std::condition_variable done;
            bool finished = false;
            AppleEvent reply;
        };
        // Shared with the closure because the main thread may run it after this thread has stopped
        // waiting and gone.
        auto pending = std::make_shared<Pending>();
        AECreateAppleEvent(FourCharCode("aevt"), FourCharCode("ansr"), nullptr, 0, 0, &pending->reply);
        Dispatcher dispatcher = shared->dispatcher;
        shared->runner([pending, dispatcher, event] {
            AppleEvent reply = pending->reply;
            const OSErr e = dispatcher(event, reply);
            // A handler's error travels to the sender inside the reply; the connection stays open.
            if (e) {
                const int32_t number = e;
                AEPutParamPtr(&reply, keyErrorNumber, typeSInt32, &number, sizeof number);
            }
            std::lock_guard hold(pending->lock);
            pending->reply = reply;
            pending->finished = true;
            pending->done.notify_all();
        });
        AppleEvent reply;
        {
            std::unique_lock hold(pending->lock);
            // A stop is seen within a tenth of a second.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(shared->timeoutSeconds);
            // Stop does not signal this condition, so the wait wakes regularly to look at the
            // flag.
            while (!pending->finished && !shared->stopping && std::chrono::steady_clock::now() < until)
                pending->done.wait_for(hold, std::chrono::milliseconds(100));
            if (pending->finished) {
                reply = pending->reply;
            } else {
                // Expiry and stopping both answer with errAETimeout. The handler may still finish
                // later, but its reply is then not sent.
                AECreateAppleEvent(FourCharCode("aevt"), FourCharCode("ansr"), nullptr, 0, 0, &reply);
                const int32_t number = errAETimeout;
                AEPutParamPtr(&reply, keyErrorNumber, typeSInt32, &number, sizeof number);
            }
        }
        if (!WriteFrame(fd, reply))
            break;
    }
    std::lock_guard hold(shared->lock);
    // Taken off the list before it is closed, and under the lock, so that Stop can't shut down a
    // number the system has since given to something else.
    std::erase(shared->connections, fd);
    close(fd);
    shared->ended.notify_all();
}

// Opens one connection per event. The result describes only the transport: procNotFound for no
// connection, errAECoercionFail for an event that could not be written, errAETimeout for no
// readable reply. An error from the handler is found in the reply under keyErrorNumber.
OSErr AESendToSocket(const std::string& path, const AppleEvent& event, AppleEvent& reply, long timeoutSeconds)
{
    const int fd = XPC::ConnectSocket(path);
    if (fd < 0)
        return procNotFound;
    OSErr result = noErr;
    if (!WriteFrame(fd, event))
        result = errAECoercionFail;
    else if (!ReadFrame(fd, reply, timeoutSeconds))
        result = errAETimeout;
    close(fd);
    return result;
}
