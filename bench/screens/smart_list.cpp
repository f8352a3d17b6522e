// A lobby's full game list: a smart list of 10,000 rows of five columns (texts, numbers and
// times) sorted by each column in turn and laid out, and a scroll through it page by page, each
// step drawn through the renderer on the null drawing device.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "core/base/random.h"
#include "core/gfx/device.h"
#include "core/render/renderer.h"
#include "platform/gfx/null_gfx_device.h"
#include "ui/controls/buttons/buttons_file.h"
#include "ui/controls/lists/smart_list.h"
#include "ui/controls/lists/table_item.h"

namespace {

namespace gfx = plat::gfx;

// The null device, its renderer and the records the rows and the scroll bar are drawn from.
struct NullListStage {
    // The device is brought up before the renderer, which is built on a reference to it, and the
    // records are parsed before any list is drawn.
    NullListStage() {
        gfx::NullSystemConfig config;
        config.adapters.push_back(gfx::DefaultNullAdapter());
        device = std::make_unique<enDevice>(std::make_unique<gfx::NullSystem>(config), nullptr, nullptr);
        device->init(true, 1024, 768);
        renderer = std::make_unique<enRenderer>(*device);
        for (const wchar_t* line :
             {L"tolv_listitem_left 0 0 8 29 l.dds", L"tolv_listitem_mid 0 0 8 29 m.dds",
              L"tolv_listitem_right 0 0 8 29 r.dds", L"tolv_scroll_up 0 0 20 20 u.dds",
              L"tolv_scroll_down 0 0 20 20 d.dds", L"tolv_brief_slider 0 0 20 20 k.dds"})
            ParseButtonLine(line);
    }
    // Flushes what the list's Draw queued, then drops the calls the null device has recorded, so
    // that they don't pile up from one iteration to the next.
    void Frame() {
        renderer->flushDrawLists(false);
        if (auto* null = static_cast<gfx::NullDevice*>(device->d3dDevice())) null->clearCalls();
    }
    // Declared before the renderer so that it is destroyed after it: members go in reverse order.
    std::unique_ptr<enDevice> device;
    std::unique_ptr<enRenderer> renderer;
};

// The caller gets a raw pointer and ends it with Destroy(). The fixed seed gives both benchmarks
// the same rows.
XSmartListCtrl* GameList(long rows) {
    auto* list = new XSmartListCtrl(700, 29 * 20, 0, false, 4);
    const int32_t widths[] = {30, 20, 15, 20, 15};
    const int32_t flags[] = {kCellLeft, kCellLeft, kCellRight, kCellCentred, kCellRight};
    XSrand(2718);
    for (long i = 0; i < rows; ++i) {
        XListItemData cells[5];
        std::wstring name;
        // The string has 11 letters, so the remainder never picks its terminating null.
        for (int c = 0; c < 8; ++c) name.push_back(static_cast<wchar_t>("abcdefghXYZ"[XRand() % 11]));
        cells[0].SetText(name, kNoGroup, 0);
        // Of 10,000 rows 20 get the pinned key (0, 500, up to 9500); of 200 only row 0.
        if (i % 500 == 0) cells[0].key1 = kPinnedKey;
        cells[1].SetTextA("player" + std::to_string(XRand() % 900), kNoGroup, 0);
        cells[2].SetInt(XRand() % 3000 - 1000);
        cells[3].SetTimes(static_cast<int64_t>(XRand()) * 40, kNoGroup, true, 0);
        cells[4].SetInt(XRand() % 12);
        // Set after SetInt, so that key1 ends as 0, 1 or 2 whatever the cell's number is.
        cells[4].key1 = XRand() % 3;
        list->AddItems(cells, widths, flags);
    }
    list->Relayout();
    return list;
}

void BM_SmartListSortAndLayout(benchmark::State& state) {
    NullListStage stage;
    const long rows = BenchSize(10000, 200);
    XSmartListCtrl* list = GameList(rows);
    int32_t step = 0;
    for (auto _ : state) {
        // Steps 0 to 4 sort columns 0 to 4 with true, steps 5 to 9 with false; step 7, for
        // example, sorts column 2 with false. Each sort starts from the order the previous one
        // left.
        list->SortByColumn(step % 5, (step / 5) % 2 == 0);
        list->Draw();
        stage.Frame();
        ++step;
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = static_cast<double>(rows);
    list->Destroy();
}

void BM_SmartListScroll(benchmark::State& state) {
    NullListStage stage;
    const long rows = BenchSize(10000, 200);
    XSmartListCtrl* list = GameList(rows);
    const int32_t page = list->GetRowsPerPage();
    long pages = 0;
    for (auto _ : state) {
        // Full pages only: 200 rows at 30 a page would give starts 0 to 150, six pages, and leave
        // out the last 20 rows.
        for (int32_t first = 0; first + page <= list->GetRowCount(); first += page) {
            list->OnScroll(first);
            list->Draw();
            stage.Frame();
            ++pages;
        }
        list->OnScroll(0);
    }
    // Counts the pages of all iterations, while the counter below gives those of one pass.
    state.SetItemsProcessed(pages);
    state.counters["pages"] = static_cast<double>(rows / page);
    list->Destroy();
}

BENCHMARK(BM_SmartListSortAndLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmartListScroll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
