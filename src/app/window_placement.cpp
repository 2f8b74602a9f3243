/*
 * Turns the window's place into compact JSON in the preferences, and back into a geometry that
 * fits the screens present at start. Stored text is parsed and fitted by initial(); follow() then
 * takes that result as both the baseline and the current place. From there window signals drive
 * update(), which restarts a timer, and store() writes when the timer fires or the app quits. The
 * placement given to follow() must be the one the window opened with, because store() compares
 * against it to recognise an untouched window.
 */
#include "app/window_placement.h"

#include "store/preferences.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace numerology {

namespace {

/// Coordinates beyond this are no screen's.
constexpr int coordinateLimit = 1 << 20;

Placement centred(const QRect& screen)
{
    // The minimum wins over the nine tenths, but is itself capped by the screen. A 1366 by 768
    // screen gives min(1280, 1229) = 1229 by min(800, 691) = 691; a 320 wide one gives max(288,
    // 320) = 320.
    const auto fit = [](int preferred, int available, int least) {
        const int roomy = std::min(preferred, int(std::lround(available * 0.9)));
        return std::max(roomy, std::min(least, available));
    };
    const int width = fit(preferredWindowSize.width(), screen.width(), minimumWindowSize.width());
    const int height =
        fit(preferredWindowSize.height(), screen.height(), minimumWindowSize.height());
    return {QRect(screen.x() + (screen.width() - width) / 2,
                  screen.y() + (screen.height() - height) / 2, width, height),
            false};
}

} // namespace

Placement placeWindow(const std::optional<Placement>& saved, const QList<QRect>& screens)
{
    // With no screen there is nothing to fit against, so a saved size is kept unclamped and only
    // its position is dropped.
    if (screens.isEmpty())
        return {QRect(QPoint(0, 0), saved ? saved->geometry.size() : preferredWindowSize),
                saved && saved->maximized};
    if (saved) {
        const QRect& wanted = saved->geometry;
        // The first screen holding the centre wins. A place whose centre is on none, say on a
        // monitor since unplugged, falls through to the centred default and loses its maximized
        // flag too.
        for (const QRect& screen : screens) {
            if (!screen.contains(wanted.center()))
                continue;
            // std::clamp needs its lower bound not to exceed the upper one, so the minimum is
            // capped by the screen's own size first.
            const int width =
                std::clamp(wanted.width(), std::min(minimumWindowSize.width(), screen.width()),
                           screen.width());
            const int height =
                std::clamp(wanted.height(), std::min(minimumWindowSize.height(), screen.height()),
                           screen.height());
            // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1919 a 1280
            // wide window may start at 640 at most. The size is clamped before this, so the upper
            // bound cannot fall below the left edge.
            const int x = std::clamp(wanted.x(), screen.left(), screen.right() + 1 - width);
            const int y = std::clamp(wanted.y(), screen.top(), screen.bottom() + 1 - height);
            return {QRect(x, y, width, height), saved->maximized};
        }
    }
    return centred(screens.constFirst());
}

QString placementText(const Placement& placement)
{
    const QRect& g = placement.geometry;
    const QJsonObject object{{QStringLiteral("x"), g.x()},
                             {QStringLiteral("y"), g.y()},
                             {QStringLiteral("width"), g.width()},
                             {QStringLiteral("height"), g.height()},
                             {QStringLiteral("maximized"), placement.maximized}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<Placement> parsePlacement(const QString& text)
{
    // Malformed or empty text gives a null document, so the object test covers parse failures as
    // well as arrays.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    int values[4];
    const char* names[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue value = object.value(QLatin1String(names[i]));
        const double number = value.toDouble(NAN);
        // The range is checked before the cast, because converting a double that does not fit an
        // int is undefined. Missing, non-numeric and fractional values such as 12.5 reject the
        // whole place; negative positions are fine, since screens can lie left of or above the
        // primary one.
        if (!value.isDouble() || number != std::trunc(number) || std::abs(number) > coordinateLimit)
            return std::nullopt;
        values[i] = int(number);
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    // A missing or non-boolean flag reads as not maximized instead of rejecting the geometry.
    return Placement{QRect(values[0], values[1], values[2], values[3]),
                     object.value(QStringLiteral("maximized")).toBool(false)};
}

WindowPlacement::WindowPlacement(Preferences& prefs, QObject* parent)
    : QObject(parent), m_prefs(prefs)
{
    m_timer.setSingleShot(true);
    // A drag or a resize is a stream of changes; the place is stored once it has settled.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &WindowPlacement::store);
    // At quit the timer may still be pending, so the last change is written from here.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &WindowPlacement::store);
}

WindowPlacement::~WindowPlacement() = default;

std::optional<Placement> WindowPlacement::saved() const
{
    const std::optional<QString> text = m_prefs.text(QLatin1String(key));
    return text ? parsePlacement(*text) : std::nullopt;
}

Placement WindowPlacement::initial() const
{
    // The primary screen goes first because placeWindow() falls back to the first entry; the loop
    // skips it so that it is not listed twice.
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    return placeWindow(saved(), screens);
}

void WindowPlacement::follow(QWindow* window, const Placement& start)
{
    // All three are set before the signals are connected, so a window that opens maximized already
    // has a normal geometry for update() to keep.
    m_window = window;
    m_start = start;
    m_place = start;
    for (auto signal :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, signal, this, &WindowPlacement::update);
    connect(window, &QWindow::windowStateChanged, this, &WindowPlacement::update);
}

void WindowPlacement::update()
{
    if (!m_window)
        return;
    const Qt::WindowStates states = m_window->windowStates();
    // A minimized or full-screen window says nothing about where it should open next time.
    if (states & (Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const bool maximized = states & Qt::WindowMaximized;
    // The normal geometry is kept while maximized, so the next start can restore it.
    const QRect normal = maximized && m_place ? m_place->geometry : m_window->geometry();
    m_place = Placement{normal, maximized};
    m_timer.start();
}

void WindowPlacement::store()
{
    // A direct call or the quit signal may come while the timer runs; stopping it avoids a second
    // pass for the same change.
    m_timer.stop();
    if (!m_place || !m_place->geometry.isValid())
        return;
    // Once something is stored, this exception ends: a window moved back to its starting place is
    // written like any other.
    const std::optional<QString> stored = m_prefs.text(QLatin1String(key));
    // A window left where it first opened keeps following the screen it finds next time.
    if (!stored && m_place == m_start)
        return;
    const QString text = placementText(*m_place);
    if (stored != text)
        m_prefs.setText(QLatin1String(key), text);
}

} // namespace numerology
