#pragma once
// Loading the open category's items and painting the window take turns: a load gives way to a
// paint in progress, and a paint started while a load is under way shows nothing (the load's
// own paint shows its result). A box shown in the middle of either runs a message loop of its
// own, which can start the other. The catalogue owns the loads; the window marks its paints.
namespace korvane {

struct FrameGate {
    bool painting = false;
    bool loading = false;
};

// Marks a paint in progress for as long as it lives.
class PaintingScope {
  public:
    explicit PaintingScope(FrameGate& gate) : gate_(gate) { gate_.painting = true; }
    ~PaintingScope() { gate_.painting = false; }
    PaintingScope(const PaintingScope&) = delete;
    PaintingScope& operator=(const PaintingScope&) = delete;

  private:
    FrameGate& gate_;
};

} // namespace korvane
