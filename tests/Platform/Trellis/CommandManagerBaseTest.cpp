/*
 * Runs the undo stack with two kinds of command: ones that reverse themselves, given to Execute,
 * and ones that go back to a stored state, given to DoCommand. Both kinds change test data through
 * a reference, so a single number shows after each step what the manager called. In the snapshot
 * test the manager hands out the ids, the document keeps a value under each, and a factory
 * supplies the one extra snapshot that redo needs to reach the newest state.
 */
#include "Trellis/CommandManagerBase.h"

#include <gtest/gtest.h>

#include <map>

using namespace Vireo;

namespace {
// Undo subtracts without asking whether Do added, so a failing Do has to return before it touches
// target.
struct Add : UndoCommand {
    int& target;
    int by;
    bool fail;
    Add(int& t, int b, bool f = false) : target(t), by(b), fail(f) {}
    Error Do() override { if (fail) return Error(5); target += by; return {}; }
    void Undo() override { target -= by; }
    unistring GetName() const override { return u"Add"; }
};
}

TEST(CommandManagerBase, UndoRedoLimitFailureAndFactory)
{
    int v = 0;
    CommandManagerBase m;
    ASSERT_FALSE(m.Execute(std::make_unique<Add>(v, 1)));
    ASSERT_FALSE(m.Execute(std::make_unique<Add>(v, 10)));
    EXPECT_EQ(m.Execute(std::make_unique<Add>(v, 100, true)).Code(), 5);
    EXPECT_EQ(m.UndoCount(), 2u) << "a failed command is not kept";
    m.Undo();
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(m.CanRedo());
    m.Redo();
    EXPECT_EQ(v, 11);
    // Takes v from 11 back to 1 and leaves the +10 waiting for redo; the +5 that follows makes 6
    // and has to drop it.
    m.Undo();
    ASSERT_FALSE(m.Execute(std::make_unique<Add>(v, 5)));
    EXPECT_FALSE(m.CanRedo()) << "a new command clears redo";
    m.SetLimit(1);
    EXPECT_EQ(m.UndoCount(), 1u);
    // The limit of 1 kept the +5 and let go of the older +1. The first Undo gives 6 - 5 = 1, the
    // second finds nothing to undo and must leave v alone.
    m.Undo();
    m.Undo();
    EXPECT_EQ(v, 1);
    ASSERT_FALSE(m.Execute(std::make_unique<Add>(v, 7)));
    EXPECT_EQ(m.GetUndoName(), u"Add");
    EXPECT_EQ(m.Execute(nullptr).Code(), 3);
    m.Clear();
    EXPECT_FALSE(m.CanUndo());
}

namespace {
// A document of one number whose snapshots are kept by id, as a file keeps them.
struct Doc {
    int value = 0;
    bool dirty = false;
    std::map<uint32_t, int> stored;
};
// A snapshot holds the value from before its command's change: +5 and then +7 store 0 and 5. Undo
// can therefore use the command's own id, while redo needs the id of a later snapshot, which the
// manager passes in.
struct Snap : IUndoCommand {
    Doc& doc;
    int by;
    uint32_t id = 0;
    Snap(Doc& d, int b) : doc(d), by(b) {}
    Error Execute() override { if (by == 0) return Error(1); doc.value += by; doc.dirty = true; return {}; }
    // A missing id makes at throw, where [] would quietly insert a 0 and look like a valid undo to
    // 0.
    Error Unexecute() override { doc.value = doc.stored.at(id); return {}; }
    Error RedoExecute() override { return RedoExecute(id); }
    Error RedoExecute(uint32_t i) override { doc.value = doc.stored.at(i); return {}; }
    Error SaveSnapShot(uint32_t i) override { id = i; doc.stored[i] = doc.value; return {}; }
    void DeleteSnapShot(uint32_t i) override { doc.stored.erase(i); }
    UndoOperations GetOperation() const override { return kUndoMove; }
    void SetOperation(UndoOperations) override {}
    uint32_t GetStorageID() const override { return id; }
    void RestoreDirtyFlag() override {}
    void SetDirtyFlag(bool d) override { doc.dirty = d; }
};
struct Final : IUndoCommmandFactory {
    Doc& doc;
    int made = 0;
    explicit Final(Doc& d) : doc(d) {}
    std::unique_ptr<IUndoCommand> CreateFinalSnapshotCommand(UndoOperations, SnapshotOption) override
    {
        ++made;
        // With a change of 0 this command would fail if executed; it serves only to store the
        // current value, here 12.
        return std::make_unique<Snap>(doc, 0);
    }
};
}

TEST(CommandManagerBase, SnapshotCommandsUndoToTheirSnapshotAndRedoToTheFinalOne)
{
    Doc doc;
    auto factory = std::make_shared<Final>(doc);
    {
        // The manager lives in a block of its own, so that its destructor has run before the last
        // check; doc and factory outlive it.
        CommandManagerBase m;
        m.SetUndoCommandFactory(factory);
        EXPECT_EQ(m.DoCommand(std::make_unique<Snap>(doc, 0)).Code(), 1);
        EXPECT_TRUE(doc.stored.empty()) << "a failed command leaves no snapshot";
        EXPECT_FALSE(m.CanUndo());
        ASSERT_FALSE(m.DoCommand(std::make_unique<Snap>(doc, 5)));
        ASSERT_FALSE(m.DoCommand(std::make_unique<Snap>(doc, 7)));
        EXPECT_EQ(m.GetUndoOperation(), kUndoMove);
        EXPECT_EQ(doc.stored.size(), 2u);
        m.Undo();
        EXPECT_EQ(doc.value, 5);
        EXPECT_EQ(factory->made, 1) << "the newest change gets its final snapshot when first undone";
        EXPECT_TRUE(doc.dirty);
        m.Undo();
        EXPECT_EQ(doc.value, 0);
        EXPECT_FALSE(doc.dirty) << "back at the save point";
        m.Redo();
        m.Redo();
        EXPECT_EQ(doc.value, 12);
        EXPECT_TRUE(doc.dirty);
        // Moves the save point to the value 12. From here an undo makes the document dirty and a
        // redo cleans it, the reverse of the steps above.
        m.UpdateSavePointID();
        m.Undo();
        EXPECT_TRUE(doc.dirty);
        m.Redo();
        EXPECT_FALSE(doc.dirty) << "redone to the saved state";
        EXPECT_EQ(factory->made, 1) << "a final snapshot is taken once";
        m.DeleteLastCommand(true, true);
        EXPECT_EQ(doc.value, 5) << "dropping the newest command restores its snapshot";
        EXPECT_FALSE(m.IsAtSavePoint());
    }
    EXPECT_TRUE(doc.stored.empty()) << "the stack deletes every snapshot it holds";
}
