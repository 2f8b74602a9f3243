#pragma once

// Waiting in tests. A wait that runs out fails the test and names what it waited for, so
// "nothing happened" is never taken for an answer: a refusal is seen as the refusal itself.

#include <QByteArray>
#include <QTest>

#include <memory>
#include <optional>
#include <source_location>
#include <utility>

namespace numerology::testing {

/// How long a test waits for what comes at once: far more than a loaded machine needs, and a
/// missing answer still fails long before the test runner gives up.
inline constexpr int patienceMs = 15000;

/// Runs the event loop until done() holds. When it does not within timeoutMs, fails the current
/// test at the caller's line, naming `what`, and returns false; the caller must then return.
template <typename Done>
[[nodiscard]] bool waitFor(Done done, const char* what, int timeoutMs = patienceMs,
                           std::source_location where = std::source_location::current())
{
    if (QTest::qWaitFor(done, timeoutMs))
        return true;
    const QByteArray message =
        "Timed out after " + QByteArray::number(timeoutMs) + " ms waiting for " + QByteArray(what);
    QTest::qFail(message.constData(), where.file_name(), int(where.line()));
    return false;
}

/// What a callback hands over. The slot is shared with the callback, so an answer that arrives
/// after the test has given up writes into the slot, never into a finished stack frame.
template <typename T> class Answer
{
public:
    /// The callback to pass; it keeps the slot alive.
    auto receiver() const
    {
        return [slot = m_slot](T value) { *slot = std::move(value); };
    }
    bool arrived() const { return m_slot->has_value(); }
    const T& operator*() const { return **m_slot; }
    const T* operator->() const { return &**m_slot; }

private:
    std::shared_ptr<std::optional<T>> m_slot = std::make_shared<std::optional<T>>();
};

} // namespace numerology::testing

/// Waits until the condition holds; past the time limit (patienceMs unless given) the test fails,
/// naming what it waited for, and the calling function returns.
#define WAIT_FOR(condition, what, ...)                                                             \
    do {                                                                                           \
        if (!::numerology::testing::waitFor([&] { return bool(condition); },                       \
                                            what __VA_OPT__(, ) __VA_ARGS__))                      \
            return;                                                                                \
    } while (false)

/// Calls a helper that checks with QVERIFY, QCOMPARE or WAIT_FOR, and returns from the calling
/// test too when the helper failed it.
#define CHECKED(call)                                                                              \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
