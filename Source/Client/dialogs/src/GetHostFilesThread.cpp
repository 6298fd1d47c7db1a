#include "dialogs/GetHostFilesThread.h"

#include "dialogs/CNetSelectDlog.h"
#include "files/ServerLoginDialogModel.h"

#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBSession.h"
#include "Stratum/RCNetworkStack.h"

#include <pthread.h>

#include <chrono>
#include <list>

namespace {

constexpr int kMaxLoginAttempts = 5;
constexpr int kConnectionInsecure = 1, kConnectionUnverified = 2, kConnectionVerified = 3;

// Workers released while still listing; never destroyed, so that one still
// running at exit is not joined by a destructor.
struct Released {
    Vireo::Mutex mutex;
    std::list<std::unique_ptr<GetHostFilesThread>> workers;
};

Released& ReleasedWorkers()
{
    static Released* released = new Released;
    return *released;
}

void WaitWhilePending(const std::atomic<bool>& pending)
{
    while (pending.load(std::memory_order_acquire) && CNetSelectDlog::IsUp())
        std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
}

int ConnectionType(const Vireo::DBHostAddress& address)
{
    const bool verifies = address.sslMode == "verify-full" || address.sslMode == "verify-ca";
    if (verifies && address.acceptedFingerprint.empty())
        return kConnectionVerified;
    if (verifies || address.sslMode == "require")
        return kConnectionUnverified;
    return kConnectionInsecure;
}

Vireo::DBError List(const Vireo::HostInfo& host, const Vireo::DBAuthenticationInfo& info,
    std::vector<Vireo::unistring>& files)
{
    Vireo::DBSession session;
    return session.GetRemoteFileList(Vireo::RCNetworkStack::Instance().ToHostAddress(host), info, files);
}

}

GetHostFilesThread::GetHostFilesThread(const Vireo::HostInfo& host, bool askLogin)
    : m_host(host)
    , m_askLogin(askLogin)
{
}

GetHostFilesThread::~GetHostFilesThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void GetHostFilesThread::Start()
{
    m_thread = std::thread([this] { Main(); });
    pthread_setname_np(m_thread.native_handle(), GetName());
}

void GetHostFilesThread::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool GetHostFilesThread::IsDone()
{
    Vireo::MutexLocker lock(m_mutex);
    return m_done;
}

void GetHostFilesThread::Main()
{
    m_paths.clear();
    const Vireo::DBError error = GetHostFiles(m_host, m_askLogin, m_certificate, m_login, m_paths, false);
    Vireo::unistring text;
    if (error.Code() == Vireo::DBErr::kNotEngineFile) {
        text = u"\r";
        text.append(CNetSelectDlog::ListFailedMessage().str());
    } else if (!error) {
        for (const Vireo::unistring& name : m_paths) {
            text.append(name.str());
            text.append(u"\r");
        }
    }
    m_host.fileNames = text;
    Vireo::MutexLocker lock(m_mutex);
    m_done = true;
}

void GetHostFilesThread::Release(std::unique_ptr<GetHostFilesThread> worker)
{
    if (!worker)
        return;
    Released& released = ReleasedWorkers();
    Vireo::MutexLocker lock(released.mutex);
    {
        Vireo::MutexLocker workerLock(worker->m_mutex);
        if (!worker->m_done) {
            released.workers.push_back(std::move(worker));
            return;
        }
    }
    worker->Wait();
}

void GetHostFilesThread::ReapReleased()
{
    Released& released = ReleasedWorkers();
    Vireo::MutexLocker lock(released.mutex);
    for (auto it = released.workers.begin(); it != released.workers.end();) {
        (*it)->DeclineRequests();
        if ((*it)->IsDone()) {
            (*it)->Wait();
            it = released.workers.erase(it);
        } else {
            ++it;
        }
    }
}

// A request is posted with its refusal already in place (answer 2, not
// accepted): clearing pending refuses it without touching a field the
// worker may be writing.
void GetHostFilesThread::DeclineRequests()
{
    m_certificate.pending.store(false, std::memory_order_release);
    m_login.pending.store(false, std::memory_order_release);
}

size_t GetHostFilesThread::ReleasedCount()
{
    Released& released = ReleasedWorkers();
    Vireo::MutexLocker lock(released.mutex);
    return released.workers.size();
}

Vireo::DBError GetHostFiles(Vireo::HostInfo& host, bool askLogin, GetHostFilesThread::SrvSSLVerifyRequest& certificate,
    GetHostFilesThread::SrvLogonDlgRequest& login, std::vector<Vireo::unistring>& paths, bool)
{
    paths.clear();
    std::vector<Vireo::unistring> files;
    Vireo::DBError error = List(host, Vireo::DBAuthenticationInfo::sEmptyInfo, files);
    bool accepted = false;
    if (error.Code() == Vireo::DBErr::kCertificate && CNetSelectDlog::IsUp()) {
        certificate.answer = 2;
        certificate.remember = false;
        certificate.error = error;
        certificate.pending.store(true, std::memory_order_release);
        WaitWhilePending(certificate.pending);
        Vireo::DBCertificateError info;
        if (certificate.pending.load(std::memory_order_acquire) || certificate.answer != 1
            || !Vireo::DBCertificateError::Retrieve(error, info)) {
            host.acceptCertificate = false;
            host.acceptedFingerprint.clear();
            return error;
        }
        host.acceptCertificate = true;
        host.acceptedFingerprint = info.certificate.GetFingerprint();
        accepted = true;
    } else if (error.Code() == Vireo::DBErr::kCertificate) {
        return error;
    }
    const int connectionType = ConnectionType(Vireo::RCNetworkStack::Instance().ToHostAddress(host));
    const Vireo::unistring hostText = host.address.GetAddressAndPortText();
    if (!askLogin) {
        if (accepted)
            error = List(host, Vireo::DBAuthenticationInfo::sEmptyInfo, files);
        // Kept logins go out unasked only to a host whose certificate verified.
        if (error.Code() == Vireo::DBErr::kLoginInvalid && connectionType == kConnectionVerified) {
            Vireo::unistring account;
            Vireo::unistringSecure password;
            if (ServerLoginDialogModel::CheckKeyChain(hostText, account, password)) {
                Vireo::unistring secret(password.str());
                Vireo::DBAuthenticationInfo info(account, secret);
                secret.SecureClear();
                error = List(host, info, files);
            }
        }
    }
    if (error.Code() == Vireo::DBErr::kLoginInvalid || askLogin) {
        for (login.attempt = 0; login.attempt < kMaxLoginAttempts;) {
            if (!CNetSelectDlog::IsUp()) {
                error = Vireo::DBError(Vireo::DBErr::kCancelled);
                break;
            }
            login.accepted = false;
            login.guest = true;
            login.connectionType = connectionType;
            login.pending.store(true, std::memory_order_release);
            WaitWhilePending(login.pending);
            if (login.pending.load(std::memory_order_acquire)) {
                ++login.attempt;
                continue;
            }
            if (!login.accepted)
                break;
            Vireo::DBAuthenticationInfo info;
            if (login.guest)
                info.SetToPredefined(Vireo::DBAuthenticationInfo::kGuest);
            else {
                Vireo::unistring secret(login.password.str());
                info.SetToUserNamePassword(login.accountName, secret);
                secret.SecureClear();
            }
            login.password.Wipe();
            error = List(host, info, files);
            if (error.Code() != Vireo::DBErr::kLoginInvalid)
                break;
            ++login.attempt;
        }
    }
    if (!error)
        paths = files;
    return error;
}
