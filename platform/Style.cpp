#include "platform/Style.h"

#include "platform/Grid.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace gvb::ui {

namespace {
QString currentName;

QPalette darkPalette() {
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 30), alt(40, 40, 43), text(220, 220, 220);
    const QColor highlight(0, 122, 204), disabled(120, 120, 120);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alt);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(86, 156, 214));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(70, 70, 74));
    p.setColor(QPalette::Midlight, QColor(60, 60, 64));
    p.setColor(QPalette::Mid, QColor(35, 35, 38));
    p.setColor(QPalette::Dark, QColor(25, 25, 28));
    p.setColor(QPalette::Shadow, Qt::black);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    return p;
}
}  // namespace

QStringList availableStyles() {
    QStringList names{kMetroBlack};
    if (!QStyleFactory::keys().contains(QStringLiteral("Fusion"), Qt::CaseInsensitive)) names.clear();
    names << QStyleFactory::keys();
    return names;
}

bool applyStyle(const QString& name) {
    if (!qApp) return false;
    const bool dark = name.compare(kMetroBlack, Qt::CaseInsensitive) == 0;
    QStyle* style = QStyleFactory::create(dark ? QStringLiteral("Fusion") : name);
    if (!style) return false;
    QApplication::setStyle(style);   // the application takes ownership
    QApplication::setPalette(dark ? darkPalette() : style->standardPalette());
    currentName = dark ? kMetroBlack : name;
    return true;
}

QString currentStyle() { return currentName; }

void fillReadable(QWidget* widget, const QColor& fill) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, fill);
    for (auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::WindowText, readableOn(fill, p.color(group, QPalette::WindowText)));
    widget->setPalette(p);
}

QColor readableTint(const QColor& background, const QColor& wanted) {
    if (contrastRatio(background, wanted) >= kReadableContrast) return wanted;
    // Towards white on a dark fill, towards black on a light one, a step at a time.
    const bool lighter = contrastRatio(background, QColor(Qt::white)) >= contrastRatio(background, QColor(Qt::black));
    QColor c = wanted.toHsl();
    for (int l = c.lightness(); l >= 0 && l <= 255; l += lighter ? 5 : -5) {
        const QColor t = QColor::fromHsl(c.hslHue(), c.hslSaturation(), l);
        if (contrastRatio(background, t) >= kReadableContrast) return t;
    }
    return readableOn(background, wanted);
}

void buttonReadable(QWidget* button, const QColor& fill, const QColor& text) {
    QPalette p = button->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Button, fill);
        // The look paints a button from a lighter shade of its fill down to the fill itself.
        const QColor lighter = fill.lighter(130);
        const QColor shown = contrastRatio(lighter, text) >= kReadableContrast ? readableOn(fill, text)
                                                                               : readableOn(lighter, text);
        p.setColor(group, QPalette::ButtonText, shown);
    }
    button->setPalette(p);
    button->setAutoFillBackground(true);
}

void emphasisReadable(QWidget* widget, const QColor& colour, int points) {
    QFont f = widget->font();
    f.setBold(true);
    if (points > 0) f.setPointSize(points);
    widget->setFont(f);
    textReadable(widget, colour);
}

void textReadable(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::WindowText, readableTint(p.color(group, QPalette::Window), colour));
    widget->setPalette(p);
}

}  // namespace gvb::ui
