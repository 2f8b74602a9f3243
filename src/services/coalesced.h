#pragma once

#include <QList>

#include <functional>
#include <optional>
#include <utility>

namespace numerology {

/// One piece of work that many callers ask for at once: the first caller starts it, every
/// caller gets its result, and the last result stays for the callers that come after.
template <typename Result> class Coalesced
{
public:
    using Done = std::function<void(Result)>;

    bool running() const { return m_running; }
    const std::optional<Result>& last() const { return m_last; }
    /// Records a result reached outside the shared run (a forced repeat, say).
    void setLast(Result result) { m_last = std::move(result); }

    /// Adds a caller to wait for the run; true when none was running, so this caller starts it.
    bool join(Done done)
    {
        m_waiting.append(std::move(done));
        if (m_running)
            return false;
        m_running = true;
        return true;
    }

    /// Ends the run: keeps the result and hands it to every caller that waited, in order.
    void finish(Result result)
    {
        m_running = false;
        m_last = result;
        const QList<Done> waiting = std::exchange(m_waiting, {});
        for (const Done& done : waiting) {
            if (done)
                done(result);
        }
    }

private:
    bool m_running = false;
    std::optional<Result> m_last;
    QList<Done> m_waiting;
};

} // namespace numerology
