// Drag and drop entry: flavour codes of pasteboard types, the operation
// answered for a drop, the weak drop target, promised files written only
// as new files inside their folder, the wait that retries a drop, and the
// root view that leads a drag to the views of its tree.
#include "HeadlessApp.h"
#include "TempDir.h"

#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSWindow.h"
#include "Lattice/ViewSystem.h"
#include "cocoa/MacDD.h"
#include "cocoa/XCocoaDragReference.h"
#include "cocoa/XDrag.h"
#include "docwindow/DragPromisedFiles.h"
#include "docwindow/DragSystem.h"
#include "docwindow/TNTopLevelView.h"
#include "docwindow/TopLevelViewMac.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged; a file that cannot be opened reads as an empty string.
std::string Contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DragFlavors, OnlyThePrefixAndUpToEightHexDigitsGiveACode)
{
    // A code of 0 means the string was refused. Nine digits are refused rather than cut to eight,
    // and "0x" without digits is refused too. In the row with two adjacent literals the compiler
    // joins them, so that string has the prefix but no space before the digits.
    struct {
        std::string type;
        uint32_t code;
    } cases[] = {
        { "CorePasteboardFlavorType 54455854", 0x54455854 },
        { "CorePasteboardFlavorType 0x54455854", 0x54455854 },
        { "CorePasteboardFlavorType 0X1a", 0x1A },
        { "CorePasteboardFlavorType 7", 7 },
        { "CorePasteboardFlavorType 123456789", 0 },
        { "CorePasteboardFlavorType 0x", 0 },
        { "CorePasteboardFlavorType ", 0 },
        { "CorePasteboardFlavorType 54 45", 0 },
        { "CorePasteboardFlavorType -1", 0 },
        { "CorePasteboardFlavorType 5445585g", 0 },
        { "CorePasteboardFlavorType" "54455854", 0 },
        { "corepasteboardflavortype 54455854", 0 },
        { "CorePasteboardFlavorType " + std::string(64, 'f'), 0 },
        { "public.utf8-plain-text", 0 },
        { "", 0 },
        { kTNListPboardType, GetTNOSTypeFromUTIString(kTNListPboardType).Value() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetOSTypeFromCorePasteboardFlavorTypeString(c.type), c.code) << c.type;
    // Without this line the kTNListPboardType row above would also pass if both lookups gave 0.
    EXPECT_NE(GetTNOSTypeFromUTIString(kTNListPboardType).Value(), 0u);
}

TEST(DragOperations, CopyComesBeforeMoveAndASourceMaskOfZeroAllowsNothing)
{
    // Mask 21 is copy 1, generic 4 and move 16. A nonzero mask does not filter the answer: mask 1
    // with action 16 still gives 16, and mask 21 with link 2 gives 2. Where several bits are asked
    // for, 1 | 16 gives 1 and 16 | 2 gives 16, while generic 4 alone gives 0.
    struct {
        uint32_t mask;
        unsigned long action;
        uint32_t operation;
    } cases[] = { { 21, 1 | 16, 1 }, { 21, 16 | 2, 16 }, { 21, 2, 2 }, { 21, 32, 32 }, { 21, 0, 0 }, { 21, 4, 0 },
        { 0, 1, 0 }, { 1, 16, 16 } };
    for (const auto& c : cases)
        EXPECT_EQ(DragSystem::OperationForDropAction(c.mask, c.action), c.operation) << c.mask << " " << c.action;
}

TEST(DragTarget, ATargetThatGoesDuringTheDragIsNoTarget)
{
    tn::test::HeadlessApp app;
    auto view = Vireo::MakeRefCounted<IView>();
    DragSystem::SetCurrentDropTarget(view.get());
    EXPECT_EQ(DragSystem::GetCurrentDropTarget(), view.get());
    // This drops the test's handle and with it the view; the drop target is not kept alive by
    // DragSystem and reads as null from here on.
    view = nullptr;
    EXPECT_EQ(DragSystem::GetCurrentDropTarget(), nullptr);
    DragSystem::SetCurrentDropTarget(nullptr);
    EXPECT_FALSE(DragSystem::DefinitelyInsideTrackDrag());
}

TEST(DragPromisedFiles, EachDropMakesANewFileInAPrivateFolder)
{
    // The folder is not tied to a TempDir, so the test removes it itself at the end.
    const fs::path folder = DRAG_MakePrivatePromiseFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask strips the file type bits and leaves the permissions: 0700 lets the owner in and
    // nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    const std::vector<uint8_t> data { 'a', 'b', 'c' };
    EXPECT_EQ(DRAG_WritePromisedFile(folder, "Dragged Data", "txt", data), "Dragged Data.txt");
    // A taken name gets a number before the extension, and the earlier file keeps its contents, as
    // the next two reads show.
    EXPECT_EQ(DRAG_WritePromisedFile(folder, "Dragged Data", "txt", { 'x' }), "Dragged Data 2.txt");
    EXPECT_EQ(Contents(folder / "Dragged Data.txt"), "abc");
    EXPECT_EQ(Contents(folder / "Dragged Data 2.txt"), "x");
    // With an empty extension the name has no trailing dot. It differs from "Dragged Data.txt", so
    // it needs no number.
    EXPECT_EQ(DRAG_WritePromisedFile(folder, "Dragged Data", "", data), "Dragged Data");
    fs::remove_all(folder);
}

TEST(DragPromisedFiles, HostileNamesAndPlantedLinksWriteNothingOutsideTheFolder)
{
    tn::test::TempDir dir;
    const fs::path folder = dir / "drop";
    const fs::path outside = dir / "outside";
    fs::create_directory(folder);
    fs::create_directory(outside);
    const std::vector<uint8_t> data { 'e', 'v', 'i', 'l' };

    // The explicit length 3 keeps the zero byte inside the string; built from the bare literal it
    // would end after "x" and be an ordinary name. An empty returned name means that nothing was
    // written.
    const std::vector<std::string> hostile { "../outside/x", "a/b", ".hidden", "..", "", std::string("x\0y", 3), "x\ny" };
    for (const std::string& base : hostile)
        EXPECT_EQ(DRAG_WritePromisedFile(folder, base, "txt", data), "") << base;
    EXPECT_TRUE(fs::is_empty(folder));

    // An extension keeps no separators, control characters or leading dots.
    EXPECT_EQ(DRAG_SafeExtension("../../outside/x"), "outsidex");
    // The tab inside and the dots at both ends go, and the letters around them close up to "txt".
    EXPECT_EQ(DRAG_SafeExtension(".t\txt."), "txt");
    // A bad extension is cleaned and used, unlike a bad base name, which is refused:
    // "/../outside/y" shrinks to "outsidey" and the file stays in the folder.
    EXPECT_EQ(DRAG_WritePromisedFile(folder, "Dragged Data", "/../outside/y", data), "Dragged Data.outsidey");

    // A link planted under the name is passed over, never written through.
    fs::create_symlink(outside / "target", folder / "Dragged Data.txt");
    // The link points at a file that does not exist, so a test for existence that follows links
    // would call the name free. The number 2 shows that the link itself counts as taken.
    EXPECT_EQ(DRAG_WritePromisedFile(folder, "Dragged Data", "txt", data), "Dragged Data 2.txt");
    EXPECT_FALSE(fs::exists(outside / "target"));
    // A folder that is itself a link is refused.
    fs::create_directory_symlink(outside, dir / "linked");
    // The link leads to a real directory, so the refusal comes from the link and not from a
    // missing folder.
    EXPECT_EQ(DRAG_WritePromisedFile(dir / "linked", "Dragged Data", "txt", data), "");
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST(DragPromisedFiles, TheWaitKeepsTheRunLoopGoingAndCanBeCancelled)
{
    tn::test::HeadlessApp app;
    bool written = false;
    int attempts = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.25, false, [&](NSTimer&) { written = true; });
    const double start = app.now();
    EXPECT_TRUE(DRAG_WaitForPromisedDrop([&] { ++attempts; return written; }, {}));
    // Each attempt follows a wait of 0.1 seconds. The attempts at 0.1 and 0.2 come before the
    // timer at 0.25, and the one at 0.3 finds the flag set.
    EXPECT_EQ(attempts, 3);
    EXPECT_NEAR(app.now() - start, 0.3, 1e-6);

    attempts = 0;
    // The cancel function turns true after the fourth attempt and stops the wait before a fifth,
    // so this call takes 0.4 seconds.
    EXPECT_FALSE(DRAG_WaitForPromisedDrop([&] { ++attempts; return false; }, [&] { return attempts >= 4; }));
    EXPECT_EQ(attempts, 4);
    attempts = 0;
    // With no cancel function the limit of 600 attempts ends the wait, after 600 times 0.1 or 60
    // seconds. The sum below adds up all three waits from the same start.
    EXPECT_FALSE(DRAG_WaitForPromisedDrop([&] { ++attempts; return false; }, {}, 0.1, 600));
    EXPECT_EQ(attempts, 600);
    EXPECT_NEAR(app.now() - start, 0.3 + 0.4 + 60.0, 1e-3);
}

// A view of the tree that takes drops and notes what it hears, with the
// drag's mouse point and modifiers as it saw them.
class DropTarget : public IView {
public:
    // The log is held by reference and shared by the targets of a test, so it shows the order of
    // calls across views. The action is a set of drag operation bits that the target asks for on
    // each call.
    DropTarget(std::string name, std::string& log, unsigned long action) : m_name(std::move(name)), m_log(log), m_action(action) {}
    bool CanBeDragTarget() const override { return true; }
    bool OnDragTargetEntered(XInternalDragReference* drag) override { return Note("enter", drag); }
    bool OnDragTargetUpdated(XInternalDragReference* drag) override { return Note("update", drag); }
    bool OnDragTargetExited(XInternalDragReference* drag) override { return Note("exit", drag); }
    // Notes the drop before answering, so a refused drop is logged too. With no dropAccepts set,
    // the drop is refused.
    bool OnDragTargetDrop(XInternalDragReference* drag) override
    {
        Note("drop", drag);
        return dropAccepts && dropAccepts(*drag);
    }
    bool OnDragSourceDataRequest(uint32_t flavor, XInternalDragReference*) override
    {
        // The flavour is logged in decimal: 0x54455854 appears as 1413830740.
        m_log += m_name + ":data(" + std::to_string(flavor) + ") ";
        return true;
    }

    std::function<bool(XInternalDragReference&)> dropAccepts;
    Vireo::CoordPoint mouse;
    uint16_t modifiers = 0;
    uint32_t attributes = 0;

private:
    // Copies the drag's state at the moment of the call, each call overwriting the last, then sets
    // the action from which the root's answer to the drag is formed. For A, 1 | 16 comes back as
    // copy; for B, 16 comes back as move.
    bool Note(const char* what, XInternalDragReference* drag)
    {
        m_log += m_name + ":" + what + " ";
        drag->GetDragMouse(&mouse, nullptr);
        drag->GetDragModifiers(&modifiers, nullptr, nullptr);
        drag->GetDragAttributes(&attributes);
        drag->SetDragDropAction(m_action);
        return true;
    }

    std::string m_name;
    std::string& m_log;
    unsigned long m_action;
};

// A window whose root view holds A (left half, copy and move), B (right
// half, move) and, inside B, a plain view C that takes no drops.
class RootDragTest : public ::testing::Test {
protected:
    // Builds the tree behind the root view. C's frame is relative to B, so it covers x 120 to 160
    // and y 20 to 60 of the tree. The pasteboard type set here is one the root listens for;
    // without such a type a drag would not reach the tree.
    void SetUp() override
    {
        m_window = NSMake<NSWindow>(CGRectMake(0, 0, 200, 100));
        m_root = TNTopLevelView::create(CGRectMake(0, 0, 200, 100));
        m_window->contentView()->addSubview(m_root);
        TopLevelViewMac* tree = m_root->backEnd();
        m_a = Vireo::MakeRefCounted<DropTarget>("A", m_log, 1 | 16);
        m_b = Vireo::MakeRefCounted<DropTarget>("B", m_log, 16);
        m_c = Vireo::MakeRefCounted<IView>();
        m_a->SetFrame({ 0, 0, 100, 100 });
        m_b->SetFrame({ 100, 0, 100, 100 });
        m_c->SetFrame({ 20, 20, 40, 40 });
        tree->AddChild(m_a.get());
        tree->AddChild(m_b.get());
        m_b->AddChild(m_c.get());
        m_pasteboard.declareTypes({ "public.utf8-plain-text" });
        m_pasteboard.setDataForType("Kiel", "public.utf8-plain-text");
    }
    void TearDown() override
    {
        // The drop target, the current drag and the drag loop are static and would leak into the
        // next test. A loop set by a test captures that test's local variables, which are gone by
        // now.
        DragSystem::SetCurrentDropTarget(nullptr);
        XDrag::SetCurrentDragReference({});
        XCocoaDragReference::SetDragLoop(nullptr);
    }
    // A point of the tree (y down) in the window's base coordinates (y up).
    CGPoint At(double x, double y) const { return CGPointMake(x, 100 - y); }

    // Declared first, so it is built before the window and views and destroyed after them.
    tn::test::HeadlessApp m_app;
    NSRef<NSWindow> m_window;
    NSRef<TNTopLevelView> m_root;
    NSPasteboard m_pasteboard;
    std::string m_log;
    Vireo::RefCountedObjPtr<DropTarget> m_a, m_b;
    IViewReference m_c;
};

TEST_F(RootDragTest, TheViewUnderThePointerHearsTheDragAndCopyComesBeforeMove)
{
    NSDraggingSession session(*m_window, m_pasteboard);
    // A asks for copy and move together, and copy wins. This first move enters the window, so A
    // hears an enter without an update.
    EXPECT_EQ(session.moveTo(At(50, 50)), NSDragOperationCopy);
    EXPECT_EQ(m_log, "A:enter ");
    EXPECT_EQ(DragSystem::GetCurrentDropTarget(), m_a.get());
    EXPECT_EQ(session.moveTo(At(60, 50)), NSDragOperationCopy);
    // One update from A to a plain view inside B: A leaves, B enters and is updated.
    m_log.clear();
    // The point lies in C, which takes no drops, so the drag goes to B, the nearest view above it
    // that does.
    EXPECT_EQ(session.moveTo(At(130, 30)), NSDragOperationMove);
    EXPECT_EQ(m_log, "A:exit B:enter B:update ");
    // The point is the target's own; the modifiers in the classic layout.
    EXPECT_DOUBLE_EQ(m_b->mouse.x, 30);
    // Tree point (130, 30) less B's origin (100, 0) is (30, 30). In C's coordinates it would be
    // (10, 10), so the values also show whose space is used.
    EXPECT_DOUBLE_EQ(m_b->mouse.y, 30);
    session.moveTo(At(140, 30), NSEventModifierFlagOption | NSEventModifierFlagCommand | NSEventModifierFlagShift);
    EXPECT_EQ(m_b->modifiers, kXDragOptionKey | kXDragCmdKey | kXDragShiftKey);

    // The drop: prepared with one more update, dropped, then left.
    m_log.clear();
    // Needed because a target without this function refuses the drop, and perform would then not
    // return true.
    m_b->dropAccepts = [](XInternalDragReference&) { return true; };
    EXPECT_TRUE(session.perform());
    EXPECT_EQ(m_log, "B:update B:drop B:exit ");
    // After the drop neither the target nor the root's drag reference is kept for a later drag.
    EXPECT_EQ(DragSystem::GetCurrentDropTarget(), nullptr);
    EXPECT_EQ(m_root->dragReference(), nullptr);
}

TEST_F(RootDragTest, ASourceMaskOfZeroAnswersNoOperationAndAGoneTargetHearsNoExit)
{
    NSDraggingSession none(*m_window, m_pasteboard, nullptr, NSDragOperationNone);
    none.moveTo(At(50, 50));
    // The mask decides the answer and not who hears the drag: A still gets its enter and update
    // although no operation is allowed.
    EXPECT_EQ(m_root->draggingUpdated(none), NSDragOperationNone);
    EXPECT_EQ(m_log, "A:enter A:update ");
    // Ends the first drag before a second one starts on the same root view.
    none.exit();

    NSDraggingSession session(*m_window, m_pasteboard);
    session.moveTo(At(150, 50));
    m_log.clear();
    // B must leave the tree and m_b must be cleared for the view to go; the drag is still over the
    // place where B was.
    m_b->RemoveFromParent();
    m_b = nullptr;
    EXPECT_EQ(DragSystem::GetCurrentDropTarget(), nullptr);
    // Outside every target the root answers none and the drag goes on to A.
    EXPECT_EQ(m_root->draggingUpdated(session), NSDragOperationNone);
    // A is entered from no target, so its enter is followed by an update as in any change of
    // target during a move, and no exit of B comes before it.
    EXPECT_EQ(session.moveTo(At(50, 50)), NSDragOperationCopy);
    EXPECT_EQ(m_log, "A:enter A:update ");
}

TEST_F(RootDragTest, TheInsideSenderWindowFlagComesFromTheSourcesWindow)
{
    auto other = NSMake<NSWindow>(CGRectMake(300, 0, 100, 100));
    auto elsewhere = NSMake<NSView>(CGRectMake(0, 0, 10, 10));
    other->contentView()->addSubview(elsewhere);
    auto here = NSMake<NSView>(CGRectMake(0, 0, 10, 10));
    m_window->contentView()->addSubview(here);
    // The source in the drag's own window comes first. B keeps the attributes it last saw, so a
    // drag that failed to refresh them would show the old flag in the second row.
    struct {
        NSObject* source;
        uint32_t attributes;
    } cases[] = { { here.get(), kXDragInsideSenderWindow }, { elsewhere.get(), 0 }, { nullptr, 0 } };
    for (const auto& c : cases) {
        NSDraggingSession session(*m_window, m_pasteboard, c.source);
        session.moveTo(At(150, 50));
        EXPECT_EQ(m_b->attributes, c.attributes);
    }
}

TEST_F(RootDragTest, AFailedDropWaitsForThePromisedFileInAPrivateFolder)
{
    NSDraggingSession session(*m_window, m_pasteboard);
    std::filesystem::path written;
    // Plays the part of the drag source: it writes the file into the folder it is handed and
    // returns bare file names, not paths.
    session.setPromisedFileWriter([&](const std::filesystem::path& folder) {
        written = folder;
        return std::vector<std::string> { DRAG_WritePromisedFile(folder, "Dragged Data", "txt", { 'h', 'i' }) };
    });
    session.moveTo(At(50, 50));
    // The reference exists once the drag has entered the root view, and the promise flag must be
    // set on it before perform.
    XInternalDragReference* drag = m_root->dragReference();
    ASSERT_NE(drag, nullptr);
    drag->SetUseFilePromise(true);
    int drops = 0;
    // The file is there from the first retry on; a timer fires meanwhile.
    bool fired = false;
    // Due at 0.05 seconds, this can fire during perform only if the run loop keeps going while the
    // drop waits.
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.05, false, [&](NSTimer&) { fired = true; });
    // Refuses the first drop in any case, which starts the wait for the promised file. The retry
    // is accepted when the reference's promise path leads to the written contents, so two drops
    // are counted.
    m_a->dropAccepts = [&](XInternalDragReference& ref) {
        ++drops;
        return drops > 1 && Contents(ref.GetFilePromisePath()) == "hi";
    };
    EXPECT_TRUE(session.perform());
    EXPECT_EQ(drops, 2);
    EXPECT_TRUE(fired);
    ASSERT_FALSE(written.empty());
    struct stat st {};
    ASSERT_EQ(::stat(written.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The folder is still there after the drop, so the test has to remove it.
    fs::remove_all(written);

    // A name that is no plain base name is no promise: no retry.
    NSDraggingSession hostile(*m_window, m_pasteboard);
    // Writes no file and returns a name that climbs out of the folder.
    hostile.setPromisedFileWriter([&](const std::filesystem::path& folder) {
        written = folder;
        return std::vector<std::string> { "../elsewhere" };
    });
    hostile.moveTo(At(50, 50));
    m_root->dragReference()->SetUseFilePromise(true);
    // The count restarts because A's function refuses just the first drop. It stays at 1 here: the
    // name is not accepted as a promise, so the refusal is final.
    drops = 0;
    EXPECT_FALSE(hostile.perform());
    EXPECT_EQ(drops, 1);
    fs::remove_all(written);
}

TEST_F(RootDragTest, PromisedTypesReachTheSendProcedureAsFlavourCodes)
{
    auto drag = XCocoaDragReference::Create(m_root.get(), &m_pasteboard, false);
    std::vector<uint32_t> asked;
    // Records each type asked for and reports success without supplying data; the codes are what
    // matters here.
    drag->SetDragSendProc([&](uint32_t type, void*, unsigned long, XInternalDragReference&) {
        asked.push_back(type);
        return kXDragNoErr;
    }, nullptr);
    // The root finds the drag to ask through this reference, so it must be set before data is
    // requested.
    DragSystem::SetInternalTrackDragRef(drag);
    const uint32_t list = GetTNOSTypeFromUTIString(kTNListPboardType).Value();
    // The second type is what lets "dyn.ostype.41424344" be resolved below. No declared type has
    // the code 51515151, so that identifier gives 0.
    m_pasteboard.declareTypes({ kTNListPboardType, "CorePasteboardFlavorType 0x41424344" });
    struct {
        std::string type;
        uint32_t code;
    } cases[] = {
        { "CorePasteboardFlavorType 54455854", 0x54455854 },
        { NSTIFFPboardType, Vireo::QuadChar::kType_TIFF.Value() },
        { NSPDFPboardType, Vireo::QuadChar::kType_PDF.Value() },
        { "CorePasteboardFlavorType 424D5020", Vireo::QuadChar::kType_BMP.Value() },
        { MacDD_GetUTIPasteboardType(list), list },
        // A dynamic identifier names a type on the pasteboard; others are looked up.
        { "dyn.ostype.41424344", 0x41424344 },
        { "dyn.ostype.51515151", 0 },
        { "public.tiff", Vireo::QuadChar::kType_TIFF.Value() },
        { "public.unknown", 0 },
    };
    for (const auto& c : cases) {
        asked.clear();
        m_root->pasteboardProvideDataForType(m_pasteboard, c.type);
        // Comparing the whole vector demands exactly one request for each type; a type without a
        // code still reaches the procedure, as 0.
        EXPECT_EQ(asked, std::vector<uint32_t> { c.code }) << c.type;
    }
}

TEST_F(RootDragTest, ADragFromAViewAsksItForDataWhileItLivesAndADropOnTheTrashIsNoted)
{
    TopLevelViewMac* tree = m_root->backEnd();
    std::shared_ptr<XInternalDragReference> drag = tree->CreateDragObjectForView(m_a.get());
    ASSERT_NE(drag, nullptr);
    std::vector<int16_t> results;
    // This function runs inside BeginDragForView in place of the real drag loop, so its checks see
    // the state in the middle of a drag.
    XCocoaDragReference::SetDragLoop([&](XCocoaDragReference& ref, bool) {
        results.push_back(ref.SendFlavor(Vireo::QuadChar { 'T', 'E', 'X', 'T' }));
        // m_a still holds the view, so leaving the tree is enough to end its part as a source: the
        // second request fails and adds nothing to the log.
        m_a->RemoveFromParent();
        results.push_back(ref.SendFlavor(Vireo::QuadChar { 'T', 'E', 'X', 'T' }));
        EXPECT_TRUE(DragSystem::DefinitelyInsideTrackDrag());
        // Ending with the delete operation is what makes DragTargetIsTrash true after the drag.
        m_root->draggedImageEndedAt({}, NSDragOperationDelete);
    });
    // Puts a type on the drag pasteboard beforehand, so that finding it empty afterwards means the
    // old contents were cleared.
    NSPasteboard::pasteboardWithName(NSDragPboard).declareTypes({ "public.utf8-plain-text" });
    EXPECT_EQ(tree->BeginDragForView(m_a.get(), nullptr, *drag, {}, {}), kXDragNoErr);
    EXPECT_EQ(results, (std::vector<int16_t> { kXDragNoErr, kXDragBadDragFlavorErr }));
    EXPECT_EQ(m_log, "A:data(" + std::to_string(0x54455854) + ") ");
    EXPECT_TRUE(drag->DragTargetIsTrash());
    EXPECT_TRUE(NSPasteboard::pasteboardWithName(NSDragPboard).types().empty());
    // Inside the program the source allows 1 | 4 | 16, the mask 21 of the table of drop actions
    // above; towards other programs it allows copy alone.
    EXPECT_EQ(m_root->draggingSourceOperationMaskForLocal(true), NSDragOperationCopy | NSDragOperationGeneric | NSDragOperationMove);
    EXPECT_EQ(m_root->draggingSourceOperationMaskForLocal(false), NSDragOperationCopy);
}

TEST_F(RootDragTest, APromisedFileIsWrittenAsANewFileEachTimeItsDataIsThere)
{
    tn::test::TempDir dir;
    auto drag = XCocoaDragReference::Create(m_root.get(), &m_pasteboard, false);
    // The first two bytes are not valid UTF-8, so the comparison further down also shows that the
    // data is written byte for byte.
    const std::string jpeg = "\xff\xd8picture";
    drag->AddDragItemFlavor(1, Vireo::QuadChar::kType_JPEG, jpeg.data(), long(jpeg.size()), 0);
    // The reference has been created but not yet set as the tracked drag, so there is nothing to
    // write.
    EXPECT_TRUE(m_root->namesOfPromisedFilesDroppedAtDestination(dir.path()).empty()) << "no drag";
    DragSystem::SetInternalTrackDragRef(drag);
    EXPECT_EQ(m_root->namesOfPromisedFilesDroppedAtDestination(dir.path()), std::vector<std::string> { "Dragged Data.jpg" });
    // The same drag asked twice writes twice; the second file takes a number instead of replacing
    // the first.
    EXPECT_EQ(m_root->namesOfPromisedFilesDroppedAtDestination(dir.path()), std::vector<std::string> { "Dragged Data 2.jpg" });
    EXPECT_EQ(Contents(dir / "Dragged Data 2.jpg"), jpeg);
    // An empty destination gives no names even though a drag with data is set.
    EXPECT_TRUE(m_root->namesOfPromisedFilesDroppedAtDestination({}).empty());

    // Data promised but not yet there is asked of the source first.
    auto later = XCocoaDragReference::Create(m_root.get(), &m_pasteboard, false);
    // A null pointer with length 0 registers the flavour as a promise without data.
    later->AddDragItemFlavor(1, Vireo::QuadChar { 'P', 'N', 'G', ' ' }, nullptr, 0, 0);
    // Stores the data under the item and type it was asked for, where the root then finds it to
    // write the file.
    later->SetDragSendProc([](uint32_t type, void*, unsigned long item, XInternalDragReference& ref) {
        return ref.SetDragItemFlavorData(item, Vireo::QuadChar(type), "png!", 4, 0);
    }, nullptr);
    DragSystem::SetInternalTrackDragRef(later);
    // The name has no number because the full name counts, extension included, and the earlier
    // files end in ".jpg".
    EXPECT_EQ(m_root->namesOfPromisedFilesDroppedAtDestination(dir.path()), std::vector<std::string> { "Dragged Data.png" });
    EXPECT_EQ(Contents(dir / "Dragged Data.png"), "png!");
}

// The root view hears the system's named types and the program's own; a
// drag of nothing it registered passes it by.
TEST_F(RootDragTest, TheRootHearsOnlyTheTypesItRegisteredAtCreation)
{
    // The checks go by position, so adding or moving a registered type means changing the count
    // and the indexes here.
    const std::vector<std::string>& types = m_root->registeredDraggedTypes();
    ASSERT_EQ(types.size(), 28u);
    EXPECT_EQ(types.front(), NSStringPboardType);
    EXPECT_EQ(types[16], NSInkTextPboardType);
    EXPECT_EQ(types[17], kTNFilePathPboardType) << "the program's file path";
    EXPECT_EQ(types[19], MacDD_GetRawPasteboardType(Vireo::QuadChar::kType_FILE));
    EXPECT_EQ(types.back(), "CorePasteboardFlavorType 0x584D4C44") << "the raw layout objects";

    // Replaces the text type set in SetUp, leaving the root with no type it knows.
    m_pasteboard.declareTypes({ "org.example.unknown" });
    NSDraggingSession session(*m_window, m_pasteboard);
    EXPECT_EQ(session.moveTo(At(50, 50)), NSDragOperationNone);
    EXPECT_EQ(m_log, "") << "no view of the tree hears it";
    m_pasteboard.declareTypes({ kTNListPboardType });
    NSDraggingSession list(*m_window, m_pasteboard);
    // Same window and same point as before; the declared type alone makes the difference, and A
    // answers with copy.
    EXPECT_EQ(list.moveTo(At(50, 50)), NSDragOperationCopy);
}

// A drag whose items promise files offers the promise and every item's
// types on the drag pasteboard while it runs; a drag without promises is
// left as its items made it.
TEST_F(RootDragTest, ADragOfPromisedFilesOffersThePromiseAndEachItemsTypes)
{
    TopLevelViewMac* tree = m_root->backEnd();
    NSPasteboard& board = NSPasteboard::pasteboardWithName(NSDragPboard);
    const std::string jpeg = "\xff\xd8picture";
    // The JPEG item is the one that becomes a file promise; the text item is the counter case.
    for (bool promised : { true, false }) {
        // Empties the shared board so that types from the first pass cannot satisfy the checks of
        // the second.
        board.declareTypes({});
        auto drag = XCocoaDragReference::Create(m_root.get(), &board, false);
        if (promised)
            drag->AddDragItemFlavor(1, Vireo::QuadChar::kType_JPEG, jpeg.data(), long(jpeg.size()), 0);
        else
            drag->AddDragItemFlavor(1, Vireo::QuadChar { 'T', 'E', 'X', 'T' }, "Kiel", 4, 0);
        const std::string uti = MacDD_GetUTIPasteboardType(promised ? Vireo::QuadChar::kType_JPEG : Vireo::QuadChar { 'T', 'E', 'X', 'T' });
        std::vector<std::string> offered;
        bool starting = false;
        // What is offered must be read inside the loop, while the drag runs. Setting the loop
        // again on each pass also replaces the one that captured the previous pass's variables.
        XCocoaDragReference::SetDragLoop([&](XCocoaDragReference& ref, bool) {
            offered = ref.Pasteboard()->types();
            starting = m_root->isStartingDrag();
        });
        EXPECT_EQ(tree->BeginDragForView(m_a.get(), nullptr, *drag, { 50, 50 }, {}), kXDragNoErr);
        EXPECT_TRUE(starting) << promised;
        // The flag is up during the loop and down again once BeginDragForView returns.
        EXPECT_FALSE(m_root->isStartingDrag());
        const bool promise = std::find(offered.begin(), offered.end(), NSFilesPromisePboardType) != offered.end();
        EXPECT_EQ(promise, promised);
        EXPECT_NE(std::find(offered.begin(), offered.end(), uti), offered.end()) << promised;
        if (promised) {
            const std::string* data = board.dataForType(uti);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(*data, jpeg);
            // The same data is offered under two names, the uniform type and the raw flavour type,
            // so a receiver can ask by either.
            EXPECT_NE(board.dataForType(MacDD_GetRawPasteboardType(Vireo::QuadChar::kType_JPEG)), nullptr);
        }
    }
}

}
