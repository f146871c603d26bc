#include "lotteries/Ordenar.h"

#include "core/Data.h"
#include "platform/Grid.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmOrdenar* frmOrdenar = nullptr;

TfrmOrdenar::TfrmOrdenar(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmOrdenar"));
    setCaption(QStringLiteral("...::: Organizar Loterías :::..."));
    resize(420, 520);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    // The order is the rows' own: a click on a header must not sort them.
    Tabla->SetColumns({
        gvb::ui::GridColumn(QStringLiteral("codigo_lot"), QStringLiteral("Lotería"), ColumnKind::Text, 220).unsortable(),
        gvb::ui::GridColumn(QStringLiteral("signo_lot"), QStringLiteral("Signo"), ColumnKind::Text, 80).unsortable(),
    });
    Tabla->setRowSelect(true);
    Tabla->viewport()->installEventFilter(this);

    arriba = named(new QToolButton(this), QStringLiteral("arriba"));
    arriba->setArrowType(Qt::UpArrow);
    abajo = named(new QToolButton(this), QStringLiteral("abajo"));
    abajo->setArrowType(Qt::DownArrow);
    on(arriba, &QToolButton::clicked, [this] { arribaClick(); });
    on(abajo, &QToolButton::clicked, [this] { abajoClick(); });
    auto* side = new QVBoxLayout;
    side->addStretch();
    side->addWidget(arriba);
    side->addWidget(abajo);
    side->addStretch();

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    Pmodificar = buttons.add(QStringLiteral("Guardar"), QStringLiteral("Pmodificar"), [this] { PmodificarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* body = new QHBoxLayout;
    body->addWidget(Tabla, 1);
    body->addLayout(side);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addLayout(buttons.layout());
}

TfrmOrdenar::~TfrmOrdenar() {
    if (frmOrdenar == this) frmOrdenar = nullptr;
}

void TfrmOrdenar::FormShow() {
    TfrmData& d = data();
    fila = -1;
    Tabla->ClearRows();
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query1, QStringLiteral("SELECT * FROM loterias_banca2 ORDER BY posicion asc"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    {
        gvb::ui::GridUpdate update(Tabla);
        for (q.First(); !q.Eof(); q.Next()) {
            const int row = Tabla->AddRow();
            Tabla->Cells(QStringLiteral("codigo_lot"), row) = q.FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper();
            Tabla->Cells(QStringLiteral("signo_lot"), row) = q.FieldByName(QStringLiteral("signo_lot")).AsString().toUpper();
        }
    }
    q.Close();
}

bool TfrmOrdenar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Tabla->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        gvb::ui::guarded([&] { TablaMouseDown(at); });
    } else if (watched == Tabla->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        gvb::ui::guarded([&] { TablaMouseUp(at); });
    }
    return TForm::eventFilter(watched, event);
}

int TfrmOrdenar::rowAt(const QPoint& at) const {
    const int viewRow = Tabla->rowAt(at.y());
    return viewRow < 0 ? -1 : Tabla->gridRow(viewRow);
}

void TfrmOrdenar::TablaMouseDown(const QPoint& at) {
    Tabla->viewport()->setCursor(Qt::DragMoveCursor);
    pressed_ = at;
}

void TfrmOrdenar::TablaMouseUp(const QPoint& at) {
    Tabla->viewport()->unsetCursor();
    const int source = rowAt(pressed_);
    const int target = rowAt(at);
    // A drag that starts or ends where there is no row moves nothing.
    if (source < 0) return;
    fila = source;
    if (target < 0 || target == source) return;
    const QString code = Tabla->text(QStringLiteral("codigo_lot"), source);
    const QString sign = Tabla->text(QStringLiteral("signo_lot"), source);
    if (source < target) {
        for (int r = source + 1; r <= target; ++r) {
            Tabla->Cells(QStringLiteral("codigo_lot"), r - 1) = Tabla->text(QStringLiteral("codigo_lot"), r);
            Tabla->Cells(QStringLiteral("signo_lot"), r - 1) = Tabla->text(QStringLiteral("signo_lot"), r);
        }
    } else {
        for (int r = source - 1; r >= target; --r) {
            Tabla->Cells(QStringLiteral("codigo_lot"), r + 1) = Tabla->text(QStringLiteral("codigo_lot"), r);
            Tabla->Cells(QStringLiteral("signo_lot"), r + 1) = Tabla->text(QStringLiteral("signo_lot"), r);
        }
    }
    Tabla->Cells(QStringLiteral("codigo_lot"), target) = code;
    Tabla->Cells(QStringLiteral("signo_lot"), target) = sign;
}

void TfrmOrdenar::swapRows(int a, int b) {
    for (int c = 0; c < 2; ++c) {
        const QString t = Tabla->text(c, a);
        Tabla->Cells(c, a) = Tabla->text(c, b);
        Tabla->Cells(c, b) = t;
    }
}

void TfrmOrdenar::arribaClick() {
    if (fila <= 0 || fila >= Tabla->RowCount()) return;
    swapRows(fila, fila - 1);
    --fila;
    Tabla->setSelectedRow(fila);
}

void TfrmOrdenar::abajoClick() {
    if (fila < 0 || fila >= Tabla->RowCount() - 1) return;
    swapRows(fila, fila + 1);
    ++fila;
    Tabla->setSelectedRow(fila);
}

void TfrmOrdenar::PmodificarClick() {
    TfrmData& d = data();
    for (int i = 0; i < Tabla->RowCount(); ++i) {
        const QString code = Tabla->text(QStringLiteral("codigo_lot"), i);
        const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_lot_ord"), {code, QString::number(i)});
        if (!r) {
            // The rows before this one are stored; pressing "Guardar" again stores every position.
            gvb::showFailure(r, QStringLiteral("No se guardó la posición de %1 ni la de las siguientes; presione Guardar de nuevo para completar el orden").arg(code));
            return;
        }
    }
    setModalResult(gvb::ui::mrOk);
}

void TfrmOrdenar::cmdCerrarClick() { Close(); }
