/*
 * Replaces the session's dialogs in tests. A test fills the public members with answers
 * beforehand, the session calls the overrides, and the test then reads the counters and lists they
 * left. Both password questions take their answers from the front of one queue, and an empty queue
 * means cancel. A helper prepares a copied database file so that opening it leads to these
 * questions at all.
 */
#pragma once

#include "files/NetworkResilienceModel.h"

#include "Stratum/DBFile.h"
#include "app/TNAppSessionUI.h"

#include <filesystem>

#include <deque>
#include <functional>
#include <optional>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

namespace tn::test {

// Answers the session's questions from scripts and notes what was asked.
class ScriptedSessionUI : public TNAppSessionUI {
public:
    struct Asked {
        std::u16string name;
        std::u16string password;
    };
    void ShowError(const Vireo::DBError& e) override { errors.push_back(e.Code()); }
    bool CheckKeyChain(const std::filesystem::path&, Vireo::unistring& n, Vireo::unistring& p) override
    {
        // The entry is not used up: it answers each call until the test changes it.
        if (!keychain)
            return false;
        n = keychain->first;
        p = keychain->second;
        return true;
    }
    bool AskPassword(const std::filesystem::path&, Vireo::unistring& n, Vireo::unistring& p, bool, bool) override
    {
        // Noted before n and p are overwritten, so asked holds what the dialog was prefilled with.
        // A cancelled dialog is noted too.
        asked.push_back({ std::u16string(n.data(), n.size()), std::u16string(p.data(), p.size()) });
        if (logins.empty())
            return false;
        // A copy, because pop_front destroys the element before its values are handed out.
        auto [name, password] = logins.front();
        logins.pop_front();
        n = name;
        p = password;
        return true;
    }
    bool AskUserNamePassword(const Vireo::unistring&, const Vireo::unistring&, Vireo::unistring& n,
        Vireo::unistring& p) override
    {
        ++accountAsked;
        if (logins.empty())
            return false;
        std::tie(n, p) = logins.front();
        logins.pop_front();
        return true;
    }
    bool ChangePassword(const Vireo::unistring&, Vireo::unistring&, Vireo::unistring& fresh) override
    {
        ++changeAsked;
        // An empty newPassword means cancel, so fresh stays untouched.
        if (newPassword.empty())
            return false;
        fresh = newPassword;
        return true;
    }
    void AskReconnect(NetworkResilienceModel& model) override
    {
        // A scripted dialog wins over the plain answer and must set the result itself. With
        // neither function set the answer is no.
        if (onReconnectDialog)
            onReconnectDialog(model);
        else
            model.SetResult(onReconnect ? onReconnect() : false);
    }
    bool AskOpenFilePath(int, std::filesystem::path& out) override
    {
        ++panelsShown;
        if (panelAnswer.empty())
            return false;
        out = panelAnswer;
        return true;
    }

    bool AskBatchOpen(bool& sameFolder, std::filesystem::path& folder) override
    {
        ++batchAsked;
        batchDefaultFolder = folder;
        if (!batchAnswer)
            return false;
        // An empty path answers "same folder" and leaves the caller's folder as it was; another
        // path replaces it.
        sameFolder = batchAnswer->empty();
        if (!sameFolder)
            folder = *batchAnswer;
        return true;
    }
    int ConfirmAlert(const Vireo::DBError& e) override
    {
        confirms.push_back(e.Code());
        return confirmAnswer;
    }

    std::vector<int> errors;
    // No answer: cancelled; an empty path: the same folder.
    std::optional<std::filesystem::path> batchAnswer;
    int batchAsked = 0;
    std::filesystem::path batchDefaultFolder;
    std::vector<int> confirms;
    int confirmAnswer = 2;
    std::vector<Asked> asked;
    std::deque<std::pair<Vireo::unistring, Vireo::unistring>> logins;
    std::optional<std::pair<Vireo::unistring, Vireo::unistring>> keychain;
    Vireo::unistring newPassword;
    int changeAsked = 0;
    int accountAsked = 0;
    int panelsShown = 0;
    std::filesystem::path panelAnswer;
    std::function<bool()> onReconnect;
    // The dialog itself, trying through its model.
    std::function<void(NetworkResilienceModel&)> onReconnectDialog;
};

// The primary file opens by itself; a copy made by this asks for a login.
inline void RequireLogin(const std::filesystem::path& file)
{
    Vireo::RefCountedObjPtr<Vireo::DBFile> db;
    // The error converts to false on success, so db is used only once it holds an open file. The
    // local reference ends with this function, before a session opens the file.
    if (!Vireo::DBFile::Open(file, Vireo::HBFile::kReadWrite, db))
        db->SetAutoLoginAccount({});
}

}
