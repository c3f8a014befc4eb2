// Writes the launcher's icon file for the resource compiler: make_icon OUTPUT.ico
// Built for the machine that builds, so a cross build runs it too.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/icon/launcher_icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
        return 2;
    }
    const std::string icon = korvane::icon::encode_launcher_icon();
    if (icon.empty()) {
        std::fprintf(stderr, "make_icon: an image of the icon could not be encoded\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(icon.data(), static_cast<std::streamsize>(icon.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
