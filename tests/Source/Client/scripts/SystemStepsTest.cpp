/*
 * Runs single script steps that reach outside the database, such as speech, events to other
 * programs, panels and a new login, and checks their error codes and side effects. A test builds a
 * step, hands it to the base fixture's Run and reads the returned error, which tests false on
 * success. Dialogs are answered from a queue, so the answers are pushed before the step runs and
 * in the order the step will ask. Input events, modal answers, the speech sink and application
 * registrations outlive a single test, so the fixtures reset them around each one.
 */
#include "CommandOutput.h"
#include "HeadlessApp.h"
#include "ScriptRuntimeFixture.h"

#include "app/TNAppSession.h"
#include "docwindow/TNDocWindow.h"
#include "scripts/CTNSendMail.h"
#include "scripts/SCRIPTS.h"
#include "scripts/ScriptRuntime.h"
#include "scripts/SendEvent.h"
#include "text/XScrap.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSSavePanel.h"
#include "Carbon/AppleEvents.h"
#include "Carbon/LaunchServices.h"
#include "Carbon/SpeechSynthesis.h"
#include "Lattice/EventSystem.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBError.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/TNScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

using TS = Vireo::TNScriptStep;
using RT = ScriptRuntime;

// Waits for the condition on a clock, never as the test's assertion.
template <typename F> bool WaitFor(F done, std::chrono::seconds limit = std::chrono::seconds(60))
{
    // A steady clock keeps the limit right even if the system time is changed while waiting.
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tried before the deadline is looked at, so it is tested at least once even
    // with a limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Makes a formula that evaluates to the given text: hi becomes "hi" with its quotes. Quotes inside
// the text are not escaped, so callers pass text without them.
std::string Text(const char* s)
{
    return std::string("\"") + s + "\"";
}

// Common ground for the step tests: a headless application, clean event and answer queues, and
// helpers for programs that leave a trace when they run.
class SystemStepsTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        EventSystem::Get().Reset();
        ScriptRuntimeTest::SetUp();
        // Only names the file and creates nothing. The Convert File test copies from this path, so
        // the base SetUp has to have put the database there.
        m_path = m_dir / "Praxis.tnp12";
    }
    void TearDown() override
    {
        // An answer left over from a test that failed early would otherwise be taken by the first
        // dialog of the next test.
        NSModalAnswers::clear();
        EventSystem::Get().Reset();
        ScriptRuntimeTest::TearDown();
    }
    // Hides the base version so that formulas built as std::string, such as those from Text, can
    // be passed directly.
    static TS Calc(int16_t id, const std::string& formula) { return ScriptRuntimeTest::Calc(id, formula.c_str()); }
    // An executable that writes a line into the log when it runs.
    std::filesystem::path Program(const std::string& name)
    {
        const std::filesystem::path program = m_dir / name;
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before it can be started. The single quotes let the log path contain spaces.
        std::ofstream(program) << "#!/bin/sh\necho ran >> '" << Log().string() << "'\n";
        // Replaces the mode the file was created with; without the execute bit the script could
        // not be started.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }
    std::filesystem::path Log() const { return m_dir / "ran.txt"; }
    // Tells only that some program ran since the log was last removed, so a test that starts a
    // second one removes the log in between.
    bool Ran() const { return std::filesystem::exists(Log()); }

    tn::test::HeadlessApp app;
    std::filesystem::path m_path;
};

// ---- Speak ----

class SpeakTest : public SystemStepsTest {
protected:
    void SetUp() override
    {
        SystemStepsTest::SetUp();
        // The count goes up and the file is written under one lock, so whoever reads n from Spoken
        // finds spoken1.wav to spokenN.wav finished.
        SpeechSetSink([this](const std::vector<uint8_t>& wave) {
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_spoken;
            std::ofstream(m_dir / ("spoken" + std::to_string(m_spoken) + ".wav"), std::ios::binary)
                .write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size()));
        });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so speech has to run out before the sink is taken away
        // and the fixture is destroyed.
        WaitFor([] { return SpeechBusy() == 0; });
        SpeechSetSink({});
        SystemStepsTest::TearDown();
    }
    // Builds a step that speaks a literal text; the wait flag is stored as the number 1 or 0.
    static TS Speak(const std::string& text, bool wait)
    {
        TS step = Calc(RT::kSpeakStep, Text(text.c_str()));
        step.SetNumericData(RT::kSpeakWait, wait ? 1 : 0);
        return step;
    }
    // The length of a written WAVE file in seconds, as soxi reads it.
    double Seconds(int n)
    {
        // Needs the soxi program on the machine. No output counts as 0 seconds.
        const std::string out = tn::test::CommandOutput("soxi -D '" + (m_dir / ("spoken" + std::to_string(n) + ".wav")).string() + "'");
        return out.empty() ? 0 : std::stod(out);
    }
    int Spoken()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_spoken;
    }

    // Guards m_spoken and the writing of the wave files, which happen in the sink while the test
    // may be asking for the count.
    std::mutex m_lock;
    int m_spoken = 0;
};

// Covers both reasons for waiting: the step's own setting, and a text of more than 255 characters,
// which is waited for even when the setting is off.
TEST_F(SpeakTest, TheTextIsSpokenAndWaitedForWhenAskedOrLong)
{
    ASSERT_FALSE(Run({ Speak("Good morning, the next appointment is at nine.", true) }));
    EXPECT_EQ(SpeechBusy(), 0) << "waited until spoken";
    ASSERT_EQ(Spoken(), 1);
    EXPECT_GT(Seconds(1), 1.0);

    // A long text holds the synthesiser, so a step that does not wait
    // returns while its own text is still to be spoken.
    SpeechChannel blocker = nullptr;
    ASSERT_EQ(NewSpeechChannel(nullptr, &blocker), noErr);
    std::u16string longText;
    // The sentence has 47 characters, so it is added 852 times and the text ends at 40044.
    while (longText.size() < 40000)
        longText += u"The practice opens at eight and closes at six. ";
    ASSERT_EQ(SpeakCFString(blocker, Vireo::unistring(longText)), noErr);
    const std::string exactly255(255, 'o');
    ASSERT_FALSE(Run({ Speak(exactly255, false) }));
    // Two are busy: the blocker, and the step's text queued behind it. Had the step waited, the
    // blocker would be finished by now as well.
    EXPECT_EQ(SpeechBusy(), 2) << "255 characters are not waited for";
    // Stopping the blocker lets the queued text be spoken. The channel is disposed of only after
    // everything is quiet.
    StopSpeechAt(blocker, kImmediate);
    ASSERT_TRUE(WaitFor([] { return SpeechBusy() == 0; }));
    DisposeSpeechChannel(blocker);

    // The wait setting is off here too, so only the length can have made the step wait.
    ASSERT_FALSE(Run({ Speak(std::string(256, 'o'), false) }));
    EXPECT_EQ(SpeechBusy(), 0) << "256 characters are";

    // Nothing to say says nothing.
    const int before = Spoken();
    ASSERT_FALSE(Run({ Speak("", true) }));
    EXPECT_EQ(Spoken(), before);
}

// The same text is spoken twice, first in full to measure it and then interrupted, so the check
// needs no fixed duration.
TEST_F(SpeakTest, CommandPeriodStopsAtTheEndOfTheWordAndCancels)
{
    const std::string text = "Please wait while the records of every patient of the practice are read aloud, one "
                             "after the other, until the very last one has been spoken in full.";
    ASSERT_FALSE(Run({ Speak(text, true) }));
    ASSERT_EQ(Spoken(), 1);
    const double whole = Seconds(1);

    // With user abort off the step itself takes the key.
    m_rt->onStep = [this] {
        app.keyDown(".", 47, NSEventModifierFlagCommand);
        return Vireo::Error();
    };
    TS noAbort(Vireo::ScriptRuntimeBase::kStepAllowUserAbort);
    // The order matters: abort is turned off first, so the runtime leaves the key alone, then the
    // key is pressed, then Speak finds it. Code 1 is what a cancelled step returns throughout
    // these tests.
    EXPECT_EQ(Run({ noAbort, Step(TestRuntime::kTestStep), Speak(text, true) }).Code(), 1);
    // An interrupted text still reaches the sink, as the second wave after the full one.
    ASSERT_TRUE(WaitFor([this] { return Spoken() == 2; }));
    EXPECT_LT(Seconds(2), whole / 2) << "stopped early";
}

// ---- Send Event ----

class SendEventTest : public SystemStepsTest {
protected:
    static constexpr OSType kTarget = FourCharCode("TnTs");
    void SetUp() override
    {
        SystemStepsTest::SetUp();
        XScrap::Clear();
    }
    void TearDown() override
    {
        // The process handler captures this fixture and must be gone before it. The id stays 0 in
        // tests that never called StartTarget.
        if (m_pid)
            AEUnregisterProcess(m_pid);
        LSUnregisterApplication(kTarget);
        SystemStepsTest::TearDown();
    }
    // Builds the step for one of three kinds: 1 sends the value of a calculation, so text must be
    // a formula with its own quotes; 2 sends text exactly as given; 0 ignores text and leaves the
    // caller to name a file.
    static TS Event(int16_t kind, const char* text, OSType target = kTarget)
    {
        TS step = kind == 1 ? Calc(RT::kSendEventStep, text) : Step(RT::kSendEventStep);
        if (kind == 2)
            step.SetTextData(RT::kEventText, Vireo::unistring::FromUTF8(text));
        step.SetNumericData(RT::kEventClass, FourCharCode("misc"));
        step.SetNumericData(RT::kEventID, FourCharCode("dosc"));
        step.SetNumericData(RT::kEventKind, kind);
        step.SetNumericData(RT::kEventTarget, target);
        return step;
    }
    // A running target that records what it gets and answers its reply.
    void StartTarget(OSErr answer = noErr)
    {
        // Runs for each event that arrives, keeps class, id and direct parameter for the test to
        // read, and returns the answer given to StartTarget.
        m_pid = AERegisterProcess(kTarget, m_dir / "Target", [this, answer](const AppleEvent& event, AppleEvent& reply) {
            AEGetEventClassAndID(&event, &m_class, &m_id);
            DescType type = 0;
            size_t size = 0;
            // Cleared first, so an event without a direct parameter shows type 0 instead of what
            // the previous event left.
            m_direct.clear();
            m_directType = 0;
            // With no buffer this call only asks for type and size; the bytes are fetched once
            // there is room for them.
            if (AEGetParamPtr(&event, keyDirectObject, typeWildCard, &type, nullptr, 0, &size) == noErr) {
                m_directType = type;
                std::string bytes(size, '\0');
                // Unicode text is asked for as plain characters so it can be compared with
                // ordinary literals. That may need fewer bytes than were reserved: "Termin 9" is
                // 16 bytes in UTF-16 and 8 as characters, so the string is cut to the size
                // returned.
                AEGetParamPtr(&event, keyDirectObject, type == typeUnicodeText ? typeChar : type, &type, bytes.data(),
                    size, &size);
                m_direct = bytes.substr(0, size);
            }
            const std::string result = "booked";
            // The reply carries a result even when the answer is an error, which lets a test show
            // that such a result is not copied.
            AEPutParamPtr(&reply, keyDirectObject, typeChar, result.data(), result.size());
            ++m_received;
            return answer;
        });
        // The process makes the target running; this makes its signature known as an application
        // under the same path.
        LSRegisterApplication(kTarget, m_dir / "Target");
    }

    int32_t m_pid = 0;
    int m_received = 0;
    AEEventClass m_class = 0;
    AEEventID m_id = 0;
    DescType m_directType = 0;
    std::string m_direct;
};

TEST_F(SendEventTest, ARunningTargetGetsTheEventAndItsReplyIsCopied)
{
    StartTarget();
    TS step = Event(1, "\"Termin \" & 9");
    step.SetNumericData(RT::kEventWaitForReply, 1);
    step.SetNumericData(RT::kEventCopyResult, 1);
    step.SetNumericData(RT::kEventBringToFront, 1);
    // Puts a styled copy on the clipboard beforehand, to see that copying the reply clears other
    // formats and not just the text.
    const std::string rtf = "{\\rtf1 earlier copy}";
    XScrap::PutScrap(XScrap::kType_RTF, rtf.data(), int64_t(rtf.size()));
    ASSERT_FALSE(Run({ step }));
    EXPECT_EQ(m_received, 1);
    EXPECT_EQ(m_class, FourCharCode("misc"));
    EXPECT_EQ(m_id, FourCharCode("dosc"));
    EXPECT_EQ(m_directType, typeUnicodeText);
    EXPECT_EQ(m_direct, "Termin 9");
    Vireo::unistring copied;
    ASSERT_TRUE(XScrap::GetText(copied));
    EXPECT_EQ(copied.ToUTF8(), "booked");
    EXPECT_FALSE(XScrap::TestScrap(XScrap::kType_RTF)) << "an earlier styled copy would paste instead of the reply";
    ASSERT_EQ(AERunningProcesses().size(), 1u);
    EXPECT_TRUE(AERunningProcesses().front().front);

    // The stored text; an empty value sends no direct parameter.
    ASSERT_FALSE(Run({ Event(2, "stored") }));
    EXPECT_EQ(m_direct, "stored");
    ASSERT_FALSE(Run({ Event(1, "\"\"") }));
    // Counts the calculated, the stored and the empty event: an empty value still sends the event,
    // only without its parameter.
    EXPECT_EQ(m_received, 3);
    EXPECT_EQ(m_directType, 0u);

    // The step's file goes as a bookmark to its URL.
    TS document = Event(0, "");
    // The path is relative and resolves to the folder of the open database, which is why m_path is
    // expected below.
    document.SetTextData(RT::kPathList, u"Praxis.tnp12");
    ASSERT_FALSE(Run({ document }));
    EXPECT_EQ(m_directType, typeBookmarkData);
    EXPECT_EQ(m_direct, "file://" + m_path.string());
}

TEST_F(SendEventTest, AReplyWithAnErrorLeavesTheClipboard)
{
    StartTarget(-1708);
    // Two things are checked: the reply's "booked" must not replace this text, and the step must
    // still succeed.
    XScrap::PutText(Vireo::unistring(u"kept"));
    TS step = Event(2, "x");
    step.SetNumericData(RT::kEventWaitForReply, 1);
    step.SetNumericData(RT::kEventCopyResult, 1);
    EXPECT_FALSE(Run({ step })) << "the target's answer is not the step's error";
    Vireo::unistring copied;
    ASSERT_TRUE(XScrap::GetText(copied));
    EXPECT_EQ(copied.ToUTF8(), "kept");
}

TEST_F(SendEventTest, ATargetNotRunningIsStartedOnlyWhenTheUserAgrees)
{
    const std::filesystem::path program = Program("target.sh");
    LSRegisterApplication(kTarget, program);
    // The second button declines to start the program. The empty queue afterwards proves that the
    // question was really asked.
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
    EXPECT_EQ(Run({ Event(2, "x") }).Code(), 1);
    EXPECT_EQ(NSModalAnswers::count(), 0u);

    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    ASSERT_FALSE(Run({ Event(2, "x") }));
    // The script runs as a process of its own, so its log may appear only after the step has
    // returned.
    EXPECT_TRUE(WaitFor([this] { return Ran(); }));

    // An applet is its own document.
    std::filesystem::remove(Log());
    TS applet = Event(0, "", FourCharCode("aplt"));
    applet.SetTextData(RT::kPathList, u"applet.sh");
    Program("applet.sh");
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    ASSERT_FALSE(Run({ applet }));
    EXPECT_TRUE(WaitFor([this] { return Ran(); }));
}

TEST_F(SendEventTest, MissingTargetsAndDocumentsGiveTheirErrors)
{
    // A null path means the error carries no file at all, while an empty one means it is a file
    // error whose path is empty. A null file leaves the step without a document.
    const struct {
        const char* what;
        OSType target;
        const char* file;
        int16_t code;
        const char* path;
    } cases[] = {
        { "no application has the signature", kTarget, nullptr, 100, "" },
        { "no application opens the document", FourCharCode("NUTD"), "Praxis.tnp12", 100, "Praxis.tnp12" },
        { "the document is missing", kTarget, "missing.txt", 100, "missing.txt" },
        { "an applet's document is missing", FourCharCode("aplt"), "missing.sh", 100, "missing.sh" },
        { "the file browser is not running", FourCharCode("MACS"), nullptr, 5, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TS step = Event(2, "x", c.target);
        if (c.file)
            step.SetTextData(RT::kPathList, Vireo::unistring::FromUTF8(c.file));
        const Vireo::Error e = Run({ step });
        EXPECT_EQ(e.Code(), c.code);
        Vireo::DBFileError file;
        // Retrieve succeeds only for errors that carry a file, so it is compared with whether the
        // case expects one.
        EXPECT_EQ(Vireo::DBFileError::Retrieve(e, file), c.path != nullptr);
        if (c.path) {
            // Only the file names are compared, because the reported path may include the folder
            // it was resolved against.
            EXPECT_EQ(std::filesystem::path(file.path.ToUTF8()).filename().string(), std::filesystem::path(c.path).filename().string());
        }
    }
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(Run({ Step(RT::kSendEventStep) }).Code(), 5) << "a step without settings";
    EXPECT_EQ(GetPreferredApp(m_path), gDummy);
}

// ---- Perform AppleScript, Get Directory ----

TEST_F(SystemStepsTest, ScriptTextsHaveNoHostAndAnEmptyOneDoesNothing)
{
    TS stored(RT::kPerformAppleScriptStep);
    stored.option = 1;
    stored.SetTextData(RT::kAppleScriptText, u"display dialog \u201Chi\u201D");
    EXPECT_EQ(Run({ stored }).Code(), 3);
    EXPECT_EQ(Run({ Calc(RT::kPerformAppleScriptStep, "\"beep\"") }).Code(), 3);
    EXPECT_FALSE(Run({ Calc(RT::kPerformAppleScriptStep, "\"\"") }));
    EXPECT_EQ(Run({ Step(RT::kPerformAppleScriptStep) }).Code(), 5);
}

TEST_F(SystemStepsTest, GetDirectorySetsTheVariableToTheChosenFolder)
{
    const std::filesystem::path folder = m_dir / "Exports";
    std::filesystem::create_directory(folder);
    std::string title, start;
    bool create = false;
    NSModalAnswer ok;
    ok.response = NSModalResponseOK;
    // Plays the user while the panel is open: notes how the step set it up, then chooses the
    // folder. It refers to local variables, so it must run before this test returns.
    ok.action = [&](NSWindow* window) {
        auto* panel = NSDynamicCast<NSOpenPanel>(window);
        ASSERT_NE(panel, nullptr);
        title = panel->title();
        start = panel->directoryURL().string();
        create = panel->canCreateDirectories();
        panel->setURL(folder.string());
    };
    NSModalAnswers::push(ok);
    TS step(RT::kGetDirectoryStep);
    step.SetTextData(TS::kTarget, u"$$folder");
    // The location is a formula, so the path goes in as a quoted literal.
    step.SetCalculation(RT::kDirectoryLocation, { Vireo::unistring::FromUTF8(Text(m_dir.path().string().c_str())), {}, 0 });
    step.optionBits = RT::kCreateFoldersBit;
    ASSERT_FALSE(Run({ step }));
    EXPECT_EQ(title, "Choose a folder");
    EXPECT_EQ(start, m_dir.path().string()) << "the location as it stands";
    EXPECT_TRUE(create);
    Vireo::DBData chosen;
    ASSERT_TRUE(m_rt->GetGlobalVariables().GetVariableValue(u"$$folder", chosen));
    // The variable receives the path with a closing slash, which the panel's own answer does not
    // have.
    EXPECT_EQ(chosen.GetAsText().ToUTF8(), folder.string() + "/");

    NSModalAnswers::push({ NSModalResponseCancel, 0, nullptr });
    TS prompted = step;
    prompted.SetCalculation(RT::kDirectoryPrompt, { u"\"Where to?\"", {}, 0 });
    EXPECT_EQ(Run({ prompted }).Code(), 1);
    EXPECT_EQ(Run({ Step(RT::kGetDirectoryStep) }).Code(), 5) << "no variable named";
}

// ---- Convert File ----

TEST_F(SystemStepsTest, ConvertFileOpensADatabaseFileItNamesUnlessToldNotTo)
{
    std::filesystem::copy_file(m_path, m_dir / "Other.tnp12");
    std::ofstream(m_dir / "notes.txt") << "a,b\n";
    auto convert = [](const char* file, uint32_t bits) {
        TS step(RT::kConvertFileStep);
        step.optionBits = RT::kNamesFileBit | bits;
        step.SetTextData(RT::kPathList, Vireo::unistring::FromUTF8(file));
        return step;
    };
    // The count starts at 1 for the fixture's own database, so it stays 1 here and becomes 2 once
    // a file is left open.
    ASSERT_FALSE(Run({ convert("Other.tnp12", RT::kDoNotOpenBit) }));
    EXPECT_EQ(m_session.GetFileUserCount(), 1u) << "looked at and closed again";
    ASSERT_FALSE(Run({ convert("Other.tnp12", 0) }));
    EXPECT_EQ(m_session.GetFileUserCount(), 2u) << "needs no conversion: opened as it is";
    // Other kinds go into a new file made by the program's own session,
    // which this runtime has not.
    EXPECT_EQ(Run({ convert("notes.txt", 0) }).Code(), 2022);

    // A missing file is reported, then the user may pick one.
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    NSModalAnswers::push({ NSModalResponseCancel, 0, nullptr });
    EXPECT_EQ(Run({ convert("gone.tnp12", 0) }).Code(), 1);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

}

TEST_F(SystemStepsTest, SendMailsAttachmentPanelHidesPrograms)
{
    const std::filesystem::path folder = m_dir / "Attach";
    std::filesystem::create_directories(folder / "Letters");
    std::ofstream(folder / "notes.txt") << "notes";
    std::ofstream(folder / "run.sh") << "#!/bin/sh\n";
    // Adds the execute bit and keeps the others, so the script differs from notes.txt by its mode.
    std::filesystem::permissions(folder / "run.sh", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    std::ofstream(folder / "editor.desktop") << "[Desktop Entry]\n";
    const struct {
        const char* name;
        bool offered;
    } items[] = { { "notes.txt", true }, { "Letters", true }, { "run.sh", false }, { "editor.desktop", false } };
    std::vector<std::string> wrong;
    NSModalAnswer ok;
    ok.response = NSModalResponseOK;
    ok.action = [&](NSWindow* window) {
        auto* panel = NSDynamicCast<NSOpenPanel>(window);
        ASSERT_NE(panel, nullptr);
        for (const auto& item : items)
            if (panel->offersItem(folder / item.name) != item.offered)
                wrong.push_back(item.name);
        panel->setURL((folder / "notes.txt").string());
    };
    NSModalAnswers::push(ok);
    // The file x does not exist; the path is only a starting value that the choice replaces.
    Vireo::UniversalPath path(Vireo::UniversalPath::kType_FilePlatform, (folder / "x").string());
    ASSERT_TRUE(SCRIPTS_SpecifyFile(path, RT::kSendMailStep, nullptr));
    // The name is read only when the check fails, so front is never called on an empty list.
    EXPECT_TRUE(wrong.empty()) << wrong.front();
    EXPECT_EQ(path.GetPath(), (folder / "notes.txt").string());
    EXPECT_TRUE(AE_ExceptAppsFilter({})) << "nothing without a path";
    EXPECT_FALSE(AE_ExceptAppsFilter(folder / "gone.txt")) << "what cannot be read stays offered";

    NSModalAnswers::push({ NSModalResponseCancel, 0, nullptr });
    EXPECT_FALSE(SCRIPTS_SpecifyFile(path, RT::kSendMailStep, nullptr));
    EXPECT_EQ(path.GetPath(), (folder / "notes.txt").string()) << "kept when cancelled";
}

namespace {

// ---- Re-Login ----

TEST_F(SystemStepsTest, ReLoginChangesTheAccountOnlyWhenTheLoginIsRight)
{
    Vireo::DBFile& file = m_fu->GetFile();
    Vireo::HBAbstractKey set;
    ASSERT_FALSE(Vireo::DBPrivileges::Create(file, u"Reception", 0x1, set));
    ASSERT_FALSE(Vireo::DBUserAccountCatalog(file).CreateAccount(u"Desk", u"front door", set));
    // Account and password are formulas, hence the quoted literals passed in below.
    auto relogin = [](const char* account, const char* password) {
        TS step(Vireo::ScriptRuntimeBase::kStepRelogin);
        step.optionBits = TS::kWithoutDialog;
        step.SetCalculation(Vireo::ScriptRuntimeBase::kReloginAccount, { Vireo::unistring::FromUTF8(account), {}, 0 });
        step.SetCalculation(Vireo::ScriptRuntimeBase::kReloginPassword, { Vireo::unistring::FromUTF8(password), {}, 0 });
        return step;
    };
    // Records what the runtime announces during both attempts, so the count of 1 below also shows
    // that the refused login was not announced.
    AspectLog told(*m_rt);
    EXPECT_EQ(Run({ relogin("\"Desk\"", "\"wrong\"") }).Code(), 212);
    EXPECT_EQ(m_fu->GetAccountName(), u"Admin") << "a refused login keeps the account";
    ASSERT_FALSE(Run({ relogin("\"Desk\"", "\"front door\"") }));
    EXPECT_EQ(m_fu->GetAccountName(), u"Desk");
    EXPECT_EQ(m_fu->GetPrivilegesKey(), set);
    EXPECT_EQ(std::count(told.aspects.begin(), told.aspects.end(), Vireo::ScriptRuntimeModel::kUIRelogin), 1)
        << "told once, of the login that was made";

    // With the dialog: the account the user gives, or nothing on cancel.
    auto* ui = dynamic_cast<tn::test::ScriptedSessionUI*>(&m_session.GetUI());
    ASSERT_NE(ui, nullptr);
    // The scripted interface takes its logins from this list; with the list empty, the dialog
    // counts as cancelled.
    ui->logins = { { u"Admin", u"" } };
    ASSERT_FALSE(Run({ TS(Vireo::ScriptRuntimeBase::kStepRelogin) }));
    EXPECT_EQ(m_fu->GetAccountName(), u"Admin");
    ui->logins.clear();
    EXPECT_EQ(Run({ TS(Vireo::ScriptRuntimeBase::kStepRelogin) }).Code(), 1);
    EXPECT_EQ(m_fu->GetAccountName(), u"Admin");
}

}
