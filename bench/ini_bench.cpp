// How fast the launcher reads and writes a large category file through the INI engine.
#include "bench/ini_category_sample.h"
#include "core/ini.h"

#include <benchmark/benchmark.h>

namespace korvane::ini {
namespace {

constexpr int item_count = 1000;

// Loading a category: parse, list the items, read the four keys of each.
void BM_IniReadWholeCategory(benchmark::State& state) {
    const bench::CategorySample sample = bench::make_category_sample(item_count);
    for (auto _ : state) {
        const IniDocument document(sample.text);
        const std::vector<std::string> items = document.section_names();
        for (const std::string& item : items) {
            for (const std::string& key : bench::category_sample_keys()) {
                benchmark::DoNotOptimize(document.value(item, key));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * item_count * 4);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sample.text.size()));
}
BENCHMARK(BM_IniReadWholeCategory)->Unit(benchmark::kMicrosecond);

void BM_IniParseOnly(benchmark::State& state) {
    const bench::CategorySample sample = bench::make_category_sample(item_count);
    for (auto _ : state)
        benchmark::DoNotOptimize(IniDocument(sample.text));
}
BENCHMARK(BM_IniParseOnly)->Unit(benchmark::kMicrosecond);

// One edit of an item in the middle of the file (the text is rewritten whole each time).
void BM_IniWriteValueInMiddle(benchmark::State& state) {
    const bench::CategorySample sample = bench::make_category_sample(item_count);
    const std::string& item = sample.items[item_count / 2];
    for (auto _ : state) {
        benchmark::DoNotOptimize(write_value(sample.text, item, "运行参数", "--new 参数"));
    }
}
BENCHMARK(BM_IniWriteValueInMiddle)->Unit(benchmark::kMicrosecond);

// Adding an item: a new section at the end, found missing only after a scan of every line.
void BM_IniWriteNewItem(benchmark::State& state) {
    const bench::CategorySample sample = bench::make_category_sample(item_count);
    for (auto _ : state) {
        benchmark::DoNotOptimize(write_value(sample.text, "新项目", "文件位置", "C:\\新项目.exe"));
    }
}
BENCHMARK(BM_IniWriteNewItem)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvane::ini
