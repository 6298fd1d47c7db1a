#include "WireFrame.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace psbridge::test {

namespace {

void Put32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(v >> shift));
}

}

std::string Frame(uint64_t messageID, uint32_t flags, const std::vector<WireEntry>& entries)
{
    std::string payload;
    Put32(payload, uint32_t(messageID >> 32));
    Put32(payload, uint32_t(messageID));
    Put32(payload, 0);
    Put32(payload, 0);
    Put32(payload, flags);
    Put32(payload, uint32_t(entries.size()));
    for (const auto& e : entries) {
        payload.push_back(char(e.kind));
        Put32(payload, uint32_t(e.key.size()));
        payload += e.key;
        Put32(payload, uint32_t(e.value.size()));
        payload += e.value;
    }
    std::string frame = "XPC1";
    Put32(frame, uint32_t(payload.size()));
    return frame + payload;
}

std::string WithLength(std::string frame, uint32_t length)
{
    std::string field;
    Put32(field, length);
    frame.replace(4, 4, field);
    return frame;
}

RawPeer::RawPeer(const std::string& path)
{
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(m_fd);
        m_fd = -1;
        return;
    }
    timeval timeout { 60, 0 };
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

RawPeer::~RawPeer()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool RawPeer::Write(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool RawPeer::ReadUntilClosed(std::string& bytes)
{
    char buffer[4096];
    for (;;) {
        ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
        if (n == 0)
            return true;
        if (n < 0)
            return errno == ECONNRESET;
        bytes.append(buffer, size_t(n));
    }
}

}
