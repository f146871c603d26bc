#pragma once
// The pictures of the console's editions. The application title names the edition; the sign-in form
// and the main menu show that edition's picture and hide the others. Every picture is drawn here,
// at whatever size its control has.
#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>

class QPainter;

namespace gvb::brand {

// The application titles of the editions, and the name each shows ("" for a title that is none).
inline const QString kQuiroste = QStringLiteral("QuirosteB");
inline const QString kPelmor = QStringLiteral("PelmorB");
inline const QString kDravix = QStringLiteral("DravixB");
inline const QString kGrupoVarneli = QStringLiteral("GrupoVarneliB");
QString editionName(const QString& title);

// One lottery ball, lit from the upper left, with its number on a white disc (no shadow).
void paintBall(QPainter& p, QPointF centre, double radius, const QColor& colour, int number);

// A picture control: an edition's backdrop (its colours and name over a row of lottery balls), the
// plain backdrop of a console whose edition is unknown (title ""), or the balls alone (emblem).
class Picture : public QWidget {
    Q_OBJECT
public:
    enum Kind { Backdrop, Emblem };
    Picture(Kind kind, const QString& title, QWidget* parent = nullptr);
    Kind kind() const { return kind_; }
    const QString& title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Kind kind_;
    QString title_;
};

}  // namespace gvb::brand
