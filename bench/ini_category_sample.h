/*
 * Builds a synthetic category file in memory, one five-line section per item with CRLF line
 * endings, and lists the four keys every section holds so readers can look each one up by name.
 */
#pragma once
// A category file as the launcher keeps it, with many items: the common input of the INI
// benchmarks, natively and under Wine.
#include <cstdio>
#include <string>
#include <vector>

namespace korvane::bench {

struct CategorySample {
    std::string text;               // the file's bytes
    std::vector<std::string> items; // its section names, in file order
};

inline const std::vector<std::string>& category_sample_keys() {
    static const std::vector<std::string> keys = {"文件位置", "运行参数", "图标位置", "图标hash"};
    return keys;
}

// Names cycle through the 16 programs with i + 1 appended, so every section name is unique (item
// 16 is 记事本17). One item in three uses an ##APP## path, one in four has arguments, and one in five
// has a null icon location.
inline CategorySample make_category_sample(int item_count) {
    static const char* const programs[] = {
        "记事本",   "计算器", "画图",     "微信",     "网易云音乐", "腾讯QQ",   "谷歌浏览器", "迅雷",
        "百度网盘", "钉钉",   "有道词典", "截图工具", "福昕阅读器", "金山文档", "暴风影音",   "礬石查看器"};
    const int program_count = static_cast<int>(sizeof programs / sizeof programs[0]);
    CategorySample sample;
    for (int i = 0; i < item_count; ++i) {
        const std::string program = programs[i % program_count];
        const std::string name = program + std::to_string(i + 1);
        const std::string path = (i % 3 == 0)
                                     ? "##APP##工具\\" + program + "\\" + program + ".exe"
                                     : "C:\\Program Files (x86)\\" + program + "\\" + program + ".exe";
        // Four 8-digit hex numbers plus .ico make 36 characters, which fit the 48-byte buffer with
        // its terminator.
        char hash[48];
        std::snprintf(hash, sizeof hash, "%08x%08x%08x%08x.ico", 0x9e3779b9u * (i + 1), 0x85ebca6bu ^ i,
                      0xc2b2ae35u + i, 0x27d4eb2fu * (i + 7));
        sample.items.push_back(name);
        sample.text += "[" + name + "]\r\n";
        sample.text += "文件位置=" + path + "\r\n";
        sample.text +=
            std::string("运行参数=") + ((i % 4 == 0) ? "--profile 默认 -minimized" : "null") + "\r\n";
        sample.text += "图标位置=" + ((i % 5 == 0) ? std::string("null") : path) + "\r\n";
        sample.text += std::string("图标hash=") + hash + "\r\n";
    }
    return sample;
}

} // namespace korvane::bench
