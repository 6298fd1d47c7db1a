// The patient form in layout mode with 10,000 small rectangles, 1,000 of
// them selected, and 2,000 placed guides. Prints three ratios:
// - a drag step of the selection (the move with its snapping and guides,
//   then the frame drawn) against an idle frame (goal: at most 1.5);
// - snapping the selection's rectangle against all of it, against snapping
//   among 10 objects and 10 guides (goal: at most 3);
// - the undo snapshot of the layout against writing the same objects as rows
//   straight into SQLite in one transaction (goal: at most 1.5).

#include "Quick.h"
#include "DocumentSession.h"
#include "PatientsFile.h"
#include "RatioReporter.h"
#include "ScrollFrame.h"

#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/SnappingManager.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ScrollView.h"
#include "Lattice/ViewSystem.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "text/XGraphicsTextEmulation.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace {

// The scroller's frame and the image surfaces share this size, so one drawn frame covers the whole
// visible area.
constexpr double kWidth = 720, kHeight = 600;
// Quick mode: a tenth of the objects, selection and guides.
const int kObjects = int(tn::bench::Size(10000, 1000)), kSelected = int(tn::bench::Size(1000, 100)),
          kGuides = int(tn::bench::Size(2000, 200));
// The small side of the snap ratio; unlike the counts above, these stay the same in quick mode.
constexpr int kFewObjects = 10, kFewGuides = 10;
// Shared by Populate and SnapOnce, so that the match rectangles lie on the same grid as the
// objects in the layout.
constexpr int kColumns = 100;

using LO = Vireo::LayoutObject;
using tn::bench::DocumentSession;
using tn::bench::Fail;
using tn::bench::PatientsFile;

// One window serves every benchmark here, so each has to leave the selection, its position and the
// guides as it found them.
struct LayoutModeWindow {
    DocumentSession session;
    Vireo::DBFileUserPtr file;
    // A plain pointer to the window opened through the session; the destructor closes it there
    // instead of deleting it.
    TNDocWindow* window = nullptr;
    XGraphicsTextEmulation text;
    std::filesystem::path baselinePath;
    sqlite3* baseline = nullptr;
    // Keys collected by Populate and held back until the views exist, when the constructor hands
    // them to SetSelection in one call.
    std::set<LO::Key> toSelect;

    LayoutModeWindow()
    {
        const std::filesystem::path patients = PatientsFile(1000);
        // The open and mode calls give a true value on failure, so the body of each such test is
        // the error path.
        if (session.OpenFileUser(file, { patients }))
            Fail("cannot open the patients file");
        auto* fu = dynamic_cast<Vireo::TNFileUser*>(file.get());
        auto layout = fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form");
        Vireo::TNWindowModel* model = nullptr;
        // The null test comes first, so that GetKey is reached only with a layout that was found.
        if (!layout || session.OpenWindow(*fu, layout->GetKey(), nullptr, nullptr, 0, &model))
            Fail("cannot open the patient form");
        window = dynamic_cast<TNDocWindow*>(model);
        window->GetScrollerViewController()->SetFrame({ 0, 0, kWidth, kHeight });
        // The left side runs first: the layout is opened only after the switch to layout mode has
        // succeeded.
        if (window->SetUserMode(Vireo::DataEntryView::kLayoutMode) || window->OpenLayout(true))
            Fail("cannot open the layout for editing");
        Populate();
        // Populate adds straight to the object store, so the views are marked and rebuilt here
        // before anything is selected.
        window->MarkLayoutViewForRebuild();
        window->RebuildLayoutViewIfNeeded();
        window->UpdateWindow();
        // Selected after the views are made: a rebuild selects view by view.
        Selection().SetSelection(toSelect);
        // The guides last: every selected view installs the layers again.
        SetGuides(kGuides);
        Selection().InstallViews();
        window->UpdateWindow();
        // A lost object or guide would make the work smaller and the ratios look better than they
        // are, so both counts must match exactly.
        if (Selection().GetSelectedKeys().size() != size_t(kSelected)
            || window->GetLayout()->GetGuideList().GetCount() != kGuides)
            Fail("the layout lost its objects or guides");

        // A file left from an earlier run would already hold the table, and CREATE TABLE would
        // then fail.
        baselinePath = patients.parent_path() / "layoutmode-rows.sqlite";
        std::filesystem::remove(baselinePath);
        if (sqlite3_open(baselinePath.c_str(), &baseline) != SQLITE_OK
            || sqlite3_exec(baseline,
                   "CREATE TABLE objects (key INTEGER PRIMARY KEY, container INTEGER, kind INTEGER, flags INTEGER, "
                   "top INTEGER, left INTEGER, bottom INTEGER, right INTEGER)",
                   nullptr, nullptr, nullptr)
                != SQLITE_OK)
            Fail("cannot make the SQLite baseline");
    }

    // Takes things down from the outside in: the baseline first, then the property proxies, the
    // window, its released views, the file and last the view system.
    ~LayoutModeWindow()
    {
        // The connection is closed before its file is removed.
        sqlite3_close(baseline);
        std::filesystem::remove(baselinePath);
        // These proxies are reached through static getters and not through the window, so they are
        // emptied before the window closes.
        PropGroupProxy::GetSelectionPropsProxy().SetPropGroup(nullptr);
        PropGroupProxy::GetDocWindowPropsProxy().SetPropGroup(nullptr);
        session.CloseWindow(*window, true);
        ViewSystem::ForceFlushAutoReleasedViews();
        session.CloseFileUser(file);
        ViewSystem::Reset();
    }

    SelectionViewManager& Selection() { return *window->GetSelectionViewManager(); }

    // Rectangles of 5 by 4 on a 7 by 5 pitch, 100 to a row; every tenth to be selected.
    void Populate()
    {
        Vireo::TNLayout& layout = *window->GetLayout();
        Vireo::LayoutObjectStore& store = layout.GetObjectStore();
        for (int i = 0; i < kObjects; ++i) {
            auto shape = std::make_unique<Vireo::ShapeLayoutObject>(LO::kRectangle);
            // With 10,000 objects the last one, i = 9,999, is in row 99 and column 99: top 505,
            // left 703, bottom 509, right 708. The whole grid thus fits the 720 by 600 frame and
            // stays far inside the int16_t range.
            const int16_t top = int16_t(10 + 5 * (i / kColumns)), left = int16_t(10 + 7 * (i % kColumns));
            shape->SetBounds({ top, left, int16_t(top + 4), int16_t(left + 5) });
            LO::Key key = 0;
            if (store.AddObject(std::move(shape), LO::kNoObjectKey, &key))
                Fail("cannot add an object");
            // The step is 10 in both modes (10,000 / 1,000 and 1,000 / 100). The division must
            // come out even, or the number of keys would differ from kSelected and the
            // constructor's check would fail.
            if (i % (kObjects / kSelected) == 0)
                toSelect.insert(key);
        }
    }

    // Replaces all guides of the layout, so the count afterwards is exactly the one given,
    // whatever was there before.
    void SetGuides(int count)
    {
        Vireo::GuideList& guides = window->GetLayout()->GetGuideList();
        while (guides.GetCount() > 0)
            guides.Remove(0);
        for (int i = 0; i < count; ++i) {
            Vireo::TGuide guide;
            guide.type = i % 2 ? Vireo::TGuide::kHorizontal : Vireo::TGuide::kVertical;
            // The integer i / 2 gives a vertical and a horizontal guide the same position. For
            // 2,000 guides the pairs are 0.7 apart, from 3 to 702.3; for 10 they are 140 apart,
            // from 3 to 563.
            guide.position = 3 + (i / 2) * 700.0 / (count / 2.0);
            guides.Add(guide);
        }
    }

    // Both the idle and the drag benchmark draw through here, so their ratio shows what the move
    // adds to a frame.
    void IdleFrame(cairo_surface_t* surface)
    {
        window->OnIdle(false);
        window->UpdateWindow();
        ScrollView& scroll = *window->GetScrollerViewController()->GetScrollView();
        tn::bench::DrawScrollFrame(scroll, surface, text);
    }

    // The objects of the window's layout as plain rows, replaced in one transaction.
    void WriteRows()
    {
        // The old rows go in the same transaction; without the delete, the second pass would
        // collide with the primary keys of the first.
        sqlite3_exec(baseline, "BEGIN; DELETE FROM objects", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(baseline, "INSERT INTO objects VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
        for (const LO* o : window->GetLayout()->GetObjectStore().GetAllObjects()) {
            const Vireo::XRect& b = o->GetBounds();
            const int64_t values[] = { o->GetKey(), o->GetContainer(), o->GetKind(), o->GetFlags(), b.top, b.left,
                b.bottom, b.right };
            // SQLite numbers its parameters from 1, hence i + 1; the order of the values follows
            // the columns of the table.
            for (int i = 0; i < 8; ++i)
                sqlite3_bind_int64(insert, i + 1, values[i]);
            sqlite3_step(insert);
            // The statement is compiled once and must be reset before it can be bound and stepped
            // for the next object.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        // The commit belongs to the measured time, since this is where the transaction is made
        // durable.
        sqlite3_exec(baseline, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// Made in main before the benchmarks run and reset there, so the teardown does not wait for static
// destruction.
std::unique_ptr<LayoutModeWindow> gWindow;

void BM_IdleFrame(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth), int(kHeight));
    // One frame outside the loop takes up work left pending by earlier steps, so that it is not
    // timed.
    gWindow->IdleFrame(surface);
    for (auto _ : state)
        gWindow->IdleFrame(surface);
    cairo_surface_destroy(surface);
}

void BM_DragStep(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth), int(kHeight));
    SelectionViewManager& selection = gWindow->Selection();
    const Vireo::CoordPoint start { 200, 100 };
    // Opens the drag; the moves in the loop belong to it until DidMovedSelection ends it.
    selection.WillMoveSelection(start);
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Odd steps go to (203, 102) and even ones back to (200, 100). Every step therefore moves
        // the selection, yet it never drifts however many iterations run.
        selection.MoveSelection(start, { start.x + (step % 2 ? 3 : 0), start.y + (step % 2 ? 2 : 0) }, 0);
        gWindow->IdleFrame(surface);
    }
    // Back where it started: the drag ends without a change.
    selection.MoveSelection(start, start, 0);
    selection.DidMovedSelection();
    cairo_surface_destroy(surface);
}

// Snapping the selection's rectangle by a small movement.
void SnapOnce(benchmark::State& state, int objects, int guides)
{
    // Filling the match list, placing the guides and measuring the rectangle all happen before the
    // loop, so only Snap is timed.
    SnappingManager& snapping = gWindow->Selection().GetSnappingManager();
    std::vector<SnappingManager::MatchObject> matches;
    for (int i = 0; i < objects; ++i)
        matches.push_back({ { 10.0 + 7 * (i % kColumns), 10.0 + 5 * (i / kColumns), 5, 4 } });
    snapping.SetMatchObjects(matches);
    gWindow->SetGuides(guides);
    const Vireo::CoordRect rect = gWindow->Selection().GetSelectionBoundingRect(false);
    Vireo::CoordPoint result;
    for (auto _ : state)
        benchmark::DoNotOptimize(snapping.Snap(0x7F, rect, SnappingManager::kMaximum, { 1.5, 1 }, false, result));
    // The window is shared, so the full number of guides is put back for whatever runs next.
    gWindow->SetGuides(kGuides);
}

void BM_SnapAll(benchmark::State& state) { SnapOnce(state, kObjects, kGuides); }

void BM_SnapFew(benchmark::State& state) { SnapOnce(state, kFewObjects, kFewGuides); }

void BM_Snapshot(benchmark::State& state)
{
    // The key is built once and every iteration saves under it, so the loop times the snapshot
    // alone.
    Vireo::HBAbstractKey key = Vireo::HBAbstractKey::Byte(LMU_Command::kLayoutUndo);
    key.Append(Vireo::HBAbstractKey::UInt32(0xBE7C));
    for (auto _ : state)
        if (LMU_Command::LAY_SaveObjects(*gWindow->window, key))
            Fail("the snapshot was not stored");
}

void BM_SQLiteRows(benchmark::State& state)
{
    for (auto _ : state)
        gWindow->WriteRows();
}

// Five repetitions are run and only their aggregates reported. The function names given here are
// also the names main looks up in the reporter.
#define TN_REPEATED(b) BENCHMARK(b)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once)
TN_REPEATED(BM_IdleFrame);
TN_REPEATED(BM_DragStep);
TN_REPEATED(BM_SnapAll);
TN_REPEATED(BM_SnapFew);
TN_REPEATED(BM_Snapshot);
TN_REPEATED(BM_SQLiteRows);

void PrintRatio(const char* what, double goal, double numerator, double denominator)
{
    // Without a time for the denominator nothing is printed, which avoids a division by zero.
    if (denominator > 0)
        std::printf("%s (goal: at most %.1f): %.3f\n", what, goal, numerator / denominator);
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Built after the flags are parsed and before any benchmark runs, because the benchmark
    // functions use gWindow without testing it.
    gWindow = std::make_unique<LayoutModeWindow>();
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    PrintRatio("drag step / idle frame", 1.5, reporter.Time("BM_DragStep"), reporter.Time("BM_IdleFrame"));
    PrintRatio("snap among 10,000 objects and 2,000 guides / among 10 and 10", 3, reporter.Time("BM_SnapAll"),
        reporter.Time("BM_SnapFew"));
    PrintRatio("snapshot / rows into SQLite", 1.5, reporter.Time("BM_Snapshot"), reporter.Time("BM_SQLiteRows"));
    // Flushed before the teardown, so the ratios are already out while the window is being closed.
    std::fflush(stdout);
    gWindow.reset();
    // Only the reporter's failed flag sets the exit code; a ratio above its goal is printed but
    // does not fail the run.
    return reporter.failed ? 1 : 0;
}
