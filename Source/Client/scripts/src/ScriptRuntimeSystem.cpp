// The steps that reach beyond the program: speech, scripts of the system,
// events to other programs, folders and files.
#include "scripts/ScriptRuntime.h"

#include "app/AppCommand.h"
#include "app/CTNNovaApp.h"
#include "app/ClientUserDataDirector.h"
#include "app/TNFileConverter.h"
#include "dialogs/TNError.h"
#include "dialogs/UserCancel.h"
#include "docwindow/StepPathCheck.h"
#include "docwindow/TNDocWindow.h"
#include "files/OpenMgr.h"
#include "importexport/TNImportManagerUI.h"
#include "framework/CocoaAssists.h"
#include "framework/ShellGlobals.h"
#include "framework/XResString.h"
#include "AS.h"
#include "scripts/SendEvent.h"

#include "Carbon/SpeechSynthesis.h"
#include "Stratum/DBError.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNTranslationData.h"
#include "Trellis/TNImportManager.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>
#include <thread>

namespace {

constexpr int16_t kErrCancelled = 1;
constexpr int16_t kErrNoParameters = 5;
constexpr int16_t kErrFileMissing = 802;
constexpr int16_t kErrNestedMissing = 20405;
constexpr int16_t kErrNeedsConversion = 816;
// Longer texts are always waited for.
constexpr size_t kLongestUnwaitedText = 255;
constexpr auto kSpeechPoll = std::chrono::milliseconds(10);
constexpr int16_t kPromptList = 329;
constexpr int16_t kDirectoryPromptText = 3132;
constexpr uint16_t kPickForeign = OpenMgr::kShowForeign;

// A missing step reads as 0, so tests written as Number(...) != 0 come out false. Callers narrow
// the 64-bit result themselves, to OSType, uint32_t or int16_t.
int64_t Number(const Vireo::TNScriptStep* step, uint16_t setting)
{
    int64_t value = 0;
    if (step)
        step->GetNumericData(setting, value);
    return value;
}

bool HasSettings(const Vireo::TNScriptStep* step)
{
    return step && !step->settings.empty();
}

// The file user of the session that has the file open, if any.
Vireo::DBFileUserPtr OpenFileUserAt(Vireo::DBSession& session, const std::filesystem::path& path)
{
    std::vector<Vireo::DBFileUserPtr> users;
    session.GetFileUserListCopy(users);
    for (const Vireo::DBFileUserPtr& u : users) {
        std::error_code ec;
        // The error_code form makes a path that cannot be examined count as no match instead of
        // throwing. The files themselves are compared, so two spellings of a path, or a link and
        // its target, still match.
        if (std::filesystem::equivalent(u->GetFile().GetPath(), path, ec))
            return u;
    }
    return {};
}

void SpeechDoneCallback(SpeechChannelRecord* channel, void*)
{
    DisposeSpeechChannel(channel);
}

}

// Starts speaking the calculated text and, when asked to or when the text is long, holds the
// script until speech ends. Being unable to speak is not an error: with no channel, no text or a
// refused text the step simply succeeds.
Vireo::Error ScriptRuntime::DoSpeak()
{
    const Vireo::TNScriptStep* step = GetCurrentStep();
    const bool wait = Number(step, kSpeakWait) != 0;
    if (Vireo::Error e = SolveCalculation(Vireo::TNScriptStep::kValue))
        return e;
    const Vireo::unistring text = GetScratchData().GetAsText();
    VoiceSpec voice;
    MakeVoiceSpec(OSType(Number(step, kVoiceCreator)), OSType(Number(step, kVoiceID)), &voice);
    SpeechChannel channel = nullptr;
    // The voice named by the step is tried first; the null voice asks for the system default, so a
    // voice that is not installed does not silence the step.
    if (NewSpeechChannel(&voice, &channel) != noErr && NewSpeechChannel(nullptr, &channel) != noErr)
        return {};
    SetSpeechDoneCallBack(channel, SpeechDoneCallback, nullptr);
    // The done callback disposes a channel that spoke; one that did not
    // speak is disposed here.
    if (text.empty() || SpeakCFString(channel, text) != noErr) {
        DisposeSpeechChannel(channel);
        return {};
    }
    Vireo::Error result;
    // With waiting off, a text of size 255 returns at once and one of size 256 waits. SpeechBusy
    // covers the program's other channels too, so speech left running by an earlier step prolongs
    // the wait.
    if (text.size() > kLongestUnwaitedText || wait) {
        while (SpeechBusy()) {
            if (PollCmdPeriod()) {
                // Stopping lets the current word finish, so the loop goes on until speech is quiet
                // and then hands back the cancelled result.
                if (StopSpeechAt(channel, kEndOfWord) != noErr)
                    break;
                result = Vireo::Error(kErrCancelled);
            }
            std::this_thread::sleep_for(kSpeechPoll);
        }
    }
    return result;
}

Vireo::Error ScriptRuntime::DoRelogin()
{
    // A failed login returns before the pending needs, the window or the user data are touched.
    if (Vireo::Error e = DSScriptRuntimeBase::DoRelogin())
        return e;
    GlobalNeeds |= kNeedsKioskCheck;
    if (auto* window = dynamic_cast<TNDocWindow*>(GetWindow(true))) {
        window->InvalStatusArea();
        ClientUserDataDirector::Get().OnUserLogin(window);
    }
    UIUpdate(kUIRelogin);
    return {};
}

// A non-zero step option means the script text is stored in the step; zero means it is calculated
// first. Either way the result code is cut to 16 bits and becomes the step's error.
Vireo::Error ScriptRuntime::DoSendAppleScript()
{
    const Vireo::TNScriptStep* step = GetCurrentStep();
    if (!HasSettings(step))
        return Vireo::Error(kErrNoParameters);
    if (GetCurrentStepOption())
        return Vireo::Error(int16_t(AS_ExecuteAppleScript(step->GetTextData(kAppleScriptText))));
    if (Vireo::Error e = SolveCalculation(Vireo::TNScriptStep::kValue))
        return e;
    const Vireo::unistring text = GetScratchData().GetAsText();
    if (text.empty())
        return {};
    return Vireo::Error(int16_t(AS_ExecuteAppleScript(text)));
}

// Fills in the event from the step's settings, then resolves and checks the files it names before
// sending. A document window is required: its file's path goes to GetPathList, and the window
// itself to the check and the send.
Vireo::Error ScriptRuntime::DoSendAEvent()
{
    auto* window = dynamic_cast<TNDocWindow*>(GetWindow(true));
    const Vireo::TNScriptStep* step = GetCurrentStep();
    if (!window || !HasSettings(step))
        return Vireo::Error(kErrNoParameters);
    AEExecType exec;
    exec.eventClass = uint32_t(Number(step, kEventClass));
    exec.eventID = uint32_t(Number(step, kEventID));
    exec.waitForReply = Number(step, kEventWaitForReply) != 0;
    exec.kind = int16_t(Number(step, kEventKind));
    exec.copyResult = Number(step, kEventCopyResult) != 0;
    exec.bringToFront = Number(step, kEventBringToFront) != 0;
    exec.signature = uint32_t(Number(step, kEventTarget));
    // Kind 1 takes its text from the calculation. Other kinds use the text stored in the step, so
    // a calculation error can stop kind 1 alone.
    if (exec.kind == 1) {
        if (Vireo::Error e = SolveCalculation(Vireo::TNScriptStep::kValue))
            return e;
        exec.text = GetScratchData().GetAsText();
    } else {
        exec.text = step->GetTextData(kEventText);
    }
    const std::vector<std::filesystem::path> paths = GetPathList(*step, window->GetFileUser().GetFile().GetPath());
    if (Vireo::Error e = FLTR_CheckStepFile(*window, paths))
        return e;
    return AESendExternal(window, exec, paths);
}

// Stores the chosen folder in the variable the step names. The name is checked before anything is
// shown, and cancelling returns before the variable is set.
Vireo::Error ScriptRuntime::GetDirectory()
{
    const Vireo::TNScriptStep* step = GetCurrentStep();
    const Vireo::unistring name = step ? step->GetTextData(Vireo::TNScriptStep::kTarget) : Vireo::unistring();
    if (name.empty())
        return Vireo::Error(kErrNoParameters);
    Vireo::unistring prompt = XGetResString(kPromptList, kDirectoryPromptText);
    // SolveCalculation returns an error, so ! means success here. A failed or blank prompt
    // calculation keeps the resource text, and a failed location below leaves the start empty;
    // neither ends the step.
    if (!SolveCalculation(kDirectoryPrompt) && !GetScratchData().GetAsText().empty())
        prompt = GetScratchData().GetAsText();
    // The starting folder is a path as it stands.
    Vireo::unistring start;
    if (!SolveCalculation(kDirectoryLocation))
        start = GetScratchData().GetAsText();
    std::string chosen;
    if (!Platform_GetDirectory(GetCurrentStepFlags() & kCreateFoldersBit, prompt.ToUTF8(), start.ToUTF8(), chosen))
        return Vireo::Error(kErrCancelled);
    // The stored folder ends in a slash: /Data/Out becomes /Data/Out/, while / stays as it is. The
    // empty test comes first because back() needs at least one character.
    if (chosen.empty() || chosen.back() != '/')
        chosen += '/';
    return DoSetVariable(name, Vireo::DBData::Text(Vireo::unistring::FromUTF8(chosen)));
}

Vireo::Error ScriptRuntime::DoAppUndoRedo()
{
    const uint16_t option = GetCurrentStepOption();
    const unsigned command = option == 2 ? cmd::kRedo : option == 1 ? cmd::kUndo : cmd::kUndoOrRedo;
    const bool done = AppExecuteCommand(dynamic_cast<TNDocWindow*>(GetWindow(true)), command, Scripted::Yes, Confirm::Yes);
    return done ? Vireo::Error() : Vireo::Error(kErrStepUnavailable);
}

bool ScriptRuntime::DoNewFile()
{
    if (GetSession().GetLastModalDocWnd())
        return false;
    return AppExecuteCommand(dynamic_cast<TNDocWindow*>(GetWindow(true)), cmd::kNewDatabase, Scripted::Yes, Confirm::Yes);
}

// Finds a file, from the step's list or by asking, and brings it in by type: foreign files are
// imported, native ones opened, with a conversion when opening reports kErrNeedsConversion. For
// native files, kDoNotOpenBit means no window is opened here and a file user this step opened is
// closed again.
Vireo::Error ScriptRuntime::DoConvertFile()
{
    if (GetSession().GetLastModalDocWnd())
        return Vireo::Error(kErrStepUnavailable);
    const Vireo::TNScriptStep* step = GetCurrentStep();
    const uint32_t flags = GetCurrentStepFlags();
    Vireo::TNWindowModel* window = GetWindow(true);
    const std::filesystem::path base = window ? window->GetFileUser().GetFile().GetPath() : std::filesystem::path();
    Vireo::QuadChar type = Vireo::TNTranslationData::FTAllAvailable;
    std::filesystem::path path;
    bool found = false;
    if (step && (flags & kNamesFileBit)) {
        const std::vector<std::filesystem::path> candidates = GetPathList(*step, base);
        found = true;
        if (!candidates.empty()) {
            // The first regular file in list order wins; a path that cannot be examined is passed
            // over.
            auto usable = std::find_if(candidates.begin(), candidates.end(), [](const std::filesystem::path& p) {
                std::error_code ec;
                return std::filesystem::is_regular_file(p, ec);
            });
            found = usable != candidates.end();
            if (found) {
                path = *usable;
            } else {
                // The report names the first candidate, whose folder then seeds the path handed to
                // the file prompt below, along with the native type.
                TNError::HandleError(Vireo::DBFileError::Make(kErrFileMissing,
                    Vireo::DBFileError(kErrNestedMissing, Vireo::unistring::FromUTF8(candidates.front().string()))));
                path = candidates.front().parent_path();
                type = Vireo::TNTranslationData::FTTNNova;
            }
        }
    }
    if (!found) {
        bool created = false;
        if (!OpenMgr::AskOpenFilePath(path, type, created, kPickForeign, 0, {}))
            return Vireo::Error(kErrCancelled);
    }
    if (type == Vireo::TNTranslationData::FTAllAvailable || type == Vireo::TNTranslationData::FTNone)
        type = Vireo::TNImportManager::GuessFileType(path);
    // Any other kind of file becomes a new database file.
    if (type != Vireo::TNTranslationData::FTTNNova)
        return TNImportManagerUI::PerformOpenFileImport(path, type, nullptr, flags & kDoNotOpenBit);
    Vireo::DBFileUserPtr user = OpenFileUserAt(GetSession(), path);
    // Remembered so that the clean-up below closes just what this step opened; a file that was
    // already open keeps its user.
    const bool wasOpen = bool(user);
    Vireo::DBError error = wasOpen ? Vireo::DBError() : GetSession().OpenFileUser(user, { path });
    if (error.Code() == kErrNeedsConversion) {
        std::filesystem::path converted;
        // The guard lives to the end of this block, so it covers both the conversion and the
        // opening of the converted file.
        std::optional<TNFileConverter::WithoutDialog> quiet;
        if (IsStepWithoutDialog())
            quiet.emplace();
        error = CTNNovaApp::AttemptFileConversion(path, converted, flags & kConversionOptionBit);
        // When the file is not to be opened, error is empty here if the conversion worked, so one
        // return serves success and failure.
        if (error || (flags & kDoNotOpenBit))
            return error;
        error = GetSession().OpenFileUser(user, { converted });
        if (error)
            return error;
    } else if (error) {
        return error;
    } else if (flags & kDoNotOpenBit) {
        if (!wasOpen)
            GetSession().CloseFileUser(user);
        return {};
    }
    // A file that needs no conversion opens as it is.
    auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(user.get());
    if (fileUser && GetSession().OpenWindow(*fileUser, false, true))
        return {};
    if (!wasOpen)
        GetSession().CloseFileUser(user);
    return Vireo::Error(kErrCancelled);
}
