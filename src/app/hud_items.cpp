#include "hud_items.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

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

/// Three box blurs in each direction approximate a Gaussian of the given sigma.
void blurAlpha(std::vector<float>& a, int w, int h, qreal sigma)
{
    if (sigma < 0.5)
        return;
    const int r = std::max(1, int(std::lround(sigma * 0.87)));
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

NeonGlow::NeonGlow(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    connect(this, &NeonGlow::changed, this, [this] { update(); });
}

qreal NeonGlow::extent() const
{
    // The widest shadow fades out within about two of its blur radii' sigmas.
    return std::ceil((m_soft ? 14 : 36 * m_intensity) * 0.9) + 2;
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

void NeonGlow::paint(QPainter* p)
{
    const int w = int(std::ceil(width()));
    const int h = int(std::ceil(height()));
    if (w <= 0 || h <= 0 || m_intensity <= 0)
        return;
    const QString key = QStringLiteral("%1x%2 %3 %4 %5 %6")
                            .arg(w)
                            .arg(h)
                            .arg(m_color.name(QColor::HexArgb))
                            .arg(m_intensity)
                            .arg(m_radius)
                            .arg(m_soft);
    if (key != m_cacheKey) {
        const qreal e = extent();
        const QRectF shape(e, e, w - 2 * e, h - 2 * e);
        std::vector<float> total(std::size_t(w) * std::size_t(h), 0.f);
        // Blur radius b of a soft shadow corresponds to a Gaussian sigma of about b / 2.
        struct Shadow
        {
            qreal opacity, blur, shrink;
        };
        const std::vector<Shadow> shadows =
            m_soft ? std::vector<Shadow>{{0.10, 14, 0}}
                   : std::vector<Shadow>{{0.28 * m_intensity, 18 * m_intensity, 2},
                                         {0.12 * m_intensity, 36 * m_intensity, 4}};
        for (const Shadow& s : shadows) {
            QImage mask(w, h, QImage::Format_Alpha8);
            mask.fill(0);
            {
                QPainter mp(&mask);
                mp.setRenderHint(QPainter::Antialiasing);
                mp.setPen(Qt::NoPen);
                mp.setBrush(Qt::black);
                const QRectF r = shape.adjusted(s.shrink, s.shrink, -s.shrink, -s.shrink);
                const qreal rad = std::max<qreal>(0, std::min(m_radius - s.shrink, r.height() / 2));
                mp.drawRoundedRect(r, rad, rad);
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
        m_cache = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        const QRgb rgb = m_color.rgb();
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_cache.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int alpha = int(std::lround(total[std::size_t(y * w + x)] * 255.f));
                line[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha));
            }
        }
        m_cacheKey = key;
    }
    p->drawImage(QPointF(0, 0), m_cache);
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
