/*
 * Carries messages over a local socket and exposes this through the C-style xpc_connection calls.
 * Send numbers a message, files its reply handler under that number and writes the frame on the
 * caller's thread; a detached reader thread takes in frames and hands each to the matching reply
 * handler or to the event handler. Both sides share the descriptor, the closed flag and the map of
 * pending replies under m_lock. Resume must come before Send, and Close, run by the reader at its
 * end, fails whatever is still waiting.
 */
#include "XPCConnection.h"

#include "XPCFrame.h"
#include "XPCObjectCast.h"
#include "XPCSocket.h"

#include <cstdio>
#include <future>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace XPC {

Vireo::RefCountedObjPtr<Connection> Connection::ForClient(std::string path)
{
    return Vireo::RefCountedObjPtr<Connection>(new Connection(-1, std::move(path), {}));
}

Vireo::RefCountedObjPtr<Connection> Connection::ForPeer(int fd, std::function<void()> onGone)
{
    return Vireo::RefCountedObjPtr<Connection>(new Connection(fd, {}, std::move(onGone)));
}

Connection::Connection(int fd, std::string path, std::function<void()> onGone)
    : m_fd(fd)
    , m_path(std::move(path))
    , m_onGone(std::move(onGone))
{
}

// Runs on the thread that drops the last reference, which can be the reader at the end of
// ReadLoop.
Connection::~Connection()
{
    if (m_finalizer)
        m_finalizer(m_context);
    // Before the close, so that the service never shuts down a reused number.
    if (m_onGone)
        m_onGone();
    if (m_fd >= 0)
        close(m_fd);
}

void Connection::SetEventHandler(xpc_handler_t handler)
{
    std::lock_guard guard(m_lock);
    m_eventHandler = std::move(handler);
}

// Only the first call has an effect. A failed connect still starts the reader: without a
// descriptor it skips its loop and goes to Close, so the event handler learns of the failure from
// the reader thread, as it would of a later loss.
void Connection::Resume()
{
    {
        std::lock_guard guard(m_lock);
        if (m_resumed)
            return;
        m_resumed = true;
        if (m_fd < 0) {
            m_fd = ConnectSocket(m_path);
            // A socket served by another user is no service of ours.
            if (m_fd >= 0 && !PeerIsSameUser(m_fd, nullptr)) {
                close(m_fd);
                m_fd = -1;
            }
            if (m_fd < 0)
                m_closed = true;
        }
    }
    // The reader's reference; ReadLoop gives it back when the socket closes.
    Retain();
    std::thread([this] { ReadLoop(); }).detach();
}

// shutdown wakes a reader blocked on the socket, which then ends through Close. The descriptor
// itself stays open until the destructor, so its number cannot be reused while the reader still
// uses it.
void Connection::Cancel()
{
    std::lock_guard guard(m_lock);
    if (m_fd >= 0 && !m_closed)
        shutdown(m_fd, SHUT_RDWR);
    m_closed = true;
}

// On an unusable connection, or when encoding or writing fails, the reply handler runs on the
// calling thread before Send returns, unless the reader has already taken it.
void Connection::Send(xpc_object_t message, xpc_handler_t replyHandler)
{
    auto* dictionary = As<Dictionary>(message, XPC_TYPE_DICTIONARY);
    if (!dictionary)
        return;

    FrameHeader header;
    header.replyTo = dictionary->replyTo();
    {
        std::unique_lock guard(m_lock);
        if (m_closed || !m_resumed || m_fd < 0) {
            // Handlers are called without m_lock: it is not recursive, and a handler may call
            // Send.
            guard.unlock();
            if (replyHandler)
                replyHandler(XPC_ERROR_CONNECTION_INVALID);
            return;
        }
        // Counts from 1, as 0 in replyTo means no reply. The handler is filed before the write
        // because the answer can reach the reader thread before WriteAll returns.
        header.messageID = ++m_nextMessageID;
        if (replyHandler) {
            header.flags |= kWantsReply;
            m_pendingReplies.emplace(header.messageID, replyHandler);
        }
    }

    auto frame = EncodeFrame(*dictionary, header);
    bool sent = false;
    if (!frame) {
        std::fprintf(stderr, "XPC: a message too large or holding other than strings and data was not sent\n");
    } else {
        // Keeps the frames of several senders from mixing. Being apart from m_lock, it lets the
        // reader look up handlers during a slow write.
        std::lock_guard guard(m_writeLock);
        sent = WriteAll(m_fd, frame->data(), frame->size());
    }
    if (sent || !replyHandler)
        return;

    xpc_handler_t handler;
    {
        // Whoever takes the entry out of the map under the lock calls the handler, so it runs
        // once.
        std::lock_guard guard(m_lock);
        auto it = m_pendingReplies.find(header.messageID);
        if (it == m_pendingReplies.end())
            return; // the reader thread already failed it
        handler = std::move(it->second);
        m_pendingReplies.erase(it);
    }
    handler(XPC_ERROR_CONNECTION_INVALID);
}

// Reads 8 header bytes, then the payload they announce. End of file, a bad header or a malformed
// payload ends the connection for good.
void Connection::ReadLoop()
{
    int fd;
    {
        std::lock_guard guard(m_lock);
        fd = m_closed && m_fd < 0 ? -1 : m_fd;
    }
    std::vector<uint8_t> payload;
    uint8_t head[kFrameHeaderBytes];
    while (fd >= 0 && ReadExactly(fd, head, sizeof head)) {
        auto length = FramePayloadLength(head);
        if (!length)
            break;
        payload.resize(*length);
        if (!ReadExactly(fd, payload.data(), payload.size()))
            break;
        FrameHeader header;
        auto message = DecodeFramePayload(payload.data(), payload.size(), header);
        if (!message)
            break;

        xpc_handler_t handler;
        {
            std::lock_guard guard(m_lock);
            // A reply goes to the handler filed under the number it answers, and is dropped if
            // none is waiting there. Other messages go to the event handler.
            if (header.replyTo) {
                auto it = m_pendingReplies.find(header.replyTo);
                if (it != m_pendingReplies.end()) {
                    handler = std::move(it->second);
                    m_pendingReplies.erase(it);
                }
            } else {
                handler = m_eventHandler;
            }
        }
        // The message is only lent: a handler that keeps it needs its own reference. The next
        // frame is not read until the handler returns.
        if (handler)
            handler(message.get());
    }
    Close();
    // May destroy the connection, so no member may be touched after it.
    Release();
}

// Handlers are moved out under the lock and called outside it. Waiting replies fail first, then
// the event handler gets its last event and is dropped with whatever it captured.
void Connection::Close()
{
    std::map<uint64_t, xpc_handler_t> pending;
    xpc_handler_t eventHandler;
    {
        std::lock_guard guard(m_lock);
        m_closed = true;
        if (m_fd >= 0)
            shutdown(m_fd, SHUT_RDWR);
        pending.swap(m_pendingReplies);
        eventHandler = std::move(m_eventHandler);
        m_eventHandler = nullptr;
    }
    for (auto& [id, handler] : pending)
        handler(XPC_ERROR_CONNECTION_INTERRUPTED);
    if (eventHandler)
        eventHandler(XPC_ERROR_CONNECTION_INVALID);
}

}

namespace {

XPC::Connection* AsConnection(xpc_object_t object)
{
    return XPC::As<XPC::Connection>(object, XPC_TYPE_CONNECTION);
}

}

// The queue and flags are ignored; events arrive on the reader thread. An unusable name is logged
// and still yields a connection. The Retain is the caller's reference, taken before the local
// pointer goes.
xpc_connection_t xpc_connection_create_mach_service(const char* name, dispatch_queue_t, uint64_t)
{
    std::string why;
    std::string path = XPC::SocketPathForName(name ? name : "", &why);
    if (path.empty())
        std::fprintf(stderr, "XPC: %s\n", why.c_str());
    auto connection = XPC::Connection::ForClient(path);
    connection->Retain();
    return connection.get();
}

void xpc_connection_set_event_handler(xpc_connection_t connection, xpc_handler_t handler)
{
    if (auto* c = AsConnection(connection))
        c->SetEventHandler(std::move(handler));
}

void xpc_connection_resume(xpc_connection_t connection)
{
    if (auto* c = AsConnection(connection))
        c->Resume();
}

void xpc_connection_cancel(xpc_connection_t connection)
{
    if (auto* c = AsConnection(connection))
        c->Cancel();
}

void xpc_connection_send_message(xpc_connection_t connection, xpc_object_t message)
{
    if (auto* c = AsConnection(connection))
        c->Send(message, nullptr);
}

void xpc_connection_send_message_with_reply(xpc_connection_t connection, xpc_object_t message, dispatch_queue_t,
    xpc_handler_t handler)
{
    // An empty handler becomes one that does nothing, as a null one would send the message without
    // kWantsReply.
    if (auto* c = AsConnection(connection))
        c->Send(message, handler ? std::move(handler) : xpc_handler_t([](xpc_object_t) {}));
}

// Must not be called from a handler of the same connection: the reader that would deliver the
// reply would be the thread waiting for it.
xpc_object_t xpc_connection_send_message_with_reply_sync(xpc_connection_t connection, xpc_object_t message)
{
    auto* c = AsConnection(connection);
    if (!c)
        return XPC_ERROR_CONNECTION_INVALID;
    auto answer = std::make_shared<std::promise<xpc_object_t>>();
    auto future = answer->get_future();
    // The reply is only lent to the handler, so a reference is taken here and passes to the
    // caller.
    c->Send(message, [answer](xpc_object_t reply) { answer->set_value(xpc_retain(reply)); });
    return future.get();
}

void xpc_connection_set_context(xpc_connection_t connection, void* context)
{
    if (auto* c = AsConnection(connection))
        c->SetContext(context);
}

void* xpc_connection_get_context(xpc_connection_t connection)
{
    auto* c = AsConnection(connection);
    return c ? c->Context() : nullptr;
}

void xpc_connection_set_finalizer_f(xpc_connection_t connection, xpc_finalizer_t finalizer)
{
    if (auto* c = AsConnection(connection))
        c->SetFinalizer(finalizer);
}
