/*
 * Turns number data into character formats that a Qt text document draws as vector figures. Each
 * builder packs its values, a figure kind and a size in device pixels into the format, and the
 * document's layout later hands that format to the registered handler, which reads the size back
 * for layout and picks the painter for the kind. Nothing is shared but the format properties, so a
 * builder and its painter must agree on data order and on millimetre sizes. The handler has to be
 * registered before a figure is laid out, and the dpi given to the builders must match the
 * document's paint device.
 */
#include "report/report_figures.h"

#include <QAbstractTextDocumentLayout>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QVariantList>

namespace numerology::report_figures {

using namespace Qt::Literals::StringLiterals;

namespace {

// The kind fixes the shape of the data: a flat list of counts for Grid, a list of number rows for
// Triangle, a list of four-value lists for Badges.
enum Kind { Grid = 1, Triangle = 2, Badges = 3 };
constexpr int figureObject = QTextFormat::UserObject + 1;
constexpr int kindProperty = QTextFormat::UserProperty + 1;
constexpr int dataProperty = QTextFormat::UserProperty + 2;
constexpr int sizeProperty = QTextFormat::UserProperty + 3;

// Positions inside one badge's list; they must follow the order in which badges() fills it.
enum { BadgeValue, BadgeLabel, BadgeColour, BadgeHighlighted };
constexpr int columnsProperty = QTextFormat::UserProperty + 4;
const QColor faint(0xC4, 0xC8, 0xD4);

// Sizes the text in pixels so that it scales with its cell. The floor of 1 is needed because Qt
// rejects a pixel size of zero.
QFont digits(double pixels, bool bold)
{
    QFont f = reportFont(10, bold ? QFont::Bold : QFont::Normal);
    f.setPixelSize(std::max(1, int(pixels)));
    return f;
}

void box(QPainter& p, const QRectF& r, double radius, const QColor& fill, const QColor& border,
         double borderWidth)
{
    // A zero width needs NoPen, since a QPen of width 0 still draws a one-pixel line.
    p.setPen(borderWidth > 0 ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

constexpr double badgeHeightMm = 21, badgeGapMm = 2.5;

void drawBadges(QPainter& p, const QRectF& r, const QVariantList& items, int columns, double mm)
{
    const double gap = badgeGapMm * mm;
    // The gaps lie only between boxes: 4 columns over 170 mm leave 170 - 7.5 = 162.5 mm, so each
    // box is 40.625 mm wide.
    const double width = (r.width() - (columns - 1) * gap) / columns;
    const double height = badgeHeightMm * mm;
    for (int i = 0; i < items.size(); ++i) {
        const QVariantList item = items.at(i).toList();
        const QColor colour = item.value(BadgeColour).value<QColor>();
        const bool highlighted = item.value(BadgeHighlighted).toBool();
        // Fills row by row: with 4 columns, item 5 lands in column 1 of row 1, both counted from
        // 0. Columns must be at least 1.
        const QRectF c(r.left() + (i % columns) * (width + gap),
                       r.top() + (i / columns) * (height + gap), width, height);
        box(p, c, 2.5 * mm, highlighted ? accentSoft : raised, highlighted ? accent : rule,
            highlighted ? 0.35 * mm : 0.2 * mm);
        p.setPen(colour);
        p.setFont(reportFont(20, QFont::Bold));
        p.drawText(QRectF(c.left(), c.top() + 1.5 * mm, c.width(), 9.5 * mm), Qt::AlignCenter,
                   QString::number(item.value(BadgeValue).toInt()));
        p.setPen(muted);
        p.setFont(reportFont(8));
        p.drawText(c.adjusted(1.5 * mm, 11 * mm, -1.5 * mm, -1 * mm),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   item.value(BadgeLabel).toString());
    }
}

void drawGrid(QPainter& p, const QRectF& r, const QVariantList& counts, double mm)
{
    const double cell = r.width() / 3;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int n = loshuLayout[std::size_t(row)][std::size_t(col)];
            // Counts are looked up by the digit itself, not by the cell's position in the square.
            const int count = counts.value(n).toInt();
            const QRectF c(r.left() + col * cell, r.top() + row * cell, cell, cell);
            const QRectF inner = c.adjusted(1.2 * mm, 1.2 * mm, -1.2 * mm, -1.2 * mm);
            if (count > 0) {
                box(p, inner, 2.5 * mm, accentSoft, accent, 0.35 * mm);
                p.setPen(accent);
                // The digit is repeated once per occurrence, so three 1s read "111". From three on
                // the type shrinks to fit, and the text may wrap anywhere because it has no
                // spaces.
                const double size = cell * (count <= 2 ? 0.34 : 0.22);
                p.setFont(digits(size, true));
                p.drawText(inner, Qt::AlignCenter | Qt::TextWrapAnywhere,
                           QString(count, QChar(u'0' + n)));
            } else {
                box(p, inner, 2.5 * mm, Qt::white, rule, 0.25 * mm);
                p.setPen(faint);
                p.setFont(digits(cell * 0.3, false));
                p.drawText(inner, Qt::AlignCenter, QString::number(n));
            }
        }
    }
}

void drawTriangle(QPainter& p, const QRectF& r, const QVariantList& rows, double mm)
{
    // The 11 mm pitch and the 8 + 1.4 mm row step are repeated in triangle(), which reserves the
    // space; change both together.
    const double pitch = 11 * mm, height = 8 * mm, gap = 1.4 * mm;
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantList row = rows.at(i).toList();
        const bool first = i == 0, apex = i == rows.size() - 1;
        // Centres the row by its own length: in a figure 5 wide, a row of 4 starts 5.5 mm further
        // right.
        const double left = r.left() + (r.width() - row.size() * pitch) / 2;
        for (int j = 0; j < row.size(); ++j) {
            const QRectF c(left + j * pitch + 0.6 * mm, r.top() + i * (height + gap),
                           pitch - 1.2 * mm, height);
            // The apex test comes first for the fill, so a lone row, both first and last, is drawn
            // as the apex.
            box(p, c, 2 * mm, apex ? accent : (first ? accentSoft : raised), first ? accent : rule,
                apex ? 0 : 0.25 * mm);
            p.setPen(apex ? QColor(Qt::white) : ink);
            p.setFont(digits(height * 0.5, true));
            p.drawText(c, Qt::AlignCenter, QString::number(row.at(j).toInt()));
        }
    }
}

// The layout finds the interface through qobject_cast, so without Q_OBJECT and Q_INTERFACES the
// registration would have no effect.
class FigureHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        return format.property(sizeProperty).toSizeF();
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                    const QTextFormat& format) override
    {
        const QPaintDevice* device = doc->documentLayout()->paintDevice();
        // Recomputes the scale from the layout's device, with 96 dpi when there is none. If it
        // differs from the builder's dpi, gaps and fixed-size boxes no longer fit the reserved
        // rectangle.
        const double mm = (device ? device->logicalDpiX() : 96) / 25.4;
        // The painter is shared with the rest of the document, so its pen, brush, font and hints
        // are put back afterwards.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QVariantList data = format.property(dataProperty).toList();
        switch (format.intProperty(kindProperty)) {
        case Grid:
            drawGrid(*painter, rect, data, mm);
            break;
        case Triangle:
            drawTriangle(*painter, rect, data, mm);
            break;
        default:
            drawBadges(*painter, rect, data, format.intProperty(columnsProperty), mm);
        }
        painter->restore();
    }
};

// The result takes effect on an object replacement character, which the layout then treats as one
// inline object of this size.
QTextCharFormat figure(Kind kind, const QVariantList& data, const QSizeF& size)
{
    QTextCharFormat f;
    f.setObjectType(figureObject);
    f.setProperty(kindProperty, int(kind));
    f.setProperty(dataProperty, data);
    f.setProperty(sizeProperty, size);
    return f;
}

} // namespace

QFont reportFont(double points, int weight, bool italic)
{
    QFont f(u"Noto Sans"_s);
    f.setFamilies({u"Noto Sans"_s, u"Noto Sans Devanagari"_s, u"Noto Sans Bengali"_s,
                   u"Noto Sans Telugu"_s, u"Noto Sans Tamil"_s, u"Noto Sans Gujarati"_s,
                   u"Noto Sans Kannada"_s, u"Noto Sans Malayalam"_s, u"Noto Sans Gurmukhi"_s,
                   u"Lohit Odia"_s, u"Noto Sans Oriya"_s, u"Noto Sans Symbols"_s});
    f.setPointSizeF(points);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    return f;
}

QTextCharFormat badges(const QList<Badge>& items, int columns, double widthMm, double dpi)
{
    QVariantList data;
    // Each badge is wrapped in a QVariant so that it stays a nested list; appending the bare list
    // would flatten its four values into data.
    for (const Badge& b : items)
        data.append(QVariant(QVariantList{b.value, b.label, b.colour, b.highlighted}));
    const double mm = dpi / 25.4;
    // Rounds up to whole rows: 7 items in 3 columns give 3 rows, so the height is 3 * 21 + 2 * 2.5
    // = 68 mm.
    const int rows = int((items.size() + columns - 1) / columns);
    QTextCharFormat f = figure(
        Badges, data, QSizeF(widthMm * mm, (rows * badgeHeightMm + (rows - 1) * badgeGapMm) * mm));
    f.setProperty(columnsProperty, columns);
    return f;
}

void registerHandler(QTextDocument& doc)
{
    // The document is the handler's parent and deletes it, as the layout does not take ownership.
    // The registration belongs to the current layout, so replacing that layout means registering
    // again.
    doc.documentLayout()->registerHandler(figureObject, new FigureHandler(&doc));
}

QTextCharFormat loshuGrid(const DigitCounts& counts, double dpi)
{
    QVariantList data;
    // Every count is kept in order, index 0 included, because drawGrid uses the digit as the
    // index.
    for (int c : counts)
        data.append(c);
    const double side = 62 * dpi / 25.4;
    return figure(Grid, data, QSizeF(side, side));
}

QTextCharFormat triangle(const std::vector<std::vector<int>>& rows, double dpi)
{
    QVariantList data;
    std::size_t widest = 0;
    for (const auto& row : rows) {
        QVariantList r;
        for (int n : row)
            r.append(n);
        data.append(QVariant(r));
        // The longest row sets the figure's width, whichever row it is; no rows give an empty
        // size.
        widest = std::max(widest, row.size());
    }
    const double mm = dpi / 25.4;
    return figure(Triangle, data,
                  QSizeF(double(widest) * 11 * mm, double(rows.size()) * (8 + 1.4) * mm));
}

} // namespace numerology::report_figures

#include "report_figures.moc"
