// Every heap allocation of the process, counted: the C library's allocation functions and every
// operator new are replaced by ones that count and then allocate as the C library does. Under the
// address sanitizer, which owns the allocator, its hooks count instead.
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace {

// Constant-initialised, so allocations made by static initialisers in other files are counted and
// never wiped by a later initialisation.
std::atomic<int64_t> allocationCount{0};

// Runs inside malloc itself, so it must not allocate, or it would recurse. Relaxed order is enough
// because only the total matters and no other data is published through it.
void countAllocation() {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

int64_t allocationsSoFar() {
    return allocationCount.load(std::memory_order_relaxed);
}

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer owns the allocator; its hooks see every allocation through it. (Declared here:
// GCC ships the runtime without the header.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));

namespace {
void onSanitizerMalloc(const volatile void*, size_t) {
    countAllocation();
}
// The install call takes a pair of hooks; releasing memory leaves the count as it is.
void onSanitizerFree(const volatile void*) {}
// The constant exists for its initialiser, which installs the hooks during static initialisation.
[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(onSanitizerMalloc, onSanitizerFree);
} // namespace

#else

// The C library's own entry points, under the names glibc exports them for wrappers like these.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);

// Calls the C library's own entry point, since calling malloc by name here would come straight
// back to this function.
void* malloc(size_t size) {
    countAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    countAllocation();
    return __libc_calloc(count, size);
}
// Each call counts as one allocation, even when the block shrinks or stays where it is.
void* realloc(void* pointer, size_t size) {
    countAllocation();
    return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size) {
    countAllocation();
    // A power of two shares no bits with the number below it: 16 & 15 is 0 and passes, while 24 &
    // 23 is 16 and is refused. Zero already fails the size comparison. A refused call has been
    // counted by then.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
        return 22; // EINVAL
    }
    void* pointer = __libc_memalign(alignment, size);
    // On failure the caller's pointer is left untouched; the error is the return value, not errno.
    if (pointer == nullptr) {
        return 12; // ENOMEM
    }
    *result = pointer;
    return 0;
}
}

namespace {
// Shared by every form of operator new. It goes to the C library directly instead of through the
// malloc above, so one new expression adds one to the count, not two.
void* allocateOrNull(size_t size, size_t alignment) {
    countAllocation();
    // operator new must return a non-null pointer for a zero-size request that succeeds, so one
    // byte is asked for.
    const size_t bytes = size == 0 ? 1 : size;
    // The C library's malloc already aligns for max_align_t; only stricter requests need memalign.
    return alignment <= alignof(std::max_align_t) ? __libc_malloc(bytes)
                                                  : __libc_memalign(alignment, bytes);
}
// Turns a null result into the exception that the throwing forms promise; the nothrow forms call
// allocateOrNull and hand the null on.
void* allocateOrThrow(size_t size, size_t alignment) {
    if (void* pointer = allocateOrNull(size, alignment)) {
        return pointer;
    }
    throw std::bad_alloc();
}
constexpr size_t plain = alignof(std::max_align_t);
} // namespace

void* operator new(size_t size) {
    return allocateOrThrow(size, plain);
}
void* operator new[](size_t size) {
    return allocateOrThrow(size, plain);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, plain);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, plain);
}
void* operator new(size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<size_t>(alignment));
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, static_cast<size_t>(alignment));
}
// Every operator new above takes its block from __libc_malloc or __libc_memalign, and __libc_free
// accepts both, so all the delete forms share one body and ignore size and alignment.
void operator delete(void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}
// A nothrow new expression calls this form itself when the object's constructor throws.
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    __libc_free(pointer);
}
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(pointer);
}
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(pointer);
}

#endif
