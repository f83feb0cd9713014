#pragma once
// The library side of C++20 coroutines, as rs::coro: from <coroutine> where the standard library
// has it, else from <experimental/coroutine>, where an older library (libc++ 13, the browser
// build's) keeps the same types under their earlier names.
#if __has_include(<coroutine>)
#include <coroutine>
namespace rs::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace rs::coro
#else
#include <experimental/coroutine>
namespace rs::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace rs::coro
#endif
