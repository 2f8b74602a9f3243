#include "app/hud_items.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>
#include <QSGTexture>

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

} // namespace

HudPainter::HudPainter(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    connect(this, &HudPainter::inputsChanged, this, [this] { update(); });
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

void HudPainter::paint(QPainter* p)
{
    const qreal w = width();
    const qreal h = height();
    QLinearGradient wash(0, 0, 0, h);
    wash.setColorAt(0, m_background);
    wash.setColorAt(1, blend(m_background, m_primary, m_dark ? 0.05 : 0.04));
    p->fillRect(QRectF(0, 0, w, h), wash);

    const qreal m = std::max(w, h);
    const auto glow = [&](QPointF centre, qreal radius, const QColor& c, qreal opacity) {
        QRadialGradient g(centre, radius);
        g.setColorAt(0, withAlpha(c, opacity));
        g.setColorAt(1, withAlpha(c, 0));
        p->fillRect(QRectF(0, 0, w, h), g);
    };
    glow(QPointF(0.08 * w, 0.02 * h), 0.55 * m, m_primary, m_dark ? 0.16 : 0.07);
    glow(QPointF(0.95 * w, 0.92 * h), 0.9 * 0.55 * m, m_secondary, m_dark ? 0.12 : 0.05);

    p->setPen(QPen(m_dark ? withAlpha(Qt::white, 0.035) : withAlpha(m_primary, 0.05), 1));
    for (qreal x = 0; x < w; x += 36)
        p->drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, h));
    for (qreal y = 0; y < h; y += 36)
        p->drawLine(QPointF(0, y + 0.5), QPointF(w, y + 0.5));
    ++m_paintCount;
    emit painted();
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
    connect(this, &NeonGlow::changed, this, [this] { update(); });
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

GlowSlices glowSlices(QSize size, const GlowStyle& style)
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

    // Items of one look share their patch; the look count is small, the bound only a guard.
    // Each window renders on its own thread, so the shared patches are taken under a lock.
    static QMutex lock;
    static QHash<QString, QImage> patches;
    const QString key = QStringLiteral("%1x%2 %3 %4 %5 %6 %7")
                            .arg(pw)
                            .arg(ph)
                            .arg(style.color.name(QColor::HexArgb))
                            .arg(style.intensity)
                            .arg(rad)
                            .arg(style.soft)
                            .arg(e);
    GlowSlices out{{}, key, {}};
    {
        const QMutexLocker locked(&lock);
        auto found = patches.constFind(key);
        if (found == patches.cend()) {
            if (patches.size() >= 64)
                patches.clear();
            found = patches.insert(key, renderGlow(pw, ph, e, rad, style));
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

QSGNode* NeonGlow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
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

PanelPainter::PanelPainter(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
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

void PanelPainter::paint(QPainter* p)
{
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(0, 0, width(), height()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, m_tint);
    g.setColorAt(1, m_base);
    p->setBrush(g);
    p->setPen(QPen(m_border, 1));
    p->drawRoundedRect(r, m_radius, m_radius);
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
