#pragma once

#include "XPCDictionary.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace XPC {

// One end of a socket. A reader thread, started on resume, delivers the
// peer's messages to the event handler and replies to their reply handlers,
// one after the other; it holds a reference until the socket closes.
class Connection final : public xpc_object {
public:
    // A client's end: connects to the socket at path on resume.
    static Vireo::RefCountedObjPtr<Connection> ForClient(std::string path);
    // A service's end of an accepted socket; onGone runs when the
    // connection is destroyed, after its finalizer.
    static Vireo::RefCountedObjPtr<Connection> ForPeer(int fd, std::function<void()> onGone);

    ~Connection() override;
    xpc_type_t Type() const override { return XPC_TYPE_CONNECTION; }

    void SetEventHandler(xpc_handler_t handler);
    void Resume();
    void Cancel();
    void Send(xpc_object_t message, xpc_handler_t replyHandler);

    void SetContext(void* context) { m_context = context; }
    void* Context() const { return m_context; }
    void SetFinalizer(xpc_finalizer_t finalizer) { m_finalizer = finalizer; }

private:
    Connection(int fd, std::string path, std::function<void()> onGone);
    void ReadLoop();
    void Close();

    std::mutex m_lock; // guards the fields below up to m_writeLock
    int m_fd;
    bool m_resumed = false;
    bool m_closed = false;
    uint64_t m_nextMessageID = 0;
    std::map<uint64_t, xpc_handler_t> m_pendingReplies;
    xpc_handler_t m_eventHandler;

    std::mutex m_writeLock;
    std::string m_path;
    std::function<void()> m_onGone;
    void* m_context = nullptr;
    xpc_finalizer_t m_finalizer = nullptr;
};

}
