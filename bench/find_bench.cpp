// Finding by typing: one keystroke filters 10,000 items in 50 categories (the keys are made
// once, outside the timed loop), for searches of 1, 2 and 4 letters, a full spelling, typed
// ASCII and Chinese from an input method; and the making of the 10,000 keys itself.
#include <benchmark/benchmark.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "find/matching.h"

namespace {

using namespace korvane::find;

constexpr int kItems = 10000;
constexpr int kCategories = 50;

// Names of the kind a launcher holds: program names in Chinese, in English, or both, some
// with a version.
std::vector<std::string> item_names(int count) {
    static const char* const chinese[] = {
        "记事本",   "计算器",   "画图",   "注册表编辑器", "命令提示符", "任务管理器", "控制面板", "音乐",
        "视频",     "播放器",   "浏览器", "输入法",       "文件管理",   "截图工具",   "远程桌面", "设备",
        "磁盘清理", "系统还原", "网易云", "百度网盘",     "微信",       "腾讯会议",   "钉钉",     "阿里旺旺",
        "迅雷",     "金山文档", "搜狗",   "银行助手",     "快乐",       "重庆",       "长城",     "下载",
        "安装",     "卸载",     "更新",   "编辑器",       "开发",       "工具",       "助手",     "专业版",
    };
    static const char* const ascii[] = {
        "QQ",     "WeChat", "Photoshop", "Visual Studio", "Code", "Notepad++", "7-Zip", "Chrome",
        "Office", "Word",   "Excel",     "PowerPoint",    "VLC",  "Steam",     "Git",   "Python",
    };
    std::mt19937 random(20240607);
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::string name;
        switch (random() % 4) {
        case 0: // 记事本
            name = chinese[random() % std::size(chinese)];
            break;
        case 1: // 网易云音乐
            name =
                std::string(chinese[random() % std::size(chinese)]) + chinese[random() % std::size(chinese)];
            break;
        case 2: // QQ音乐
            name = std::string(ascii[random() % std::size(ascii)]) + chinese[random() % std::size(chinese)];
            break;
        default: // Photoshop 2021
            name =
                std::string(ascii[random() % std::size(ascii)]) + " " + std::to_string(2015 + random() % 10);
            break;
        }
        names.push_back(name);
    }
    return names;
}

const std::vector<std::vector<MatchKey>>& catalogue_keys() {
    static const std::vector<std::vector<MatchKey>> keys = [] {
        std::vector<std::vector<MatchKey>> categories(kCategories);
        std::vector<std::string> names = item_names(kItems);
        for (int i = 0; i < kItems; ++i) {
            categories[i % kCategories].push_back(make_match_key(names[i]));
        }
        return categories;
    }();
    return keys;
}

void filter_keystroke(benchmark::State& state, const char* search) {
    const auto& categories = catalogue_keys();
    std::size_t found = 0;
    for (auto _ : state) {
        auto items = find_items(categories, 7, make_query(search));
        found = items->size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(filter_keystroke, one_letter, "j")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(filter_keystroke, two_letters, "js")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(filter_keystroke, four_letters, "zcbb")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(filter_keystroke, full_spelling, "jishiben")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(filter_keystroke, ascii_word, "note")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(filter_keystroke, chinese, "管理")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(filter_keystroke, no_match, "xqzv")->Unit(benchmark::kMicrosecond);

void make_keys(benchmark::State& state) {
    const std::vector<std::string> names = item_names(kItems);
    for (auto _ : state) {
        std::vector<MatchKey> keys;
        keys.reserve(names.size());
        for (const std::string& name : names) {
            keys.push_back(make_match_key(name));
        }
        benchmark::DoNotOptimize(keys);
    }
    state.counters["items"] = kItems;
}
BENCHMARK(make_keys)->Unit(benchmark::kMillisecond);

// The same keystrokes with the items ordered by how much they were started: `used` of the
// 10,000 items have a rank (the usage file keeps at most 2,000), five of them were started from
// the search text itself. Compare with filter_keystroke for what the ordering adds.
void ranked_keystroke(benchmark::State& state, const char* search) {
    const auto& categories = catalogue_keys();
    const int used = static_cast<int>(state.range(0));
    std::vector<std::vector<double>> ranks(categories.size());
    std::mt19937 random(7);
    for (std::size_t k = 0; k < categories.size(); ++k) {
        ranks[k].assign(categories[k].size(), 0.0);
    }
    for (int i = 0; i < used; ++i) {
        const std::size_t k = random() % categories.size();
        ranks[k][random() % ranks[k].size()] = 900.0 + (random() % 1000) / 100.0;
    }
    UseRanks use;
    use.items = &ranks;
    for (int i = 0; i < 5; ++i) {
        use.for_text.push_back({{i, 0}, 899.0 + i});
    }
    std::size_t found = 0;
    for (auto _ : state) {
        auto items = find_items(categories, 7, make_query(search), use);
        found = items->size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["used"] = used;
}
BENCHMARK_CAPTURE(ranked_keystroke, one_letter, "j")->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ranked_keystroke, two_letters, "js")->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ranked_keystroke, full_spelling, "jishiben")->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ranked_keystroke, ascii_word, "note")->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
