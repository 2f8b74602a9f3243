#pragma once

#include <QColor>
#include <QFutureWatcher>
#include <QImage>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

class QSGTransformNode;

namespace numerology {

/// An item whose scene-graph pieces are laid on whole pixels of the window wherever the item
/// itself falls, as an image painted for it would be: one-pixel lines stay sharp.
class PixelAlignedItem : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PixelAlignedItem(QQuickItem* parent = nullptr);

protected:
    /// Moves `node` so the item's origin, as last laid out, falls on the nearest whole pixel.
    void alignOnPixels(QSGTransformNode* node);
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QPointF shiftNow() const;
    QPointF m_shift;
    QMetaObject::Connection m_frames;
};

/// The HUD background: a vertical wash, two soft radial glows and a faint 36-pixel grid, shown
/// from one image of its whole size drawn off the interface thread. Its first frame takes the
/// image begun as soon as the item had a size; after a change of size or colour,
/// frames draw it as scene-graph pieces from small textures until the window has been quiet
/// for a moment and the image of the new size is ready.
class HudPainter : public PixelAlignedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor primary READ primary WRITE setPrimary NOTIFY inputsChanged)
    Q_PROPERTY(QColor secondary READ secondary WRITE setSecondary NOTIFY inputsChanged)
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
    /// Counts how often the textures are made: a resize alone does not make them again.
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)

public:
    explicit HudPainter(QQuickItem* parent = nullptr);

    QColor primary() const { return m_primary; }
    QColor secondary() const { return m_secondary; }
    QColor background() const { return m_background; }
    bool dark() const { return m_dark; }
    int paintCount() const { return m_paintCount; }
    void setPrimary(const QColor& c);
    void setSecondary(const QColor& c);
    void setBackground(const QColor& c);
    void setDark(bool d);
    /// Whether the background is ready as one image for the current size and colours.
    bool settled() const;

signals:
    void inputsChanged();
    void painted();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    qreal pixelRatio() const;
    QString wholeKey() const;
    void settle();
    /// Before the first frame: begins the whole image for the current size and colours.
    void composeAhead();
    /// Before the first frame: takes the image begun for the current size, waiting for it.
    void takeComposed();

    QTimer m_quiet;
    QFutureWatcher<QImage> m_composing;
    /// The number of the image last asked for; an older one still waiting is skipped.
    std::shared_ptr<std::atomic<quint64>> m_latest = std::make_shared<std::atomic<quint64>>(0);
    QString m_composingKey;
    QImage m_whole;
    QString m_wholeKey, m_asked;
    QColor m_primary{0xB4, 0x6B, 0xFF};
    QColor m_secondary{0xFF, 0x4F, 0xD8};
    QColor m_background{0x07, 0x0A, 0x12};
    bool m_dark = true;
    int m_paintCount = 0;
    bool m_framed = false;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
};

/// The look of a neon glow, everything but its size.
struct GlowStyle
{
    QColor color;
    qreal intensity = 1.0;
    qreal radius = 0;
    bool soft = false;
};

/// How far a glow of this look reaches past its shape on every side.
qreal glowExtent(bool soft, qreal intensity);

/// A glow as a small patch that holds its corners and one row and column of its straight
/// stretches, and the pieces that lay it out over the item: (target in the item, source in
/// the patch). Items of one look share the patch.
struct GlowSlices
{
    QImage patch;
    QString key;
    QList<std::pair<QRect, QRect>> pieces;
};
GlowSlices glowSlices(QSize size, const GlowStyle& style);

/// The glow image for an item of the given size: drawn from its slices, or with `sliced` false,
/// computed pixel by pixel.
QImage glowImage(QSize size, const GlowStyle& style, bool sliced = true);

/// The neon glow around a rounded shape: two soft shadows of one colour. The item is larger than
/// the shape by `extent` on every side; place it with anchors.margins: -extent.
class NeonGlow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal intensity READ intensity WRITE setIntensity NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal extent READ extent NOTIFY changed)
    /// One soft shadow (10 %, blur 14) instead of the two neon ones; the light theme's panels.
    Q_PROPERTY(bool soft READ soft WRITE setSoft NOTIFY changed)

public:
    explicit NeonGlow(QQuickItem* parent = nullptr);
    bool soft() const { return m_soft; }
    void setSoft(bool s);

    QColor color() const { return m_color; }
    qreal intensity() const { return m_intensity; }
    qreal radius() const { return m_radius; }
    qreal extent() const;
    void setColor(const QColor& c);
    void setIntensity(qreal i);
    void setRadius(qreal r);

signals:
    void changed();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    /// Before the first frame: draws the patch for the current size and look off the
    /// interface thread.
    void prepare();
    QString m_preparedKey;
    bool m_framed = false;

    QColor m_color{0xB4, 0x6B, 0xFF};
    qreal m_intensity = 1.0;
    qreal m_radius = 0;
    bool m_soft = false;
};

/// A rounded panel: a diagonal gradient from `tint` at the top left to `base` at the bottom
/// right, with a one-pixel border. Drawn as scene-graph pieces: the straight stretches from a
/// two-by-two gradient texture and solid border lines, the four corners from one small patch.
class PanelPainter : public PixelAlignedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY changed)
    Q_PROPERTY(QColor base READ base WRITE setBase NOTIFY changed)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)

public:
    explicit PanelPainter(QQuickItem* parent = nullptr);

    QColor tint() const { return m_tint; }
    QColor base() const { return m_base; }
    QColor borderColor() const { return m_border; }
    qreal radius() const { return m_radius; }
    void setTint(const QColor& c);
    void setBase(const QColor& c);
    void setBorderColor(const QColor& c);
    void setRadius(qreal r);

signals:
    void changed();

private:
    QColor m_tint, m_base, m_border;
    qreal m_radius = 16;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
};

/// The panel as QPainter draws it into an image of the given size: the reference for its pieces.
void paintPanel(QPainter& p, QSizeF size, qreal radius, const QColor& tint, const QColor& base,
                const QColor& border);
/// The HUD background as QPainter draws it over the given size: the reference for its pieces.
void paintHud(QPainter& p, QSizeF size, const QColor& primary, const QColor& secondary,
              const QColor& background, bool dark);

/// A disc filled with a radial gradient of one colour (38 % at the centre to 10 % at the rim),
/// with a border of the full colour.
class RadialDisc : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY changed)

public:
    explicit RadialDisc(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    QColor color() const { return m_color; }
    qreal borderWidth() const { return m_border; }
    void setColor(const QColor& c);
    void setBorderWidth(qreal w);

signals:
    void changed();

private:
    QColor m_color{0xB4, 0x6B, 0xFF};
    qreal m_border = 2;
};

/// A ring filled clockwise from the top to `value` (0..1) over a faint track of its colour.
class RingArc : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(qreal stroke READ stroke WRITE setStroke NOTIFY changed)

public:
    explicit RingArc(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    QColor color() const { return m_color; }
    qreal value() const { return m_value; }
    qreal stroke() const { return m_stroke; }
    void setColor(const QColor& c);
    void setValue(qreal v);
    void setStroke(qreal s);

signals:
    void changed();

private:
    QColor m_color{0x2B, 0xF0, 0xA0};
    qreal m_value = 0;
    qreal m_stroke = 8;
};

} // namespace numerology
