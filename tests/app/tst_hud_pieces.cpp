// The HUD background and the card panels are drawn as scene-graph pieces from small textures;
// on screen they must look as QPainter draws them into an image of their whole size.

#include "app/hud_items.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>

using namespace numerology;

namespace {

const QColor violet(0xB4, 0x6B, 0xFF);
const QColor pink(0xFF, 0x4F, 0xD8);
const QColor darkBackground(0x07, 0x0A, 0x12);
const QColor lightBackground(0xF3, 0xF5, 0xFB);

/// The largest difference of any channel between two images of one size.
int worstDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            worst = std::max({worst, std::abs(qRed(p[col]) - qRed(q[col])),
                              std::abs(qGreen(p[col]) - qGreen(q[col])),
                              std::abs(qBlue(p[col]) - qBlue(q[col]))});
        }
    }
    return worst;
}

/// A background in the app's colours, on the dark or the light theme.
HudPainter* makeHud(bool dark)
{
    auto* hud = new HudPainter;
    hud->setPrimary(violet);
    hud->setSecondary(pink);
    hud->setBackground(dark ? darkBackground : lightBackground);
    hud->setDark(dark);
    return hud;
}

/// What the window shows of `item` placed at `at`, from the whole pixel nearest to it.
QImage shown(QQuickWindow& window, QQuickItem* item, QSize size, QPointF at = {})
{
    item->setParentItem(window.contentItem());
    item->setSize(size);
    item->setPosition(at);
    const QPoint from(int(std::round(at.x())), int(std::round(at.y())));
    window.resize(size + QSize(from.x(), from.y()));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    return window.grabWindow().copy(QRect(from, size));
}

} // namespace

class TestHudPieces : public QObject
{
    Q_OBJECT

private slots:
    void panelLooksPainted_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("wide card, dark") << QSize(760, 330) << 16.0 << true << QPointF();
        QTest::newRow("wide card, light") << QSize(760, 330) << 16.0 << false << QPointF();
        QTest::newRow("tall odd size") << QSize(151, 517) << 12.0 << true << QPointF();
        QTest::newRow("pill: radius above half the height")
            << QSize(300, 40) << 100.0 << true << QPointF();
        QTest::newRow("too small for stretches") << QSize(30, 24) << 16.0 << false << QPointF();
        QTest::newRow("square corners") << QSize(200, 120) << 0.0 << true << QPointF();
        // A card centred in an odd width: its lines stay on whole pixels, as an image's would.
        QTest::newRow("half-pixel position")
            << QSize(400, 200) << 16.0 << true << QPointF(10.5, 7.5);
    }
    void panelLooksPainted()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, radius);
        QFETCH(bool, dark);
        QFETCH(QPointF, at);
        const QColor background = dark ? darkBackground : lightBackground;
        const QColor surface = dark ? QColor(0x0E, 0x14, 0x24) : QColor(Qt::white);
        QColor tintAlpha = violet;
        tintAlpha.setAlphaF(dark ? 0.10f : 0.06f);
        // Qt.tint: the tint colour laid over the surface.
        const QColor tint = QColor::fromRgbF(
            surface.redF() * (1 - tintAlpha.alphaF()) + tintAlpha.redF() * tintAlpha.alphaF(),
            surface.greenF() * (1 - tintAlpha.alphaF()) + tintAlpha.greenF() * tintAlpha.alphaF(),
            surface.blueF() * (1 - tintAlpha.alphaF()) + tintAlpha.blueF() * tintAlpha.alphaF());
        QColor base = surface;
        if (dark)
            base.setAlphaF(0.92f);
        QColor border = violet;
        border.setAlphaF(dark ? 0.38f : 0.30f);

        QQuickWindow window;
        window.setColor(background);
        auto* panel = new PanelPainter;
        panel->setRadius(radius);
        panel->setTint(tint);
        panel->setBase(base);
        panel->setBorderColor(border);
        const QImage pieces = shown(window, panel, size, at);
        QCOMPARE(pieces.size(), size);

        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(background);
        QPainter p(&painted);
        paintPanel(p, QSizeF(size), radius, tint, base, border);
        p.end();

        // The gradient interpolated between its corners rounds up to a few steps apart.
        const int worst = worstDifference(pieces, painted);
        QVERIFY2(worst <= 3, qPrintable(QStringLiteral("differs by %1").arg(worst)));
        // A panel at all: its border differs from the background beside it.
        QVERIFY(pieces.pixelColor(size.width() / 2, 0) != background);
    }

    void backgroundLooksPainted_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::newRow("desktop, dark") << QSize(1280, 800) << true;
        QTest::newRow("desktop, light") << QSize(1280, 800) << false;
        QTest::newRow("phone, dark") << QSize(390, 844) << true;
        QTest::newRow("odd size, light") << QSize(517, 263) << false;
    }
    /// What QPainter draws for the background of `size` over black.
    static QImage paintedHud(QSize size, const QColor& background, bool dark)
    {
        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::black);
        QPainter p(&painted);
        paintHud(p, QSizeF(size), violet, pink, background, dark);
        return painted;
    }

    // The first frame shows the whole image drawn while the window was built; after a resize the
    // pieces show until it settles. Both must look as QPainter draws the background.
    void backgroundLooksPainted()
    {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        const QColor background = dark ? darkBackground : lightBackground;
        QQuickWindow window;
        window.setColor(Qt::black);
        auto* hud = makeHud(dark);
        const QImage first = shown(window, hud, size);
        QCOMPARE(first.size(), size);
        QVERIFY(hud->settled());
        QCOMPARE(hud->paintCount(), 0);
        // The wash and the glows are smooth: interpolated from small textures they round up to
        // a few steps apart.
        int worst = worstDifference(first, paintedHud(size, background, dark));
        QVERIFY2(worst <= 3, qPrintable(QStringLiteral("first frame differs by %1").arg(worst)));
        // The grid is there: a line pixel differs from the one beside it.
        QVERIFY(first.pixel(36, 100) != first.pixel(37, 100));

        const QSize half = size / 2;
        hud->setSize(half);
        const QImage pieces = window.grabWindow().copy(QRect(QPoint(), half));
        QVERIFY(!hud->settled());
        QCOMPARE(hud->paintCount(), 1);
        worst = worstDifference(pieces, paintedHud(half, background, dark));
        QVERIFY2(worst <= 3, qPrintable(QStringLiteral("pieces differ by %1").arg(worst)));

        // A change of size lays the same textures out again; a change of colour remakes them.
        hud->setSize(size);
        window.grabWindow();
        QCOMPARE(hud->paintCount(), 1);
        hud->setDark(!dark);
        window.grabWindow();
        QCOMPARE(hud->paintCount(), 2);
    }

    // While a window is built the background passes through sizes on the way to its own; the
    // first frame must show the image of the size it ends at, not one begun for another.
    void firstFrameShowsTheLastSize()
    {
        QQuickWindow window;
        window.setColor(Qt::black);
        auto* hud = makeHud(true);
        for (const QSize passed : {QSize(1280, 744), QSize(1279, 744), QSize(300, 200)})
            hud->setSize(passed);
        const QSize size(1183, 744);
        const QImage first = shown(window, hud, size);
        QVERIFY(hud->settled());
        QCOMPARE(hud->paintCount(), 0);
        const int worst = worstDifference(first, paintedHud(size, darkBackground, true));
        QVERIFY2(worst <= 3, qPrintable(QStringLiteral("differs by %1").arg(worst)));
    }

    // The whole image must be the pieces' picture to the pixel: the first frame shows one, a
    // resize the other until it settles.
    void backgroundSettlesIntoTheSamePicture_data() { backgroundLooksPainted_data(); }
    void backgroundSettlesIntoTheSamePicture()
    {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        QQuickWindow window;
        window.setColor(Qt::black);
        auto* hud = makeHud(dark);
        const QImage first = shown(window, hud, size);
        QVERIFY(hud->settled());
        for (const QSize shownSize : {size / 2, size}) {
            hud->setSize(shownSize);
            const QImage pieces = window.grabWindow().copy(QRect(QPoint(), shownSize));
            QVERIFY(!hud->settled());
            QTRY_VERIFY(hud->settled());
            const QImage whole = window.grabWindow().copy(QRect(QPoint(), shownSize));
            QCOMPARE(worstDifference(whole, pieces), 0);
            if (shownSize == size)
                QCOMPARE(worstDifference(first, pieces), 0);
        }
        // Away and back before it settles: the pieces are on screen, so it has not settled.
        hud->setSize(size / 2);
        window.grabWindow();
        hud->setSize(size);
        window.grabWindow();
        QVERIFY(!hud->settled());
        QTRY_VERIFY(hud->settled());
        QCOMPARE(hud->paintCount(), 1);
    }
};

int main(int argc, char** argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    TestHudPieces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hud_pieces.moc"
