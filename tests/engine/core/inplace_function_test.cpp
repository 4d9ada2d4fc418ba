// InplaceFunction: calls, copies and moves its callable like std::function, without the heap.

#include "engine/core/inplace_function.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using engine::InplaceFunction;

// Checks the wrapper from three sides: calling what it holds, reading as empty, and owning its
// captures. The ownership test captures a shared_ptr, so a copy, a move or a release of the
// callable shows up as a change in use_count.
TEST(InplaceFunction, CallsWhatItHolds) {
    int sum = 0;
    InplaceFunction<void(int)> add = [&sum](int v) { sum += v; };
    add(2);
    add(3);
    EXPECT_EQ(sum, 5);

    InplaceFunction<std::string(const std::string&)> twice = [](const std::string& s) { return s + s; };
    EXPECT_EQ(twice("ab"), "abab");
}

TEST(InplaceFunction, EmptyReadsFalseAndCallsNothing) {
    InplaceFunction<int()> none;
    InplaceFunction<int()> null = nullptr;
    int (*nullPointer)() = nullptr;
    InplaceFunction<int()> fromNullPointer = nullPointer;
    InplaceFunction<int()> fromEmptyFunction = std::function<int()>();
    for (const auto* f : {&none, &null, &fromNullPointer, &fromEmptyFunction}) {
        EXPECT_FALSE(*f);
        // Calling an empty one is allowed and gives 0 here, where std::function would throw
        // bad_function_call.
        EXPECT_EQ((*f)(), 0);
    }
    InplaceFunction<int()> fromFunction = std::function<int()>([] { return 7; });
    EXPECT_TRUE(fromFunction);
    EXPECT_EQ(fromFunction(), 7);
}

// Copies share nothing, moves leave the source empty, and every captured value is destroyed once.
TEST(InplaceFunction, CopiesAndMovesOwnTheirCaptures) {
    auto token = std::make_shared<int>(41);
    {
        InplaceFunction<int()> a = [token] { return ++*token; };
        EXPECT_EQ(token.use_count(), 2);
        InplaceFunction<int()> b = a;
        EXPECT_EQ(token.use_count(), 3);
        InplaceFunction<int()> c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(token.use_count(), 3);
        EXPECT_EQ(c(), 42);
        // The copies hold separate shared_ptrs to one int, so c's call made it 42 and b's makes it
        // 43.
        EXPECT_EQ(b(), 43);
        // The assignment must release b's old capture as it copies c's. One holder goes and one
        // comes, so the count stays 3: token, b and c.
        b = c;
        EXPECT_EQ(token.use_count(), 3);
        c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(token.use_count(), 2);
        c = nullptr;
        EXPECT_EQ(token.use_count(), 1);
    }
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace
