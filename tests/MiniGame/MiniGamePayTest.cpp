#include "MiniGamePay.h"

#include <gtest/gtest.h>

#include <climits>

TEST(MiniGamePay, ACounterStaysWithin0And9999WhateverIsPaid) {
    struct Case {
        int counter;
        int amount;
        int result;
    };
    const Case cases[] = {
        {0, 1, 1},
        {9998, 1, 9999},
        {9999, 5, 9999},
        {9000, INT_MAX, 9999},    // no overflow of an int sum
        {3, -10, 0},              // a negative payment takes nothing below 0
        {INT_MAX, INT_MAX, 9999}, // a damaged counter is brought back within bounds too
        {INT_MIN, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        int counter = c.counter;
        PayResource(counter, c.amount);
        EXPECT_EQ(counter, c.result) << c.counter << " + " << c.amount;
    }
}
