#pragma once
// For a death test (EXPECT_EXIT) of a program that has run other tests before: made at the top
// of the test, it runs the child as a fresh start of the test program that runs this test alone
// (the "threadsafe" style) instead of a copy of the parent made by fork, which carries the
// parent's locks without the threads that held them. The child checks no leaks at its exit: it
// ends in the middle of a test on purpose, and LeakSanitizer has been seen to fail fatally in
// such a child. The parent's own leak check is unchanged.
class ScopedDeathTestChild {
public:
    ScopedDeathTestChild();
    ScopedDeathTestChild(const ScopedDeathTestChild&) = delete;
    ScopedDeathTestChild& operator=(const ScopedDeathTestChild&) = delete;

    // Whether this process is the child of a death test made so.
    static bool inChild();
};
