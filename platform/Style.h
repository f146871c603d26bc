#pragma once
// The console's look. "Metro Black" is the dark style set at start (Qt's Fusion with a dark
// palette); the other names are the styles Qt offers on the machine. Applying a name that cannot be
// set returns false and leaves the look as it was.
#include <QString>
#include <QStringList>

class QColor;
class QWidget;

namespace gvb::ui {

inline const QString kMetroBlack = QStringLiteral("Metro Black");

QStringList availableStyles();          // "Metro Black" first, then Qt's styles in Qt's order
bool applyStyle(const QString& name);   // for the whole application, at once
QString currentStyle();                 // the name last applied ("" before any)

// Gives a widget (and the children that take its palette) a fill of its own, with its texts in the
// look's colour where that reads on the fill, else in black or white (readableOn).
void fillReadable(QWidget* widget, const QColor& fill);

// Gives a widget's texts a colour of their own ("NEGATIVOS" in red) that reads on the fill behind
// them (at least 4.5:1): the colour itself where it reads, else the same hue lighter or darker.
void textReadable(QWidget* widget, const QColor& colour);
// The hue of `wanted`, lightened or darkened until it reads on `background` (at least 4.5:1).
QColor readableTint(const QColor& background, const QColor& wanted);
// A button with a fill of its own ("GRUPO" in blue): its caption in `text` where that reads on the
// fill and on the lighter shade the look paints its top with, else in black or white (readableOn).
void buttonReadable(QWidget* button, const QColor& fill, const QColor& text);
// A text in bold, in a colour of its own that reads (textReadable), `points` large when given.
void emphasisReadable(QWidget* widget, const QColor& colour, int points = 0);

}  // namespace gvb::ui
