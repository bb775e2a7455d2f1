// No allocation per frame: once started, the module draws every frame (the splash, either panel,
// shown or hidden) from its own records without touching the heap. Every allocation of the process
// is counted while the draw callback runs, with the host's recording off and OpenGL going to a
// sink that keeps nothing: the host then allocates nothing of its own, so any count is the
// module's.
#include "tests/support/allocation_counter.h"
#include "tests/support/host_session.h"
#include "tests/support/reference_interface.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

namespace {

constexpr const char* viewType = "sim/graphics/view/view_type";

// Counted while the function runs.
template <typename Body> int64_t allocationsDuring(Body body) {
    const int64_t before = allocationsSoFar();
    body();
    return allocationsSoFar() - before;
}

// Calls the allocation function a module loaded later would bind to, and releases its memory
// the matching way; false when it gave no memory.
template <typename Function, typename... Arguments>
bool allocateThroughSymbol(const char* symbol, void (*release)(void*), Arguments... arguments) {
    void* pointer = reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, symbol))(arguments...);
    release(pointer);
    return pointer != nullptr;
}

void releaseWithFree(void* pointer) {
    std::free(pointer);
}
void releaseWithDelete(void* pointer) {
    ::operator delete(pointer);
}
void releaseWithArrayDelete(void* pointer) {
    ::operator delete[](pointer);
}
void releaseAligned(void* pointer) {
    ::operator delete (pointer, std::align_val_t{64});
}
void releaseArrayAligned(void* pointer) {
    ::operator delete[](pointer, std::align_val_t{64});
}

using Plain = void*(size_t);
using NoThrow = void*(size_t, const std::nothrow_t&);
using Aligned = void*(size_t, std::align_val_t);
using AlignedNoThrow = void*(size_t, std::align_val_t, const std::nothrow_t&);
constexpr std::align_val_t sixtyFour{64};

// The counter sees each allocation function as a module finds it, or the frame test could pass
// while counting nothing.
TEST(FrameAllocation, EveryAllocationFunctionAModuleCallsIsCounted) {
    struct Allocator {
        const char* symbol;
        bool (*allocate)(const char* symbol);
    };
    const Allocator allocators[] = {
        {"malloc",
         [](const char* s) {
             return allocateThroughSymbol<Plain>(s, releaseWithFree, size_t{24});
         }},
        {"calloc",
         [](const char* s) {
             return allocateThroughSymbol<void*(size_t, size_t)>(s, releaseWithFree, size_t{3},
                                                                 size_t{8});
         }},
        {"realloc",
         [](const char* s) {
             return allocateThroughSymbol<void*(void*, size_t)>(
                 s, releaseWithFree, static_cast<void*>(nullptr), size_t{24});
         }},
        {"memalign",
         [](const char* s) {
             return allocateThroughSymbol<void*(size_t, size_t)>(s, releaseWithFree, size_t{64},
                                                                 size_t{24});
         }},
        {"aligned_alloc",
         [](const char* s) {
             return allocateThroughSymbol<void*(size_t, size_t)>(s, releaseWithFree, size_t{64},
                                                                 size_t{64});
         }},
        {"posix_memalign",
         [](const char* s) {
             void* pointer = nullptr;
             using Function = int(void**, size_t, size_t);
             reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, s))(&pointer, 64, 24);
             std::free(pointer);
             return pointer != nullptr;
         }},
        // operator new and new[], their nothrow forms, and the aligned forms of each.
        {"_Znwm",
         [](const char* s) {
             return allocateThroughSymbol<Plain>(s, releaseWithDelete, size_t{24});
         }},
        {"_Znam",
         [](const char* s) {
             return allocateThroughSymbol<Plain>(s, releaseWithArrayDelete, size_t{24});
         }},
        {"_ZnwmRKSt9nothrow_t",
         [](const char* s) {
             return allocateThroughSymbol<NoThrow>(s, releaseWithDelete, size_t{24},
                                                   std::cref(std::nothrow));
         }},
        {"_ZnamRKSt9nothrow_t",
         [](const char* s) {
             return allocateThroughSymbol<NoThrow>(s, releaseWithArrayDelete, size_t{24},
                                                   std::cref(std::nothrow));
         }},
        {"_ZnwmSt11align_val_t",
         [](const char* s) {
             return allocateThroughSymbol<Aligned>(s, releaseAligned, size_t{24}, sixtyFour);
         }},
        {"_ZnamSt11align_val_t",
         [](const char* s) {
             return allocateThroughSymbol<Aligned>(s, releaseArrayAligned, size_t{24}, sixtyFour);
         }},
        {"_ZnwmSt11align_val_tRKSt9nothrow_t",
         [](const char* s) {
             return allocateThroughSymbol<AlignedNoThrow>(s, releaseAligned, size_t{24}, sixtyFour,
                                                          std::cref(std::nothrow));
         }},
        {"_ZnamSt11align_val_tRKSt9nothrow_t",
         [](const char* s) {
             return allocateThroughSymbol<AlignedNoThrow>(s, releaseArrayAligned, size_t{24},
                                                          sixtyFour, std::cref(std::nothrow));
         }},
    };
    for (const Allocator& allocator : allocators) {
        SCOPED_TRACE(allocator.symbol);
        ASSERT_NE(dlsym(RTLD_DEFAULT, allocator.symbol), nullptr);
        bool gaveMemory = false;
        EXPECT_EQ(allocationsDuring([&] { gaveMemory = allocator.allocate(allocator.symbol); }), 1);
        EXPECT_TRUE(gaveMemory);
    }
}

struct FrameCase {
    const char* name;
    bool glass;
    bool shown;
    float elapsedSeconds; // under 10 s the splash shows
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameAllocation : public testing::TestWithParam<FrameCase> {};

// Frame after frame with every value changing in between (set while nothing is counted), so the
// counters roll, the tapes scroll, the lamps and the flight director come and go.
TEST_P(FrameAllocation, FramesAllocateNothing) {
    const FrameCase& c = GetParam();
    hosttest::HostSession session;
    simhost::setInt(viewType, 1017);
    simhost::setElapsedTime(c.elapsedSeconds);
    ASSERT_EQ(session.start(), 1);
    if (c.glass) {
        session.press(reference::command::select);
    }
    if (!c.shown) {
        simhost::setInt(viewType, 1000);
    }
    session.drawFrame(); // the first frame after a change may place the window

    const XPLMWindowID window = session.window();
    const simhost::WindowInfo info = *simhost::window(window);
    simhost::setRecording(false);
    int64_t total = 0;
    for (int k = 0; k < 40; ++k) {
        const float f = static_cast<float>(k);
        for (const reference::Dataref& dataref : reference::datarefs) {
            const std::string name = dataref.name;
            if (name == viewType) {
                continue;
            }
            if (dataref.read == reference::DatarefRead::integer) {
                simhost::setInt(name, k % 3);
            } else if (dataref.read == reference::DatarefRead::single) {
                simhost::setFloat(name, f * 137.25f - 900.0f);
            } else {
                simhost::setFloatArray(name, {f / 40.0f, 1.0f, 0.0f});
            }
        }
        simhost::setElapsedTime(c.elapsedSeconds + 0.25f * f);
        total += allocationsDuring([&] { info.draw(window, info.refcon); });
    }
    simhost::setRecording(true);
    EXPECT_EQ(total, 0) << "allocations in 40 frames";
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameAllocation,
                         testing::Values(FrameCase{"Splash", false, true, 2.0f},
                                         FrameCase{"GaShown", false, true, 20.0f},
                                         FrameCase{"GaHidden", false, false, 20.0f},
                                         FrameCase{"GlassShown", true, true, 20.0f},
                                         FrameCase{"GlassHidden", true, false, 20.0f}),
                         [](const testing::TestParamInfo<FrameCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
