// The glow built from a shared corner patch must match the glow computed pixel by pixel.

#include "app/hud_items.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace numerology;

Q_DECLARE_METATYPE(numerology::GlowStyle)

class TestGlow : public QObject
{
    Q_OBJECT

private slots:
    void slicedMatchesFull_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<GlowStyle>("style");
        const QColor violet(0xB4, 0x6B, 0xFF);
        const QColor pink(0xFF, 0x4F, 0xD8);
        QTest::newRow("wide card") << QSize(760, 330) << GlowStyle{violet, 1.0, 14, false};
        QTest::newRow("tall rail") << QSize(150, 900) << GlowStyle{violet, 1.0, 18, false};
        QTest::newRow("odd sizes, dim") << QSize(517, 263) << GlowStyle{pink, 0.55, 12, false};
        QTest::newRow("pill: radius above half the height")
            << QSize(400, 110) << GlowStyle{pink, 0.7, 200, false};
        QTest::newRow("light theme panel") << QSize(900, 240) << GlowStyle{violet, 1.0, 16, true};
        QTest::newRow("too small to slice") << QSize(90, 90) << GlowStyle{violet, 1.0, 10, false};
        QTest::newRow("square corners") << QSize(600, 400) << GlowStyle{violet, 1.0, 0, false};
    }

    void slicedMatchesFull()
    {
        QFETCH(QSize, size);
        QFETCH(GlowStyle, style);
        const QImage full = glowImage(size, style, false);
        // Twice: the second one comes from the shared patch.
        for (int round = 0; round < 2; ++round) {
            const QImage sliced = glowImage(size, style, true);
            QCOMPARE(sliced.size(), size);
            int worst = 0;
            for (int y = 0; y < size.height(); ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(full.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(sliced.constScanLine(y));
                for (int x = 0; x < size.width(); ++x)
                    worst = std::max(worst, std::abs(qAlpha(a[x]) - qAlpha(b[x])));
            }
            // Float sums taken over different run lengths may round one step apart.
            QVERIFY2(worst <= 1, qPrintable(QStringLiteral("alpha differs by %1").arg(worst)));
        }
        // A glow at all: bright next to the shape, nothing in the far corner.
        const int e = int(glowExtent(style.soft, style.intensity));
        QVERIFY(qAlpha(full.pixel(size.width() / 2, e)) > 10);
        QCOMPARE(qAlpha(full.pixel(0, 0)), 0);
    }

    // Each window renders on a thread of its own, and all of them share the patches: several
    // threads asking at once, for many more looks than are kept, each get a whole patch.
    void patchesForManyRenderThreads()
    {
        std::atomic<int> broken = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([t, &broken] {
                for (int i = 0; i < 500; ++i) {
                    // Small dim glows, so a patch is quick to make and the cache turns over often.
                    const GlowStyle style{QColor::fromHsv((i * 8 + t) % 360, 200, 255, 100 + t),
                                          0.2, 2, false};
                    const GlowSlices slices = glowSlices(QSize(200, 120), style);
                    if (slices.patch.isNull() || slices.pieces.size() != 9 ||
                        slices.patch.width() != slices.patch.height())
                        ++broken;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(broken.load(), 0);
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestGlow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_glow.moc"
