#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <optional>

class QWindow;

namespace numerology {

class Preferences;

/// Where the main window is: its normal (not maximized) geometry and whether it is maximized.
struct Placement
{
    QRect geometry;
    bool maximized = false;

    bool operator==(const Placement&) const = default;
};

/// The size the window asks for, and the least it can be.
inline constexpr QSize preferredWindowSize{1280, 800};
inline constexpr QSize minimumWindowSize{360, 480};

/// Where the window opens, given the available area of each screen (the primary one first): the
/// saved place when its centre still lies on a screen, moved and shrunk to fit that screen;
/// otherwise the preferred size, at most nine tenths of the primary screen, centred on it.
Placement placeWindow(const std::optional<Placement>& saved, const QList<QRect>& screens);

/// The stored text of a place, and back; nullopt when the text is not a usable place.
QString placementText(const Placement& placement);
std::optional<Placement> parsePlacement(const QString& text);

/// Keeps the main window's place in the preferences between runs. They are the one file of the
/// user's settings, replaced atomically and written only by the copy that holds their lock, and
/// tests point them at a scratch file; a settings file of its own would have none of that.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* key = "window";

    explicit WindowPlacement(Preferences& prefs, QObject* parent = nullptr);
    ~WindowPlacement() override;

    std::optional<Placement> saved() const;
    /// Where the window opens on the screens there are now.
    Placement initial() const;
    /// Follows the window, which opened at start: its place is stored a moment after it last
    /// changed, and as the app ends.
    void follow(QWindow* window, const Placement& start);
    /// Stores the window's last place now, when it differs from the stored one.
    void store();

private:
    void update();

    Preferences& m_prefs;
    QPointer<QWindow> m_window;
    std::optional<Placement> m_start;
    std::optional<Placement> m_place;
    QTimer m_timer;
};

} // namespace numerology
