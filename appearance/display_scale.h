#pragma once
// The window's display scale: its DPI, and the one rule that turns a measure given at 96 DPI
// into the window's pixels. The launcher holds the one DisplayScale and sets it from the
// window's DPI; the catalogue's cells, the layout, painting and the hit tests read it. The
// type and its rounding are plain values of core/, which the system layer's own windows use
// for their own DPI.
#include "core/display_scale.h"
