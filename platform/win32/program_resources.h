#pragma once
// Resource ids of Korvane.exe, shared by its resource script (app/Korvane.rc.in) and the code
// that loads them. Plain defines: the resource compiler reads this file too.

// The application icon: the group the shell shows for the program, the smallest id so that it
// is the first group. The notification area shows its image of the small-icon size.
#define KORVANE_APPLICATION_ICON 1
