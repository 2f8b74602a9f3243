#pragma once

#include "engine/numerology.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextCharFormat>

#include <vector>

class QTextDocument;

namespace numerology::report_figures {

/// The report's type: Latin first, then a face for each script of the languages, so every
/// text, typed names included, is shaped by a font made for its script.
QFont reportFont(double points, int weight = QFont::Normal, bool italic = false);

// Print colours: the app's meaning colours, darkened to read on white paper.
inline const QColor ink{0x1B, 0x1F, 0x2B};
inline const QColor muted{0x5B, 0x63, 0x78};
inline const QColor accent{0x6E, 0x2F, 0xC2};
inline const QColor accentSoft{0xF3, 0xEB, 0xFF};
inline const QColor pink{0xB0, 0x1E, 0x95};
inline const QColor good{0x13, 0x85, 0x57};
inline const QColor mixed{0xA8, 0x62, 0x00};
inline const QColor bad{0xC0, 0x26, 0x4A};
inline const QColor rule{0xD9, 0xDC, 0xE6};
inline const QColor raised{0xF4, 0xF5, 0xF9};

/// Lets the document draw the report's figures; before any figure is laid out.
void registerHandler(QTextDocument& doc);

struct Badge
{
    int value;
    QString label;
    QColor colour;
    bool highlighted = false;
};

/// Numbers with their labels under them, in boxes of `columns` to a row, across widthMm.
QTextCharFormat badges(const QList<Badge>& items, int columns, double widthMm, double dpi);
/// The 3 x 3 Lo Shu square of a date's digit counts, drawn with lines, not pictures.
QTextCharFormat loshuGrid(const DigitCounts& counts, double dpi);
/// The triangle's rows, each centred under the one above, down to the apex.
QTextCharFormat triangle(const std::vector<std::vector<int>>& rows, double dpi);

} // namespace numerology::report_figures
