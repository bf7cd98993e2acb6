#include "KPlatformMemory.h"

#include "DeathTestChild.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif
#else
constexpr bool kSanitizerAllocator = false;
#endif

// The head line and the flags of the mapping of this process that holds address.
bool MappingOf(const void* address, std::string& head, std::string& flags) {
    const auto at = uintptr_t(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-' &&
            line.find(':') > line.find(' ')) {
            inside = from <= at && at < to;
            if (inside)
                head = line;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            flags = line;
            return true;
        }
    }
    return false;
}

// Whether a block as large as a big texture (which would otherwise get a mapping of its own),
// made on this thread, lies in the main heap, marked for huge pages.
bool BlockLiesInHugePageHeap() {
    const size_t size = size_t(8) << 20;
    auto* block = static_cast<char*>(malloc(size));
    memset(block, 1, size);
    std::string head;
    std::string flags;
    const bool found = MappingOf(block + size / 2, head, flags);
    free(block);
    const bool ok = found && head.find("[heap]") != std::string::npos &&
                    (flags + " ").find(" hg ") != std::string::npos;
    if (!ok)
        fprintf(stderr, "mapping \"%s\", %s\n", head.c_str(), flags.c_str());
    return ok;
}

// Prepares the heap; then blocks made here and on a thread started afterwards (a worker, which
// would otherwise get a heap of its own) come from the heap marked for huge pages.
bool PreparedHeapServesEveryThread() {
    const bool prepared = KPlatformMemory::prepareHeapForPictures(size_t(48) << 20);
    if (!prepared || !KPlatformMemory::prepareHeapForPictures(1))
        return false;
    bool onWorker = false;
    std::thread worker([&] { onWorker = BlockLiesInHugePageHeap(); });
    worker.join();
    return BlockLiesInHugePageHeap() && onWorker;
}

// The end of the main heap's mapping ("[heap]"), 0 when there is none.
uintptr_t HeapEnd() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (line.find("[heap]") != std::string::npos && range >> std::hex >> from >> dash >> to)
            return to;
    }
    return 0;
}

// After the start-up: a frame's buffers, made and freed again and again, come from the heap and
// leave its break where it is (small pinned thresholds would map and unmap them, or move the
// break, at every free: a system call each), and a block as large as a big texture gets a
// mapping of its own, given back when freed.
bool GameHeapKeepsItsTopAndMapsLargeBlocks() {
    if (!KPlatformMemory::prepareHeapForPictures(size_t(48) << 20))
        return false;
    KPlatformMemory::releaseFreeHeap();
    int moves = 0;
    bool inHeap = true;
    uintptr_t breakBefore = 0;
    for (int frame = 0; frame < 20; frame++) {
        std::vector<void*> buffers;
        for (size_t size : {size_t(64) << 10, size_t(512) << 10, size_t(1) << 20})
            buffers.push_back(malloc(size));
        for (void* buffer : buffers) {
            memset(buffer, 1, 1);
            std::string head, flags;
            if (!MappingOf(buffer, head, flags) || head.find("[heap]") == std::string::npos)
                inHeap = false;
        }
        for (auto it = buffers.rbegin(); it != buffers.rend(); ++it)
            free(*it);
        const uintptr_t breakNow = HeapEnd();
        if (frame > 0 && breakNow != breakBefore)
            moves++;
        breakBefore = breakNow;
    }
    const size_t size = size_t(8) << 20;
    auto* block = static_cast<char*>(malloc(size));
    memset(block, 1, size);
    std::string head;
    std::string flags;
    const bool ownMapping =
        MappingOf(block, head, flags) && head.find("[heap]") == std::string::npos;
    free(block);
    if (moves != 0 || !inHeap || !ownMapping)
        fprintf(stderr, "break moved %d times; buffers in the heap: %d; large block in \"%s\"\n",
                moves, int(inHeap), head.c_str());
    return moves == 0 && inHeap && ownMapping;
}

} // namespace

TEST(KPlatformMemory, PictureSizedBlocksOfEveryThreadComeFromHeapMarkedForHugePages) {
    if (kSanitizerAllocator)
        GTEST_SKIP() << "a sanitizer's allocator keeps its own heap";
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "the system has no huge pages for a heap";
    // In a fresh process: the heap's settings last for the rest of the process.
    ScopedDeathTestChild child;
    EXPECT_EXIT(exit(PreparedHeapServesEveryThread() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(KPlatformMemory, PagesFromTwoMebibytesStartOnAHugePageBoundaryMarkedForHugePages) {
    const bool hugePages = bool(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"));
    constexpr size_t kMiB = size_t(1) << 20;
    for (size_t bytes :
         {size_t(1), size_t(300) << 10, 2 * kMiB - 1, 2 * kMiB, 2 * kMiB + 5, 9 * kMiB + 4097}) {
        SCOPED_TRACE(bytes);
        auto* pages = static_cast<unsigned char*>(KPlatformMemory::mapPages(bytes));
        ASSERT_NE(pages, nullptr);
        const bool huge = bytes >= 2 * kMiB;
        if (huge) {
            EXPECT_EQ(uintptr_t(pages) % (2 * kMiB), 0u);
        }
        // Zeroed and writable to the last byte.
        EXPECT_EQ(pages[0], 0);
        EXPECT_EQ(pages[bytes - 1], 0);
        memset(pages, 0xA5, bytes);
        EXPECT_EQ(pages[bytes - 1], 0xA5);
        std::string head, flags;
        ASSERT_TRUE(MappingOf(pages + bytes - 1, head, flags));
        if (huge && hugePages) {
            EXPECT_NE((flags + " ").find(" hg "), std::string::npos) << flags;
        }
        KPlatformMemory::unmapPages(pages, bytes);
        EXPECT_FALSE(MappingOf(pages, head, flags)) << "given back: " << head;
    }
}

namespace {
// Whether the page that holds address is in memory.
bool Resident(const void* address) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    unsigned char in = 0;
    if (mincore(reinterpret_cast<void*>(uintptr_t(address) & ~(page - 1)), page, &in) != 0)
        return false;
    return (in & 1) != 0;
}

// Blocks small enough for the heap, written, then freed below one that stays: a hole of
// resident pages that the heap's top cannot give back. How many of its blocks are still
// resident after trimFreeHeap, -1 when the hole was not resident before.
int ResidentAfterTrimmingAHole() {
    constexpr size_t kBlock = size_t(64) << 10;
    constexpr int kBlocks = 32;
    std::vector<char*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<char*>(malloc(kBlock)));
        memset(blocks.back(), 0x5A, kBlock);
    }
    // Made after them, it lies above them: they never join the heap's top.
    void* volatile stays = malloc(kBlock);
    for (char* block : blocks)
        free(block);
    int resident = 0;
    for (char* block : blocks)
        resident += Resident(block + kBlock / 2) ? 1 : 0;
    if (resident != kBlocks)
        return -1;
    KPlatformMemory::trimFreeHeap();
    resident = 0;
    for (char* block : blocks)
        resident += Resident(block + kBlock / 2) ? 1 : 0;
    free(stays);
    return resident;
}
} // namespace

TEST(KPlatformMemory, TrimmingGivesBackAHoleInTheHeapButNotWhileTheHeapIsPrepared) {
    if (kSanitizerAllocator)
        GTEST_SKIP() << "a sanitizer's allocator keeps its own heap";
    // In fresh processes: a heap prepared for the start-up stays so for the process.
    ScopedDeathTestChild child;
    EXPECT_EXIT(exit(ResidentAfterTrimmingAHole()), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(exit(KPlatformMemory::prepareHeapForPictures(size_t(8) << 20)
                         ? ResidentAfterTrimmingAHole()
                         : 32),
                testing::ExitedWithCode(32), "");
}

TEST(KPlatformMemory, AfterTheStartUpFrameBuffersLeaveTheHeapAsItIs) {
    if (kSanitizerAllocator)
        GTEST_SKIP() << "a sanitizer's allocator keeps its own heap";
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "the system has no huge pages for a heap";
    ScopedDeathTestChild child;
    EXPECT_EXIT(exit(GameHeapKeepsItsTopAndMapsLargeBlocks() ? 0 : 1), testing::ExitedWithCode(0),
                "");
}
