#pragma once

#include "services/messages.h"

#include <QObject>
#include <QString>

namespace numerology {

/// Short messages for the strip at the bottom of the window.
class Notifier : public QObject
{
    Q_OBJECT

public:
    static constexpr int standardMs = standardMessageMs;

    using QObject::QObject;

    /// actionText, when given, shows a button that emits actionTriggered(actionId).
    Q_INVOKABLE void show(const QString& text, int durationMs = standardMs,
                          const QString& actionText = QString(),
                          const QString& actionId = QString())
    {
        emit message(text, durationMs, actionText, actionId);
    }

signals:
    void message(const QString& text, int durationMs, const QString& actionText,
                 const QString& actionId);
    void actionTriggered(const QString& actionId);
};

} // namespace numerology
