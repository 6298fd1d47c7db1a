#pragma once

#include "Carbon/AppleEvents.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Events from other programs of the same user, over a Unix-domain socket
// of mode 0600 in a private folder. A frame is "AEV1", a big-endian 32-bit
// length and the flattened event (or reply); one that is malformed or
// larger than kAEMaxFlattenedSize closes only its own connection. Each
// connection carries one event at a time: it is delivered on the main
// thread, and its reply (or errAETimeout after the time-out) written back.
// The listener puts the sender's process id ("spid") and executable
// ("sexe") into the event's attributes, over any the sender gave.
class AERemoteListener {
public:
    static constexpr AEKeyword keySenderPIDAttr = FourCharCode("spid");
    static constexpr AEKeyword keySenderPathAttr = FourCharCode("sexe");
    static constexpr size_t kMaxConnections = 16;

    // Runs the work on the main thread, later.
    using MainThreadRunner = std::function<void(std::function<void()>)>;
    using Dispatcher = std::function<OSErr(const AppleEvent& event, AppleEvent& reply)>;

    AERemoteListener() = default;
    ~AERemoteListener();
    AERemoteListener(const AERemoteListener&) = delete;
    AERemoteListener& operator=(const AERemoteListener&) = delete;

    // The program's socket: "events" in the folder "tablinum-nova" of
    // $XDG_RUNTIME_DIR (made 0700); empty with a reason when that is not a
    // private folder of this user.
    static std::string DefaultSocketPath(std::string* why);
    // False with a reason when the socket cannot be made, or a running
    // program listens there already.
    bool Start(const std::string& path, MainThreadRunner runner, Dispatcher dispatcher, long timeoutSeconds,
        std::string* why);
    void Stop();
    bool IsListening() const { return m_fd >= 0; }

private:
    struct Shared;
    void Accept();
    static void Serve(const std::shared_ptr<Shared>& shared, int fd);

    int m_fd = -1;
    std::string m_path;
    std::shared_ptr<Shared> m_shared;
    std::thread m_acceptor;
};

// Sends the event to the program listening at the socket and waits for
// its reply: procNotFound when nothing listens there, errAETimeout when no
// reply came within the time-out.
OSErr AESendToSocket(const std::string& path, const AppleEvent& event, AppleEvent& reply, long timeoutSeconds);
