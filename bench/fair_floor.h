// The fair floor of a frame: the very calls one shown frame makes, OpenGL and host alike, with
// their recorded arguments, as straight-line code in a shared object of its own that the floor
// benchmark loads, so each call goes through the PLT as the module's do. bench/fair_floor_writer
// writes the code from a recorded frame; the handles it passes (the window, the datarefs) are
// the running host's, filled in by the benchmark.
#pragma once

constexpr int fairFloorMostDatarefs = 64;

struct FairFloorHandles {
    void* window;
    void* datarefs[fairFloorMostDatarefs]; // in the order of FairFloorFrame::datarefNames
};

struct FairFloorFrame {
    const char* const* datarefNames;
    int datarefCount;
    void (*draw)(const FairFloorHandles& handles);
};

// The two frames, exported by the generated shared object as fairFloorGa and fairFloorGlass.
