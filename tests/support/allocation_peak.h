#pragma once

// The most heap memory held at once while a piece of work runs, counted above what was held when
// it began, by every thread. Counted through the address sanitizer's allocator hooks, so only in
// a sanitizer build; elsewhere there is no figure.

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void *, size_t), void (*free_hook)(const volatile void *));
size_t __sanitizer_get_allocated_size(const volatile void *p);
}
#endif

namespace support {

namespace detail {

inline std::atomic<bool> counting = false;
inline std::atomic<qint64> held = 0;
inline std::atomic<qint64> peak = 0;

inline void allocated(const volatile void *, size_t size)
{
    if (!counting.load(std::memory_order_relaxed))
        return;
    const qint64 now = held.fetch_add(qint64(size)) + qint64(size);
    qint64 seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) { }
}

inline void freed(const volatile void *pointer)
{
#if defined(__SANITIZE_ADDRESS__)
    if (counting.load(std::memory_order_relaxed) && pointer)
        held.fetch_sub(qint64(__sanitizer_get_allocated_size(pointer)));
#else
    Q_UNUSED(pointer);
#endif
}

} // namespace detail

// The peak, in bytes, of what work holds on the heap; absent without the sanitizer. Blocks freed
// during the work that were allocated before it lower the count, so the figure never overstates.
template <typename Work> std::optional<qint64> allocationPeak(Work &&work)
{
#if defined(__SANITIZE_ADDRESS__)
    // The hooks stay for the process (the sanitizer cannot remove them); they count only here.
    static const bool installed
        = __sanitizer_install_malloc_and_free_hooks(&detail::allocated, &detail::freed) != 0;
    if (!installed)
        return std::nullopt;
    detail::held = 0;
    detail::peak = 0;
    detail::counting = true;
    work();
    detail::counting = false;
    return detail::peak.load();
#else
    work();
    return std::nullopt;
#endif
}

} // namespace support
