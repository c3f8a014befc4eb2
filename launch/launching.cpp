#include "launch/launching.h"

namespace korvane {

void open_item(Launcher&, int) {} // starting items comes with the launching commands

} // namespace korvane
