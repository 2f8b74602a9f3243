// Where the main window opens, what is kept of it between runs, and how the desktop knows it.

#include "app/startup.h"
#include "app/window_placement.h"
#include "config/build_config.h"
#include "store/preferences.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace numerology;

// Lets both types travel through QTest's data columns. The macro has to stand outside any
// namespace, hence the full names.
Q_DECLARE_METATYPE(std::optional<numerology::Placement>)
Q_DECLARE_METATYPE(numerology::Placement)

namespace {

// Screen areas as x, y, width and height. The netbook starts at y 24, below a panel, and
// rightOfWide begins at x 1920, exactly where wide ends.
const QRect wide(0, 0, 1920, 1050);
const QRect laptop(0, 0, 1366, 728);
const QRect netbook(0, 24, 1024, 576);
const QRect phoneSized(0, 0, 320, 400);
const QRect rightOfWide(1920, 0, 1280, 1024);

// Returns the optional and not a bare Placement, because QTest insists that a streamed value has
// the very type of its column.
std::optional<Placement> savedAt(const QRect& geometry, bool maximized = false)
{
    return Placement{geometry, maximized};
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests, which keep apart by using different file names in it.
    QTemporaryDir m_dir;

private slots:
    void placements_data()
    {
        QTest::addColumn<std::optional<Placement>>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<Placement>("expected");
        const std::optional<Placement> none;
        // A first run takes 1280x800, but at most nine tenths of the screen each way, and centres
        // it. Here the full size fits: (1920 - 1280) / 2 = 320 and (1050 - 800) / 2 = 125.
        QTest::newRow("first run on a wide screen")
            << none << QList<QRect>{wide} << Placement{QRect(320, 125, 1280, 800), false};
        // Nine tenths of 1366x728 is 1229x655 after rounding; half of what is left over gives 68
        // and 36, rounded down.
        QTest::newRow("first run on a laptop")
            << none << QList<QRect>{laptop} << Placement{QRect(68, 36, 1229, 655), false};
        // The width 921.6 rounds up to 922. The screen's own top is added to the centring: 24 +
        // (576 - 518) / 2 = 53.
        QTest::newRow("first run on a small screen below a panel")
            << none << QList<QRect>{netbook} << Placement{QRect(51, 53, 922, 518), false};
        // The least size is 360x480, yet the screen's own size wins over it, so the window fills
        // the screen.
        QTest::newRow("first run on a screen smaller than the window's least size")
            << none << QList<QRect>{phoneSized} << Placement{QRect(0, 0, 320, 400), false};
        // The first screen in the list is the primary one, even when it lies to the right. Its
        // left edge counts: 1920 + (1280 - 1152) / 2 = 1984.
        QTest::newRow("first run opens on the primary screen")
            << none << QList<QRect>{rightOfWide, wide}
            << Placement{QRect(1984, 112, 1152, 800), false};
        QTest::newRow("saved place on screen")
            << savedAt(QRect(100, 80, 900, 700)) << QList<QRect>{wide}
            << Placement{QRect(100, 80, 900, 700), false};
        QTest::newRow("saved maximized keeps its normal size")
            << savedAt(QRect(100, 80, 900, 700), true) << QList<QRect>{wide}
            << Placement{QRect(100, 80, 900, 700), true};
        QTest::newRow("saved on the second screen")
            << savedAt(QRect(2000, 100, 1000, 700)) << QList<QRect>{wide, rightOfWide}
            << Placement{QRect(2000, 100, 1000, 700), false};
        // The size is cut to the screen first; a window that large then fits only at the screen's
        // corner.
        QTest::newRow("saved larger than the screen it is on now")
            << savedAt(QRect(10, 10, 1800, 1000)) << QList<QRect>{laptop}
            << Placement{QRect(0, 0, 1366, 728), false};
        // Only the side that sticks out moves. The right edge at 1800 fits, but the bottom would
        // be at 1200, so y becomes 1050 - 600 = 450.
        QTest::newRow("saved partly past the screen's edge")
            << savedAt(QRect(1000, 600, 800, 600)) << QList<QRect>{wide}
            << Placement{QRect(1000, 450, 800, 600), false};
        QTest::newRow("saved smaller than the window's least size")
            << savedAt(QRect(100, 100, 50, 40)) << QList<QRect>{wide}
            << Placement{QRect(100, 100, 360, 480), false};
        // x 2000 is past the wide screen's 1920, so the saved place is dropped altogether and the
        // first-run place is used.
        QTest::newRow("saved on a screen that is gone")
            << savedAt(QRect(2000, 100, 1000, 700)) << QList<QRect>{wide}
            << Placement{QRect(320, 125, 1280, 800), false};
    }
    void placements()
    {
        QFETCH(std::optional<Placement>, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(Placement, expected);
        const Placement placed = placeWindow(saved, screens);
        QCOMPARE(placed.geometry, expected.geometry);
        QCOMPARE(placed.maximized, expected.maximized);
    }

    // The stored text is read back as it was written; anything else is no place at all.
    void storedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        // The negative x matters: a window may start left of the origin, and its place must still
        // be readable.
        QTest::newRow("written by the app")
            << placementText({QRect(-5, 7, 900, 700), true}) << true;
        QTest::newRow("not JSON") << QStringLiteral("900x700+5+7") << false;
        QTest::newRow("an array") << QStringLiteral("[1,2,3,4]") << false;
        QTest::newRow("a member missing")
            << QStringLiteral(R"({"x":0,"y":0,"width":900})") << false;
        QTest::newRow("a number as text")
            << QStringLiteral(R"({"x":"0","y":0,"width":900,"height":700})") << false;
        QTest::newRow("a fraction")
            << QStringLiteral(R"({"x":0.5,"y":0,"width":900,"height":700})") << false;
        QTest::newRow("no width") << QStringLiteral(R"({"x":0,"y":0,"width":0,"height":700})")
                                  << false;
        // 1e12 is a whole number, but far beyond what an int can hold.
        QTest::newRow("beyond any screen")
            << QStringLiteral(R"({"x":1e12,"y":0,"width":900,"height":700})") << false;
    }
    void storedText()
    {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        const std::optional<Placement> place = parsePlacement(text);
        // This comparison returns on a mismatch, so the text below is never reached with an empty
        // place to dereference.
        QCOMPARE(place.has_value(), usable);
        if (usable)
            QCOMPARE(*place, (Placement{QRect(-5, 7, 900, 700), true}));
    }

    // A moved and resized window opens there on the next run; one never moved stores nothing.
    void placeIsKeptBetweenRuns()
    {
        const QString path = m_dir.filePath(QStringLiteral("moved.json"));
        // Lives outside the block, which stands for the first run: its preferences must be gone
        // before the second run opens the same file.
        QRect moved;
        {
            Preferences prefs(path);
            WindowPlacement placement(prefs);
            QVERIFY(!placement.saved());
            const Placement start = placement.initial();
            QWindow window;
            window.setGeometry(start.geometry);
            placement.follow(&window, start);
            // The window is still where follow() was told it started, so even an explicit store()
            // writes nothing.
            placement.store();
            QVERIFY(!prefs.contains(QLatin1String(WindowPlacement::key)));

            // Left and top move in by 10 and 20, right and bottom by 30 and 40, so 1280x800 would
            // become 1240x740. Staying inside the start geometry, it needs no correction on the
            // next run.
            moved = start.geometry.adjusted(10, 20, -30, -40);
            window.setGeometry(moved);
            // No store() is called here: the write follows from the move itself, some time later,
            // while the event loop runs.
            QTRY_VERIFY(prefs.contains(QLatin1String(WindowPlacement::key)));
            QVERIFY(prefs.sync());
        }
        Preferences prefs(path);
        WindowPlacement placement(prefs);
        QCOMPARE(placement.saved(), (Placement{moved, false}));
        QCOMPARE(placement.initial().geometry, moved);
    }

    // A maximized window keeps the size it had before, for when it is restored.
    void maximizedKeepsTheNormalGeometry()
    {
        Preferences prefs(m_dir.filePath(QStringLiteral("maximized.json")));
        WindowPlacement placement(prefs);
        const Placement start{QRect(40, 50, 800, 600), false};
        QWindow window;
        window.setGeometry(start.geometry);
        placement.follow(&window, start);
        // The state is set before the large geometry, as when a desktop maximizes a window. The
        // other way round, 1600x1000 would look like an ordinary resize and count as the normal
        // size.
        window.setWindowStates(Qt::WindowMaximized);
        window.setGeometry(QRect(0, 0, 1600, 1000));
        placement.store();
        QCOMPARE(placement.saved(), (Placement{start.geometry, true}));
    }

    // The desktop groups the window under the app's entry and shows its icon.
    void desktopKnowsTheApp()
    {
        setupApplication(*qGuiApp);
        QCOMPARE(QGuiApplication::desktopFileName(), build_config::appId());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("numerology"));
        // The window takes it once its first frame is drawn.
        const QList<QSize> sizes = appIcon().availableSizes();
        // The size is passed as the message, since the failed expression alone would not tell
        // which one is missing.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
};

// The windows, screens and icons used here need a GUI application, unlike the tests that run with
// a guiless main.
QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
