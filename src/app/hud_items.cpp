#include "app/hud_items.h"

#include <QGuiApplication>
#include <QHash>
#include <QMatrix4x4>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>
#include <QSGNode>
#include <QSGRectangleNode>
#include <QSGTexture>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cmath>

namespace numerology {

namespace {

QColor withAlpha(QColor c, qreal a)
{
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return c;
}

QColor blend(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), 1.0f);
}

/// Radius of each of the three box blurs that approximate a Gaussian; 0 for no blur.
int boxRadius(qreal sigma)
{
    return sigma < 0.5 ? 0 : std::max(1, int(std::lround(sigma * 0.87)));
}

/// Three box blurs in each direction approximate a Gaussian of the given sigma.
void blurAlpha(std::vector<float>& a, int w, int h, qreal sigma)
{
    const int r = boxRadius(sigma);
    if (r == 0)
        return;
    std::vector<float> tmp(a.size());
    const auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        for (int line = 0; line < lines; ++line) {
            const auto at = [&](int i) -> float& {
                return horizontal ? a[std::size_t(line * w + i)] : a[std::size_t(i * w + line)];
            };
            const auto out = [&](int i) -> float& {
                return horizontal ? tmp[std::size_t(line * w + i)] : tmp[std::size_t(i * w + line)];
            };
            float sum = 0;
            for (int i = -r; i <= r; ++i)
                sum += (i >= 0 && i < n) ? at(i) : 0.f;
            for (int i = 0; i < n; ++i) {
                out(i) = sum / float(2 * r + 1);
                const int add = i + r + 1;
                const int sub = i - r;
                sum += (add < n ? at(add) : 0.f) - (sub >= 0 ? at(sub) : 0.f);
            }
        }
        a.swap(tmp);
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

// Image pieces of shared textures, appended to `parent` to be placed on each update.
void appendImagePieces(QSGNode* parent, QQuickWindow* win, int count,
                       QSGTexture::Filtering filtering)
{
    for (int i = 0; i < count; ++i) {
        QSGImageNode* piece = win->createImageNode();
        piece->setFiltering(filtering);
        piece->setOwnsTexture(false);
        parent->appendChildNode(piece);
    }
}

} // namespace

PixelAlignedItem::PixelAlignedItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QPointF PixelAlignedItem::shiftNow() const
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QPointF at = mapToScene(QPointF(0, 0)) * dpr;
    return QPointF(std::round(at.x()) - at.x(), std::round(at.y()) - at.y()) / dpr;
}

void PixelAlignedItem::alignOnPixels(QSGTransformNode* node)
{
    m_shift = shiftNow();
    QMatrix4x4 shift;
    shift.translate(float(m_shift.x()), float(m_shift.y()));
    node->setMatrix(shift);
}

void PixelAlignedItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        disconnect(m_frames);
        // A move of any parent moves the item within its pixels: each frame looks again.
        if (value.window)
            m_frames = connect(value.window, &QQuickWindow::afterAnimating, this, [this] {
                if (shiftNow() != m_shift)
                    update();
            });
    }
    QQuickItem::itemChange(change, value);
}

HudPainter::HudPainter(QQuickItem* parent) : PixelAlignedItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &HudPainter::inputsChanged, this, [this] {
        composeAhead();
        update();
    });
    // Long enough for a resize by hand to finish, short enough to be done before typing starts.
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(300);
    connect(&m_quiet, &QTimer::timeout, this, &HudPainter::settle);
    connect(&m_composing, &QFutureWatcherBase::finished, this, [this] {
        // A first frame that waited for the image has taken it already.
        if (m_composing.future().resultCount() > 0 && m_composingKey == wholeKey() &&
            m_wholeKey != m_composingKey) {
            m_whole = m_composing.result();
            m_wholeKey = m_composingKey;
            update();
        }
    });
}

void HudPainter::setPrimary(const QColor& c)
{
    if (c != m_primary) {
        m_primary = c;
        emit inputsChanged();
    }
}

void HudPainter::setSecondary(const QColor& c)
{
    if (c != m_secondary) {
        m_secondary = c;
        emit inputsChanged();
    }
}

void HudPainter::setBackground(const QColor& c)
{
    if (c != m_background) {
        m_background = c;
        emit inputsChanged();
    }
}

void HudPainter::setDark(bool d)
{
    if (d != m_dark) {
        m_dark = d;
        emit inputsChanged();
    }
}

void paintHud(QPainter& p, QSizeF size, const QColor& primary, const QColor& secondary,
              const QColor& background, bool dark)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient wash(0, 0, 0, h);
    wash.setColorAt(0, background);
    wash.setColorAt(1, blend(background, primary, dark ? 0.05 : 0.04));
    p.fillRect(QRectF(0, 0, w, h), wash);

    const qreal m = std::max(w, h);
    const auto glow = [&](QPointF centre, qreal radius, const QColor& c, qreal opacity) {
        QRadialGradient g(centre, radius);
        g.setColorAt(0, withAlpha(c, opacity));
        g.setColorAt(1, withAlpha(c, 0));
        p.fillRect(QRectF(0, 0, w, h), g);
    };
    glow(QPointF(0.08 * w, 0.02 * h), 0.55 * m, primary, dark ? 0.16 : 0.07);
    glow(QPointF(0.95 * w, 0.92 * h), 0.9 * 0.55 * m, secondary, dark ? 0.12 : 0.05);

    p.setPen(QPen(dark ? withAlpha(Qt::white, 0.035) : withAlpha(primary, 0.05), 1));
    for (qreal x = 0; x < w; x += 36)
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, h));
    for (qreal y = 0; y < h; y += 36)
        p.drawLine(QPointF(0, y + 0.5), QPointF(w, y + 0.5));
}

namespace {

/// A disc of one colour fading from `opacity` at its centre to nothing at its rim, on a
/// texture small enough to keep: the glow is smooth, so scaled up it looks the same.
QImage glowDisc(const QColor& c, qreal opacity)
{
    constexpr int n = 128;
    QImage image(n, n, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QRadialGradient g(QPointF(n / 2.0, n / 2.0), n / 2.0);
    g.setColorAt(0, withAlpha(c, opacity));
    g.setColorAt(1, withAlpha(c, 0));
    p.fillRect(image.rect(), g);
    return image;
}

/// The part of `target` inside `bounds`, with the matching part of `source`; empty when none.
std::pair<QRectF, QRectF> clipped(const QRectF& target, const QRectF& source, const QRectF& bounds)
{
    const QRectF shown = target.intersected(bounds);
    if (shown.isEmpty() || target.isEmpty())
        return {};
    const qreal sx = source.width() / target.width();
    const qreal sy = source.height() / target.height();
    return {shown, QRectF(source.x() + (shown.x() - target.x()) * sx,
                          source.y() + (shown.y() - target.y()) * sy, shown.width() * sx,
                          shown.height() * sy)};
}

/// A row (`across`) or column of `length` transparent pixels with `colour` on every 36th,
/// from the first: one direction of the grid, stretched over the other.
QImage gridLines(int length, bool across, const QColor& colour)
{
    QImage lines(across ? length : 1, across ? 1 : length, QImage::Format_ARGB32_Premultiplied);
    lines.fill(Qt::transparent);
    const QRgb pixel = qPremultiply(colour.rgba());
    for (int i = 0; i < length; i += 36)
        lines.setPixel(across ? i : 0, across ? 0 : i, pixel);
    return lines;
}

/// What the background is drawn from, whatever its size.
struct HudLook
{
    QColor primary, secondary, background;
    bool dark = true;

    QColor washEnd() const { return blend(background, primary, dark ? 0.05 : 0.04); }
    QColor line() const { return dark ? withAlpha(Qt::white, 0.035) : withAlpha(primary, 0.05); }
    QString key() const
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(background.name(QColor::HexArgb), washEnd().name(QColor::HexArgb),
                 primary.name(QColor::HexArgb), secondary.name(QColor::HexArgb))
            .append(dark ? u'd' : u'l');
    }
};

// The background's pieces, in the order they are drawn: the wash, the two glows, then the
// grid's columns and rows. Only the glows are filtered.
constexpr int hudPieces = 5;
constexpr int firstGridPiece = 3;
constexpr bool hudPieceFiltered[hudPieces] = {false, true, true, false, false};

/// The grid's pieces, its columns then its rows, for a background `across` by `down` pixels:
/// the only pieces that depend on the size.
std::array<QImage, hudPieces - firstGridPiece> gridImages(const HudLook& look, int across, int down)
{
    return {gridLines(across, true, look.line()), gridLines(down, false, look.line())};
}

/// The images of the pieces for a background `across` by `down` pixels.
std::array<QImage, hudPieces> hudImages(const HudLook& look, int across, int down)
{
    // The wash is linear from top to bottom. Its colours lie a few levels apart, so 64 rows
    // taken as they are show no steps, and a software renderer copies them instead of
    // filtering every pixel; being opaque, nothing under it is drawn.
    constexpr int rows = 64;
    QImage wash(1, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y)
        wash.setPixel(0, y, blend(look.background, look.washEnd(), (y + 0.5) / rows).rgb());
    const auto grid = gridImages(look, across, down);
    return {wash, glowDisc(look.primary, look.dark ? 0.16 : 0.07),
            glowDisc(look.secondary, look.dark ? 0.12 : 0.05), grid[0], grid[1]};
}

/// Where each piece lies on a background of `size` (target, then source in its image).
std::array<std::pair<QRectF, QRectF>, hudPieces> hudPlaces(QSizeF size,
                                                           const std::array<QSize, hudPieces>& n)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF bounds(0, 0, w, h);
    const qreal m = std::max(w, h);
    const auto glow = [&](QPointF centre, qreal r, QSize texels) {
        return clipped(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r),
                       QRectF(QPointF(0, 0), texels), bounds);
    };
    // The grid: one-pixel lines every 36 pixels, down then across. Each direction is one row of
    // pixels stretched over the other, not a node per line: a software renderer tracks every
    // node's area, and fifty lines across the window made that area fifty times as complex.
    return {{{bounds, QRectF(QPointF(0, 0), n[0])},
             glow(QPointF(0.08 * w, 0.02 * h), 0.55 * m, n[1]),
             glow(QPointF(0.95 * w, 0.92 * h), 0.9 * 0.55 * m, n[2]),
             {QRectF(0, 0, n[3].width(), h), QRectF(0, 0, n[3].width(), 1)},
             {QRectF(0, 0, w, n[4].height()), QRectF(0, 0, 1, n[4].height())}}};
}

std::array<QSize, hudPieces> sizesOf(const std::array<QImage, hudPieces>& images)
{
    std::array<QSize, hudPieces> sizes;
    for (int i = 0; i < hudPieces; ++i)
        sizes[i] = images[i].size();
    return sizes;
}

/// The background of `size` at `dpr` in one opaque image, drawn from the same pieces in the
/// same way as a software renderer draws them, so the two look alike to the pixel.
QImage composeHud(const HudLook& look, QSizeF size, qreal dpr)
{
    const int across = int(std::ceil(size.width()));
    const int down = int(std::ceil(size.height()));
    QImage whole(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
                 QImage::Format_RGB32);
    whole.setDevicePixelRatio(dpr);
    whole.fill(look.background);
    const std::array<QImage, hudPieces> images = hudImages(look, across, down);
    const auto places = hudPlaces(size, sizesOf(images));
    QPainter p(&whole);
    for (int i = 0; i < hudPieces; ++i) {
        if (places[i].first.isEmpty())
            continue;
        p.setRenderHint(QPainter::SmoothPixmapTransform, hudPieceFiltered[i]);
        p.drawImage(places[i].first, images[i], places[i].second);
    }
    return whole;
}

/// The background's pieces, and the texture of the whole once it has settled.
class HudNode : public QSGTransformNode
{
public:
    QString key, gridKey, wholeKey;
    std::array<std::unique_ptr<QSGTexture>, hudPieces> textures;
    std::unique_ptr<QSGTexture> whole;
};

QSGImageNode* imageChild(QSGNode* parent, int index)
{
    return static_cast<QSGImageNode*>(parent->childAtIndex(index));
}

void hide(QSGImageNode* piece)
{
    piece->setRect(QRectF());
    piece->setSourceRect(QRectF());
}

/// Draws the images of the interface off its thread, one at a time: the sizes a background
/// passes through while its window is built are asked for in quick succession, and only the
/// last is worth drawing.
QThreadPool& drawingPool()
{
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool(qApp);
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

} // namespace

qreal HudPainter::pixelRatio() const
{
    // Before the item is in a window, the window it will be in is most likely on the main screen.
    return window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
}

QString HudPainter::wholeKey() const
{
    const qreal dpr = pixelRatio();
    return HudLook{m_primary, m_secondary, m_background, m_dark}.key() +
           QStringLiteral(" %1x%2@%3").arg(width()).arg(height()).arg(dpr);
}

bool HudPainter::settled() const
{
    return !m_wholeKey.isEmpty() && m_wholeKey == wholeKey();
}

void HudPainter::settle()
{
    if (width() <= 0 || height() <= 0)
        return;
    const HudLook look{m_primary, m_secondary, m_background, m_dark};
    const QSizeF size(width(), height());
    const qreal dpr = pixelRatio();
    // Drawn off the interface thread: it takes several milliseconds for a large window. The
    // watcher is the item's own, so a result that outlives the item reaches no one.
    auto promise = std::make_shared<QPromise<QImage>>();
    m_composingKey = wholeKey();
    m_composing.setFuture(promise->future());
    const quint64 asked = ++*m_latest;
    drawingPool().start([promise, look, size, dpr, latest = m_latest, asked] {
        promise->start();
        // A size the item only passed through is not drawn: another image was asked for since.
        if (latest->load() == asked)
            promise->addResult(composeHud(look, size, dpr));
        promise->finish();
    });
}

void HudPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    PixelAlignedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        composeAhead();
}

void HudPainter::itemChange(ItemChange change, const ItemChangeData& value)
{
    PixelAlignedItem::itemChange(change, value);
    if (change == ItemSceneChange)
        composeAhead();
}

void HudPainter::composeAhead()
{
    // While the window is being built its interface thread is busy and the other core mostly
    // idle: the image is drawn there, and the first frame copies it instead of drawing pieces.
    if (m_framed || width() <= 0 || height() <= 0 || m_composingKey == wholeKey())
        return;
    settle();
}

void HudPainter::takeComposed()
{
    if (m_composingKey != wholeKey() || m_wholeKey == m_composingKey)
        return;
    QFuture<QImage> composing = m_composing.future();
    composing.waitForFinished();
    if (composing.resultCount() == 0)
        return;
    m_whole = composing.result();
    m_wholeKey = m_composingKey;
}

QSGNode* HudPainter::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const qreal w = width();
    const qreal h = height();
    auto* node = static_cast<HudNode*>(old);
    if (w <= 0 || h <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    QQuickWindow* win = window();
    if (!m_framed) {
        takeComposed();
        m_framed = true;
    }
    if (!node) {
        node = new HudNode;
        for (bool filtered : hudPieceFiltered)
            appendImagePieces(node, win, 1, filtered ? QSGTexture::Linear : QSGTexture::Nearest);
    }
    alignOnPixels(node);
    const QRectF bounds(0, 0, w, h);

    // Once the window has been quiet for a moment the background is shown as one image, copied
    // as it is wherever a frame changes: stretched pieces cost several times more to draw under
    // every keystroke.
    const QString wholeKey = this->wholeKey();
    if (!m_whole.isNull() && m_wholeKey == wholeKey) {
        node->whole.reset(win->createTextureFromImage(m_whole));
        node->wholeKey = wholeKey;
        m_whole = QImage();
    }
    if (node->whole && node->wholeKey == wholeKey) {
        // The wash's piece, unfiltered and opaque, shows the whole; the others draw nothing.
        QSGImageNode* washPiece = imageChild(node, 0);
        washPiece->setTexture(node->whole.get());
        washPiece->setRect(bounds);
        washPiece->setSourceRect(QRectF(QPointF(0, 0), node->whole->textureSize()));
        for (int i = 1; i < hudPieces; ++i) {
            QSGImageNode* piece = imageChild(node, i);
            // The software renderer cannot take an image node without a texture, even a hidden one.
            if (!piece->texture())
                piece->setTexture(node->whole.get());
            hide(piece);
        }
        return node;
    }
    if (m_asked != wholeKey) {
        // Asked from the frame, begun after it: a start's first frame never waits for it.
        m_asked = wholeKey;
        QMetaObject::invokeMethod(
            this, [this] { m_quiet.start(); }, Qt::QueuedConnection);
    }

    const HudLook look{m_primary, m_secondary, m_background, m_dark};
    const int across = int(std::ceil(w));
    const int down = int(std::ceil(h));
    const QString key = look.key();
    const QString gridKey = QStringLiteral("%1 %2").arg(across).arg(down);
    if (node->key != key) {
        const std::array<QImage, hudPieces> images = hudImages(look, across, down);
        for (int i = 0; i < hudPieces; ++i)
            node->textures[i].reset(win->createTextureFromImage(images[i]));
        ++m_paintCount;
        emit painted();
    } else if (node->gridKey != gridKey) {
        // A resize makes only the grid again: the wash and the glows depend on the colours.
        const auto grid = gridImages(look, across, down);
        for (std::size_t i = 0; i < grid.size(); ++i)
            node->textures[firstGridPiece + i].reset(win->createTextureFromImage(grid[i]));
    }
    node->key = key;
    node->gridKey = gridKey;
    std::array<QSize, hudPieces> sizes;
    for (int i = 0; i < hudPieces; ++i)
        sizes[i] = node->textures[i]->textureSize();
    const auto places = hudPlaces(bounds.size(), sizes);
    for (int i = 0; i < hudPieces; ++i) {
        QSGImageNode* piece = imageChild(node, i);
        piece->setTexture(node->textures[i].get());
        piece->setRect(places[i].first);
        piece->setSourceRect(places[i].second);
    }
    // A whole image of another size or look is of no use any more.
    node->whole.reset();
    m_whole = QImage();
    m_wholeKey.clear();
    return node;
}

qreal NeonGlow::extent() const
{
    return glowExtent(m_soft, m_intensity);
}

void NeonGlow::setSoft(bool s)
{
    if (s != m_soft) {
        m_soft = s;
        emit changed();
    }
}

void NeonGlow::setColor(const QColor& c)
{
    if (c != m_color) {
        m_color = c;
        emit changed();
    }
}

void NeonGlow::setIntensity(qreal i)
{
    if (i != m_intensity) {
        m_intensity = i;
        emit changed();
    }
}

void NeonGlow::setRadius(qreal r)
{
    if (r != m_radius) {
        m_radius = r;
        emit changed();
    }
}

NeonGlow::NeonGlow(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &NeonGlow::changed, this, [this] {
        prepare();
        update();
    });
}

void NeonGlow::componentComplete()
{
    QQuickItem::componentComplete();
    prepare();
}

void NeonGlow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        prepare();
}

namespace {

struct Shadow
{
    qreal opacity, blur, shrink;
};

std::vector<Shadow> shadowsOf(const GlowStyle& style)
{
    // Blur radius b of a soft shadow corresponds to a Gaussian sigma of about b / 2.
    const qreal i = style.intensity;
    return style.soft ? std::vector<Shadow>{{0.10, 14, 0}}
                      : std::vector<Shadow>{{0.28 * i, 18 * i, 2}, {0.12 * i, 36 * i, 4}};
}

/// The glow of a rounded rectangle `e` in from every side of a w x h image, corner radius `rad`.
QImage renderGlow(int w, int h, qreal e, qreal rad, const GlowStyle& style)
{
    const QRectF shape(e, e, w - 2 * e, h - 2 * e);
    std::vector<float> total(std::size_t(w) * std::size_t(h), 0.f);
    for (const Shadow& s : shadowsOf(style)) {
        QImage mask(w, h, QImage::Format_Alpha8);
        mask.fill(0);
        {
            QPainter mp(&mask);
            mp.setRenderHint(QPainter::Antialiasing);
            mp.setPen(Qt::NoPen);
            mp.setBrush(Qt::black);
            const QRectF r = shape.adjusted(s.shrink, s.shrink, -s.shrink, -s.shrink);
            const qreal rr = std::max<qreal>(0, rad - s.shrink);
            mp.drawRoundedRect(r, rr, rr);
        }
        std::vector<float> a(total.size());
        for (int y = 0; y < h; ++y) {
            const uchar* line = mask.constScanLine(y);
            for (int x = 0; x < w; ++x)
                a[std::size_t(y * w + x)] = float(line[x]) / 255.f;
        }
        blurAlpha(a, w, h, s.blur / 2);
        for (std::size_t i = 0; i < a.size(); ++i)
            total[i] = std::min(1.f, total[i] + a[i] * float(s.opacity));
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = style.color.rgb();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int alpha = int(std::lround(total[std::size_t(y * w + x)] * 255.f));
            line[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha));
        }
    }
    return out;
}

} // namespace

qreal glowExtent(bool soft, qreal intensity)
{
    // The widest shadow fades out within about two of its blur radii' sigmas.
    return std::ceil((soft ? 14 : 36 * intensity) * 0.9) + 2;
}

namespace {

/// The patch a glow of `size` and `style` is laid out from: its size, its margin (the corner
/// and the blur's reach past it) and the key that items of one look share it under.
struct GlowPatch
{
    int width, height, margin;
    qreal extent, radius;
    QString key;
};

GlowPatch glowPatch(QSize size, const GlowStyle& style)
{
    const int w = size.width();
    const int h = size.height();
    const qreal e = glowExtent(style.soft, style.intensity);
    const qreal rad = std::max<qreal>(0, std::min(style.radius, (h - 2 * e) / 2));
    // Away from the corners every row and every column of a glow is the same, so a patch that
    // holds the corners and the blur's reach past them holds every distinct pixel.
    int reach = 0;
    qreal shrink = 0;
    for (const Shadow& s : shadowsOf(style)) {
        reach = std::max(reach, 3 * boxRadius(s.blur / 2));
        shrink = std::max(shrink, s.shrink);
    }
    const int m = int(std::ceil(e + std::max(rad, shrink))) + reach + 1;
    const int pw = std::min(w, 2 * m + 1);
    const int ph = std::min(h, 2 * m + 1);
    const QString key = QStringLiteral("%1x%2 %3 %4 %5 %6 %7")
                            .arg(pw)
                            .arg(ph)
                            .arg(style.color.name(QColor::HexArgb))
                            .arg(style.intensity)
                            .arg(rad)
                            .arg(style.soft)
                            .arg(e);
    return {pw, ph, m, e, rad, key};
}

} // namespace

GlowSlices glowSlices(QSize size, const GlowStyle& style)
{
    const int w = size.width();
    const int h = size.height();
    const GlowPatch patch = glowPatch(size, style);
    const int m = patch.margin;
    const int pw = patch.width;
    const int ph = patch.height;
    const QString& key = patch.key;

    // Items of one look share their patch; the look count is small, the bound only a guard.
    // Each window renders on its own thread, so the shared patches are taken under a lock.
    static QMutex lock;
    static QHash<QString, QImage> patches;
    GlowSlices out{{}, key, {}};
    {
        const QMutexLocker locked(&lock);
        auto found = patches.constFind(key);
        if (found == patches.cend()) {
            if (patches.size() >= 64)
                patches.clear();
            found = patches.insert(key, renderGlow(pw, ph, patch.extent, patch.radius, style));
        }
        out.patch = *found;
    }
    // Along one axis: the pieces of the item and where each comes from in the patch.
    const auto spans = [m](int n, int pn) {
        QList<std::pair<QPoint, QPoint>> list; // (start, length) in the item, then in the patch
        if (pn == n)
            list.append({{0, n}, {0, n}});
        else
            list.append({{{0, m}, {0, m}}, {{m, n - 2 * m}, {m, 1}}, {{n - m, m}, {m + 1, m}}});
        return list;
    };
    for (const auto& [ty, sy] : spans(h, ph)) {
        for (const auto& [tx, sx] : spans(w, pw))
            out.pieces.append(
                {QRect(tx.x(), ty.x(), tx.y(), ty.y()), QRect(sx.x(), sy.x(), sx.y(), sy.y())});
    }
    return out;
}

QImage glowImage(QSize size, const GlowStyle& style, bool sliced)
{
    if (!sliced) {
        const qreal e = glowExtent(style.soft, style.intensity);
        const qreal rad = std::max<qreal>(0, std::min(style.radius, (size.height() - 2 * e) / 2));
        return renderGlow(size.width(), size.height(), e, rad, style);
    }
    const GlowSlices slices = glowSlices(size, style);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const auto& [target, source] : slices.pieces)
        p.drawImage(target, slices.patch, source);
    return out;
}

namespace {

/// The glow's nine pieces, drawn from one texture of the patch.
class GlowNode : public QSGNode
{
public:
    QString key;
    std::unique_ptr<QSGTexture> texture;
};

} // namespace

void NeonGlow::prepare()
{
    // While the window is being built its interface thread is busy and the other core mostly
    // idle: the patch is drawn there, and the first frame finds it made.
    // A hidden glow (most of the triangle's) may never be drawn: nothing is made for it ahead.
    if (m_framed || !isComponentComplete() || m_intensity <= 0 || !isVisible())
        return;
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    if (size.isEmpty())
        return;
    const GlowStyle style{m_color, m_intensity, m_radius, m_soft};
    QString key = glowPatch(size, style).key;
    if (key == m_preparedKey)
        return;
    m_preparedKey = std::move(key);
    drawingPool().start([size, style] { glowSlices(size, style); });
}

QSGNode* NeonGlow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    m_framed = true;
    const int w = int(std::ceil(width()));
    const int h = int(std::ceil(height()));
    auto* node = static_cast<GlowNode*>(old);
    if (w <= 0 || h <= 0 || m_intensity <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    const GlowSlices slices =
        glowSlices(QSize(w, h), GlowStyle{m_color, m_intensity, m_radius, m_soft});
    if (!node)
        node = new GlowNode;
    if (node->key != slices.key || !node->texture) {
        node->texture.reset(window()->createTextureFromImage(slices.patch));
        node->key = slices.key;
    }
    while (node->childCount() > slices.pieces.size())
        delete node->lastChild();
    while (node->childCount() < slices.pieces.size()) {
        QSGImageNode* piece = window()->createImageNode();
        // The stretched pieces repeat one row or column of the patch exactly.
        piece->setFiltering(QSGTexture::Nearest);
        piece->setOwnsTexture(false);
        node->appendChildNode(piece);
    }
    QSGNode* child = node->firstChild();
    for (const auto& [target, source] : slices.pieces) {
        auto* piece = static_cast<QSGImageNode*>(child);
        piece->setTexture(node->texture.get());
        piece->setRect(target);
        piece->setSourceRect(source);
        child = child->nextSibling();
    }
    return node;
}

PanelPainter::PanelPainter(QQuickItem* parent) : PixelAlignedItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &PanelPainter::changed, this, [this] { update(); });
}

void PanelPainter::setTint(const QColor& c)
{
    if (c != m_tint) {
        m_tint = c;
        emit changed();
    }
}

void PanelPainter::setBase(const QColor& c)
{
    if (c != m_base) {
        m_base = c;
        emit changed();
    }
}

void PanelPainter::setBorderColor(const QColor& c)
{
    if (c != m_border) {
        m_border = c;
        emit changed();
    }
}

void PanelPainter::setRadius(qreal r)
{
    if (r != m_radius) {
        m_radius = r;
        emit changed();
    }
}

void paintPanel(QPainter& p, QSizeF size, qreal radius, const QColor& tint, const QColor& base,
                const QColor& border)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, tint);
    g.setColorAt(1, base);
    p.setBrush(g);
    p.setPen(QPen(border, 1));
    p.drawRoundedRect(r, radius, radius);
}

namespace {

/// The panel's pieces: the gradient's straight stretches, their half-covered outer lines, the
/// border lines and the four corners.
class PanelNode : public QSGTransformNode
{
public:
    QString key;
    std::unique_ptr<QSGTexture> gradient, corners;
    QSGOpacityNode* edges = nullptr;
};

/// The size of a panel's gradient texture: a texel per pixel up to 64 each way.
QSize gradientTexels(qreal w, qreal h)
{
    return QSize(std::clamp(int(std::ceil(w)), 1, 64), std::clamp(int(std::ceil(h)), 1, 64));
}

/// Premultiplied colour at `t` of the way from `a` to `b`, as a two-stop gradient gives it.
QRgb premultipliedAt(const QColor& a, const QColor& b, qreal t)
{
    const QRgb pa = qPremultiply(a.rgba());
    const QRgb pb = qPremultiply(b.rgba());
    const auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgba(mix(qRed(pa), qRed(pb)), mix(qGreen(pa), qGreen(pb)), mix(qBlue(pa), qBlue(pb)),
                 mix(qAlpha(pa), qAlpha(pb)));
}

} // namespace

QSGNode* PanelPainter::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const qreal w = width();
    const qreal h = height();
    auto* node = static_cast<PanelNode*>(old);
    if (w < 2 || h < 2 || !window()) {
        delete node;
        return nullptr;
    }
    QQuickWindow* win = window();
    // The corners hold everything the rounding and its antialiasing touch; a panel too small
    // for straight stretches between them is one corner patch as a whole.
    // QPainter bounds the radius by half the width and half the height, each on its own axis.
    const qreal radius = std::max<qreal>(0, m_radius);
    const int c = int(std::ceil(std::min(radius, (w - 1) / 2))) + 1;
    const int d = int(std::ceil(std::min(radius, (h - 1) / 2))) + 1;
    const bool whole = 2.0 * c > w || 2.0 * d > h;
    if (!node) {
        node = new PanelNode;
        // Stretches of the middle, left and right.
        appendImagePieces(node, win, 3, QSGTexture::Nearest);
        // The outer lines are half inside the shape: its fill covers them by half.
        node->edges = new QSGOpacityNode;
        node->edges->setOpacity(0.5);
        appendImagePieces(node->edges, win, 4, QSGTexture::Nearest);
        node->appendChildNode(node->edges);
        for (int i = 0; i < 4; ++i)
            node->appendChildNode(win->createRectangleNode());
        appendImagePieces(node, win, 4, QSGTexture::Nearest);
    }
    alignOnPixels(node);
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(w)
                            .arg(h)
                            .arg(radius)
                            .arg(m_tint.name(QColor::HexArgb), m_base.name(QColor::HexArgb),
                                 m_border.name(QColor::HexArgb));
    if (node->key != key) {
        // The gradient runs from the centre of the top left pixel to that of the bottom right
        // one. It is held at up to 64 x 64 texels, each the gradient at its own centre, and
        // stretched without filtering: a software renderer then copies texels instead of
        // blending four for every pixel of every card, and a texel differs from the next by
        // well under one level of colour.
        const qreal dx = w - 1;
        const qreal dy = h - 1;
        const qreal len2 = dx * dx + dy * dy;
        const QSize texels = gradientTexels(w, h);
        QImage gradient(texels, QImage::Format_ARGB32_Premultiplied);
        for (int j = 0; j < texels.height(); ++j) {
            const qreal y = std::clamp((j + 0.5) * h / texels.height(), 0.5, h - 0.5) - 0.5;
            for (int i = 0; i < texels.width(); ++i) {
                const qreal x = std::clamp((i + 0.5) * w / texels.width(), 0.5, w - 0.5) - 0.5;
                gradient.setPixel(i, j, premultipliedAt(m_tint, m_base, (x * dx + y * dy) / len2));
            }
        }
        node->gradient.reset(win->createTextureFromImage(gradient));

        // The four corners of the panel as painted, side by side in one patch.
        const QSize patchSize =
            whole ? QSize(int(std::ceil(w)), int(std::ceil(h))) : QSize(2 * c, 2 * d);
        QImage patch(patchSize, QImage::Format_ARGB32_Premultiplied);
        patch.fill(Qt::transparent);
        {
            QPainter p(&patch);
            if (whole) {
                paintPanel(p, QSizeF(w, h), radius, m_tint, m_base, m_border);
            } else {
                for (const QPointF from :
                     {QPointF(0, 0), QPointF(w - c, 0), QPointF(0, h - d), QPointF(w - c, h - d)}) {
                    const QPoint to(from.x() > 0 ? c : 0, from.y() > 0 ? d : 0);
                    p.save();
                    p.setClipRect(QRect(to, QSize(c, d)));
                    p.translate(QPointF(to) - from);
                    paintPanel(p, QSizeF(w, h), radius, m_tint, m_base, m_border);
                    p.restore();
                }
            }
        }
        node->corners.reset(win->createTextureFromImage(patch));
        node->key = key;
    }

    // Gradient pieces: a target rectangle of the panel and where it falls in the texture, which
    // spans the whole panel.
    const QSize texels = gradientTexels(w, h);
    const auto gradientAt = [&](QSGImageNode* piece, const QRectF& target) {
        piece->setTexture(node->gradient.get());
        if (whole || target.isEmpty()) {
            piece->setRect(QRectF());
            piece->setSourceRect(QRectF());
            return;
        }
        piece->setRect(target);
        const qreal sx = texels.width() / w;
        const qreal sy = texels.height() / h;
        piece->setSourceRect(
            QRectF(target.x() * sx, target.y() * sy, target.width() * sx, target.height() * sy));
    };
    const qreal cw = c;
    const qreal ch = d;
    gradientAt(imageChild(node, 0), QRectF(cw, 1, w - 2 * cw, h - 2));
    gradientAt(imageChild(node, 1), QRectF(1, ch, cw - 1, h - 2 * ch));
    gradientAt(imageChild(node, 2), QRectF(w - cw, ch, cw - 1, h - 2 * ch));
    const QRectF outer[4] = {QRectF(cw, 0, w - 2 * cw, 1), QRectF(cw, h - 1, w - 2 * cw, 1),
                             QRectF(0, ch, 1, h - 2 * ch), QRectF(w - 1, ch, 1, h - 2 * ch)};
    for (int i = 0; i < 4; ++i) {
        gradientAt(imageChild(node->edges, i), outer[i]);
        auto* line = static_cast<QSGRectangleNode*>(node->childAtIndex(4 + i));
        line->setColor(m_border);
        line->setRect(whole ? QRectF() : outer[i]);
    }
    for (int i = 0; i < 4; ++i) {
        QSGImageNode* piece = imageChild(node, 8 + i);
        piece->setTexture(node->corners.get());
        if (whole) {
            const QRectF all(0, 0, node->corners->textureSize().width(),
                             node->corners->textureSize().height());
            piece->setRect(i == 0 ? all : QRectF());
            piece->setSourceRect(i == 0 ? all : QRectF());
            continue;
        }
        const bool right = i % 2 == 1;
        const bool bottom = i >= 2;
        piece->setRect(QRectF(right ? w - cw : 0, bottom ? h - ch : 0, cw, ch));
        piece->setSourceRect(QRectF(right ? cw : 0, bottom ? ch : 0, cw, ch));
    }
    return node;
}

RadialDisc::RadialDisc(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &RadialDisc::changed, this, [this] { update(); });
}

void RadialDisc::setColor(const QColor& c)
{
    if (c != m_color) {
        m_color = c;
        emit changed();
    }
}

void RadialDisc::setBorderWidth(qreal w)
{
    if (w != m_border) {
        m_border = w;
        emit changed();
    }
}

void RadialDisc::paint(QPainter* p)
{
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(0, 0, width(), height())
                         .adjusted(m_border / 2, m_border / 2, -m_border / 2, -m_border / 2);
    QRadialGradient g(r.center(), r.width() / 2);
    g.setColorAt(0, withAlpha(m_color, 0.38));
    g.setColorAt(1, withAlpha(m_color, 0.10));
    p->setBrush(g);
    p->setPen(QPen(m_color, m_border));
    p->drawEllipse(r);
}

RingArc::RingArc(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &RingArc::changed, this, [this] { update(); });
}

void RingArc::setColor(const QColor& c)
{
    if (c != m_color) {
        m_color = c;
        emit changed();
    }
}

void RingArc::setValue(qreal v)
{
    v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
    if (v != m_value) {
        m_value = v;
        emit changed();
    }
}

void RingArc::setStroke(qreal s)
{
    if (s != m_stroke) {
        m_stroke = s;
        emit changed();
    }
}

void RingArc::paint(QPainter* p)
{
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(0, 0, width(), height())
                         .adjusted(m_stroke / 2, m_stroke / 2, -m_stroke / 2, -m_stroke / 2);
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(withAlpha(m_color, 0.15), m_stroke, Qt::SolidLine, Qt::FlatCap));
    p->drawEllipse(r);
    if (m_value > 0) {
        p->setPen(QPen(m_color, m_stroke, Qt::SolidLine, Qt::RoundCap));
        p->drawArc(r, 90 * 16, -int(std::lround(m_value * 360 * 16)));
    }
}

} // namespace numerology
