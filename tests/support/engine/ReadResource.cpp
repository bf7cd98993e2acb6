/*
 * Finds the size by seeking to the end, rewinds, then reads everything in one call; a negative
 * size gives an empty string.
 */
#include "ReadResource.h"

#include <gtest/gtest.h>

#include <algorithm>

std::string readResource(KResource& r) {
    int size = -1;
    EXPECT_EQ(r.seek(K_RES_END, 0), K_RES_OK);
    EXPECT_EQ(r.tell(size), K_RES_OK);
    EXPECT_EQ(r.seek(K_RES_BEGIN, 0), K_RES_OK);
    std::string out(size_t(std::max(size, 0)), '\0');
    if (size > 0) {
        EXPECT_EQ(r.read(out.data(), out.size()), K_RES_OK);
    }
    return out;
}
