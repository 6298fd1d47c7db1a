/*
 * Turns service names into Unix socket paths and opens, checks and drives the stream sockets at
 * those paths. SocketPathForName places a plain name in a folder private to the user; ListenSocket
 * binds the resulting path and ConnectSocket reaches it. ListenSocket also calls ConnectSocket to
 * learn whether an existing socket file still has a service behind it. The functions share no
 * state, and failures come back as -1, false or an empty path, with the reason in errno or in an
 * optional string.
 */
#include "XPCSocket.h"

#include "XPC/xpc.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace XPC {

bool IsPrivateFolder(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a link to a private folder fails S_ISDIR. The mask 077 picks
    // the group and other bits: mode 0700 leaves 0 and passes, 0750 leaves 050 and fails.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& folder, std::string* why)
{
    // EEXIST is no failure yet: the check below decides whether what already stands there is
    // acceptable.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (why)
            *why = folder + ": " + std::strerror(errno);
        return false;
    }
    if (!IsPrivateFolder(folder)) {
        if (why)
            *why = folder + " is not a private folder of this user";
        return false;
    }
    return true;
}

namespace {

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // One byte must stay for the terminating zero that memset supplied: with Linux's 108-byte
    // sun_path, 107 bytes fit and 108 do not.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// A service name becomes one file name: no separators, no dot files.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name[0] == '.')
        return false;
    // Read as unsigned, UTF-8 bytes from 0x80 up do not turn negative and so pass the control
    // character test.
    for (unsigned char c : name)
        if (c == '/' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

}

std::string SocketPathForName(const std::string& name, std::string* why)
{
    // An absolute path is returned as it is, without the name or folder checks.
    if (!name.empty() && name[0] == '/')
        return name;
    if (!IsPlainName(name)) {
        if (why)
            *why = "not a service name: " + name;
        return {};
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime))
        return std::string(runtime) + "/" + name;

    // Reached when the runtime folder is unset, relative or not private; user 1000 gets
    // /tmp/xpc-1000.
    const std::string folder = "/tmp/xpc-" + std::to_string(geteuid());
    if (!MakePrivateFolder(folder, why))
        return {};
    return folder + "/" + name;
}

int ConnectSocket(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(path, address)) {
        // FillAddress leaves errno alone, so it is set here, for an empty path as well.
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // close may overwrite errno, which the caller reads for connect's reason.
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

int ListenSocket(const std::string& path, std::string* why)
{
    auto fail = [&](const std::string& reason, int fd) {
        if (why)
            *why = path + ": " + reason;
        if (fd >= 0)
            close(fd);
        return -1;
    };
    sockaddr_un address;
    if (!FillAddress(path, address))
        return fail("path too long for a socket", -1);

    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            return fail("exists and is not a socket", -1);
        // A successful connection means a service is listening, so its file must stay.
        int probe = ConnectSocket(path);
        if (probe >= 0) {
            close(probe);
            return fail("a service is already listening there", -1);
        }
        unlink(path.c_str());
    }

    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(std::strerror(errno), -1);
    // The socket file takes its mode from the umask at bind time.
    mode_t old = umask(077);
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int saved = errno;
    umask(old);
    if (bound != 0)
        return fail(std::strerror(saved), fd);
    if (chmod(path.c_str(), 0600) != 0 || listen(fd, 64) != 0) {
        saved = errno;
        // After a successful bind the file is this call's own and is removed on failure; when bind
        // fails, nothing is unlinked.
        unlink(path.c_str());
        return fail(std::strerror(saved), fd);
    }
    return fd;
}

bool PeerIsSameUser(int fd, uid_t* peerUID)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return false;
    // Filled in before the comparison, so the caller learns the peer's user even when the answer
    // is false.
    if (peerUID)
        *peerUID = credentials.uid;
    return credentials.uid == geteuid();
}

bool WriteAll(int fd, const uint8_t* bytes, size_t length)
{
    while (length > 0) {
        // MSG_NOSIGNAL makes a closed peer show up as an error here instead of a SIGPIPE that
        // would end the process.
        ssize_t n = send(fd, bytes, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        length -= size_t(n);
    }
    return true;
}

bool ReadExactly(int fd, uint8_t* bytes, size_t length)
{
    while (length > 0) {
        ssize_t n = recv(fd, bytes, length, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed its end; bytes read before that stay in the buffer, but their
        // count is not reported.
        if (n <= 0)
            return false;
        bytes += n;
        length -= size_t(n);
    }
    return true;
}

}

std::string XPC_ServiceSocketPath(const std::string& name, std::string* why)
{
    return XPC::SocketPathForName(name, why);
}
