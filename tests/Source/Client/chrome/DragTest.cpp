// Drag and drop entry: flavour codes of pasteboard types, the operation
// answered for a drop, the weak drop target, promised files written only
// as new files inside their folder, and the wait that retries a drop.
#include "HeadlessApp.h"
#include "TempDir.h"

#include "AppKit/NSTimer.h"
#include "Lattice/ViewSystem.h"
#include "cocoa/MacDD.h"
#include "docwindow/DragPromisedFiles.h"
#include "docwindow/DragSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string Contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DragFlavors, OnlyThePrefixAndUpToEightHexDigitsGiveACode)
{
    // After the exact prefix and one space come one to eight hex digits, with 0x or 0X allowed
    // before them: "0X1a" gives 0x1A. Nine digits, no digits, an inner space, a sign or a g give
    // 0, which therefore means no code. The last row is a type with a code of its own, taken from
    // the UTI lookup.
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
    // If this lookup gave 0, the last row would also pass for a type that is not recognised.
    EXPECT_NE(GetTNOSTypeFromUTIString(kTNListPboardType).Value(), 0u);
}

TEST(DragOperations, CopyComesBeforeMoveAndASourceMaskOfZeroAllowsNothing)
{
    // The mask does not filter bit by bit in these rows: 21 is 16 + 4 + 1, yet action 2 answers 2,
    // and mask 1 with action 16 answers 16. Of several action bits 1 wins over 16, and 16 over 2.
    // Action 4 gives 0 although mask 21 has that bit.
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
    // Drops the reference held here. The drag system must not keep the view alive, so the target
    // reads as null from now on and has to be asked for again at each use.
    view = nullptr;
    EXPECT_EQ(DragSystem::GetCurrentDropTarget(), nullptr);
    // The target is static state and would outlast this test.
    DragSystem::SetCurrentDropTarget(nullptr);
    EXPECT_FALSE(DragSystem::DefinitelyInsideTrackDrag());
}

TEST(DragPromisedFiles, EachDropMakesANewFileInAPrivateFolder)
{
    const fs::path folder = DRAG_MakePrivatePromiseFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // Masking with 0777 leaves out the file type bits; 0700 lets only the owner list, enter or
    // write the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    const std::vector<uint8_t> data { 'a', 'b', 'c' };
    EXPECT_EQ(DRAG_WritePromisedFile(folder, "Dragged Data", "txt", data), "Dragged Data.txt");
    // The answer is the bare file name. A taken name gets a number before the extension, starting
    // at 2, and the first file keeps its bytes.
    EXPECT_EQ(DRAG_WritePromisedFile(folder, "Dragged Data", "txt", { 'x' }), "Dragged Data 2.txt");
    EXPECT_EQ(Contents(folder / "Dragged Data.txt"), "abc");
    EXPECT_EQ(Contents(folder / "Dragged Data 2.txt"), "x");
    // An empty extension adds no dot, so this name differs from the two above and needs no number.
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

    // The explicit length of 3 keeps the zero byte inside the string; without it the string would
    // end after the x and be an ordinary name.
    const std::vector<std::string> hostile { "../outside/x", "a/b", ".hidden", "..", "", std::string("x\0y", 3), "x\ny" };
    // A bad base name is refused outright with an empty answer, whereas a bad extension, below, is
    // cleaned and used.
    for (const std::string& base : hostile)
        EXPECT_EQ(DRAG_WritePromisedFile(folder, base, "txt", data), "") << base;
    EXPECT_TRUE(fs::is_empty(folder));

    // An extension keeps no separators, control characters or leading dots.
    EXPECT_EQ(DRAG_SafeExtension("../../outside/x"), "outsidex");
    // The leading dot, the inner tab and the trailing dot go, which leaves t and xt.
    EXPECT_EQ(DRAG_SafeExtension(".t\txt."), "txt");
    EXPECT_EQ(DRAG_WritePromisedFile(folder, "Dragged Data", "/../outside/y", data), "Dragged Data.outsidey");

    // A link planted under the name is passed over, never written through.
    fs::create_symlink(outside / "target", folder / "Dragged Data.txt");
    // The link's target does not exist, so an existence test that follows links would call the
    // name free. It must count as taken, hence the 2.
    EXPECT_EQ(DRAG_WritePromisedFile(folder, "Dragged Data", "txt", data), "Dragged Data 2.txt");
    EXPECT_FALSE(fs::exists(outside / "target"));
    // A folder that is itself a link is refused.
    fs::create_directory_symlink(outside, dir / "linked");
    EXPECT_EQ(DRAG_WritePromisedFile(dir / "linked", "Dragged Data", "txt", data), "");
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST(DragPromisedFiles, TheWaitKeepsTheRunLoopGoingAndCanBeCancelled)
{
    tn::test::HeadlessApp app;
    bool written = false;
    int attempts = 0;
    // The timer fires only if the wait keeps the run loop turning; otherwise written stays false.
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.25, false, [&](NSTimer&) { written = true; });
    const double start = app.now();
    EXPECT_TRUE(DRAG_WaitForPromisedDrop([&] { ++attempts; return written; }, {}));
    // Each attempt follows a pause of 0.1 s: those at 0.1 and 0.2 come before the timer at 0.25,
    // and the one at 0.3 finds the file written.
    EXPECT_EQ(attempts, 3);
    EXPECT_NEAR(app.now() - start, 0.3, 1e-6);

    attempts = 0;
    EXPECT_FALSE(DRAG_WaitForPromisedDrop([&] { ++attempts; return false; }, [&] { return attempts >= 4; }));
    // The fourth attempt makes the cancel condition true, and no fifth follows.
    EXPECT_EQ(attempts, 4);
    attempts = 0;
    EXPECT_FALSE(DRAG_WaitForPromisedDrop([&] { ++attempts; return false; }, {}, 0.1, 600));
    EXPECT_EQ(attempts, 600);
    // The three waits add up: 3, 4 and 600 attempts at 0.1 s each.
    EXPECT_NEAR(app.now() - start, 0.3 + 0.4 + 60.0, 1e-3);
}

}
