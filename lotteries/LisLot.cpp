/*
 * Lists the lottery catalogue filtered by kind and shows one lottery's detail. Rellenar builds a
 * SELECT on loterias_banca2 from the checked kind radio, fills the grid, colours each code cell by
 * its kind and counts lotteries with and without sign. Selecting a row runs Mostrar, which
 * re-reads that lottery by code into the disabled panel built from the shared day boxes. Modificar
 * or a double click hands the code to the single TfrmLoterxx, shows it modally, and then refreshes
 * three cells of the row and the panel. FormShow resets the filter to all, fills the grid and
 * selects the first row.
 */
#include "lotteries/LisLot.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "lotteries/LotteryDays.h"
#include "lotteries/Loterxx.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

// The destructor sets this to null only when it still points at the form being destroyed, so a
// different instance stored here is kept.
TfrmLisLot* frmLisLot = nullptr;

namespace {

// The "Loteria" cell's colour by the first letter of the kind: with sign, without sign, four digits,
// figures.
QColor lisLotColour(const QString& signo) {
    // Only the first letter counts, upper-cased, so "si" and "S" both give the first colour. An
    // empty kind yields a null QChar, which matches no letter and falls through to the last
    // colour.
    const QChar first = signo.isEmpty() ? QChar() : signo.at(0).toUpper();
    if (first == u'S') return QColor(0xC0, 0xDC, 0xC0);
    if (first == u'N') return QColor(Qt::white);
    if (first == u'P') return QColor(0x00, 0xFF, 0x00);
    // Every other first letter, and an empty kind, get this colour.
    return QColor(0x00, 0xFF, 0xFF);
}

// Codes and kinds compare as the database does: upper and lower case alike, trailing blanks ignored.
bool lisLotWithSign(const QString& signo) {
    // Only trailing blanks are removed. "si  " becomes "si" and counts as with sign, but " SI"
    // with a leading blank does not, and neither does "SIN".
    QString s = signo;
    while (s.endsWith(u' ')) s.chop(1);
    return s.compare(u"SI", Qt::CaseInsensitive) == 0;
}

}  // namespace

TfrmLisLot::TfrmLisLot(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmLisLot"));
    setCaption(QStringLiteral("Loterias"));
    resize(1000, 560);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({
        {QStringLiteral("codigo_lot"), QStringLiteral("Loteria"), ColumnKind::Text, 200},
        {QStringLiteral("cierre"), QStringLiteral("Cierre"), ColumnKind::Text, 70},
        {QStringLiteral("tope_tri"), QStringLiteral("Tope/Triple"), ColumnKind::Text, 90},
        {QStringLiteral("tope_ter"), QStringLiteral("Tope Terminal"), ColumnKind::Text, 90},
        {QStringLiteral("estado_lot"), QStringLiteral("Estado"), ColumnKind::Text, 60},
        {QStringLiteral("signo_lot"), QStringLiteral("Signo"), ColumnKind::Text, 60},
    });
    Lista->setRowSelect(true);

    auto* kinds = new QHBoxLayout;
    todas = named(new QRadioButton(QStringLiteral("Todas"), this), QStringLiteral("todas"));
    sinSigno = named(new QRadioButton(QStringLiteral("Sin signo"), this), QStringLiteral("sinSigno"));
    conSigno = named(new QRadioButton(QStringLiteral("Con Signo"), this), QStringLiteral("conSigno"));
    cuatroCifras = named(new QRadioButton(QStringLiteral("4 Cifras"), this), QStringLiteral("cuatroCifras"));
    figuras = named(new QRadioButton(QStringLiteral("Figuras"), this), QStringLiteral("figuras"));
    for (QRadioButton* r : {todas, sinSigno, conSigno, cuatroCifras, figuras}) {
        kinds->addWidget(r);
        // clicked fires on user clicks only, not on setChecked, which is why FormShow calls
        // Rellenar itself after checking todas.
        on(r, &QRadioButton::clicked, [this] { Rellenar(); });
    }
    kinds->addStretch();

    auto* counts = new QHBoxLayout;
    totalConSigno = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("totalConSigno"));
    totalSinSigno = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("totalSinSigno"));
    totalLoterias = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("totalLoterias"));
    counts->addWidget(new QLabel(QStringLiteral("Lot. c/signo:"), this));
    counts->addWidget(totalConSigno);
    counts->addSpacing(16);
    counts->addWidget(new QLabel(QStringLiteral("Lot. s/signo:"), this));
    counts->addWidget(totalSinSigno);
    counts->addSpacing(16);
    counts->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    counts->addWidget(totalLoterias);
    counts->addStretch();

    // The detail: shown only, never edited here.
    auto* panel = named(new QGroupBox(this), QStringLiteral("Panel"));
    Panel = panel;
    auto* grid = new QGridLayout(panel);
    NomLoteria = named(new QLineEdit(panel), QStringLiteral("NomLoteria"));
    sino = named(new QLineEdit(panel), QStringLiteral("sino"));
    cEsta = named(new QLineEdit(panel), QStringLiteral("cEsta"));
    grid->addWidget(NomLoteria, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Signo:"), panel), 1, 0);
    grid->addWidget(sino, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Estado:"), panel), 1, 2);
    grid->addWidget(cEsta, 1, 3);
    const gvb::lotdays::DayBoxes days = gvb::lotdays::makeDayBoxes(panel, grid, 2);
    Listado = days.Listado;
    hl = days.hl;
    tri = days.tri;
    ter = days.ter;
    // Disabling the group box disables all its children, so nothing in the detail can be edited on
    // this form.
    Panel->setEnabled(false);

    gvb::ui::ButtonRow buttons(this);
    cmdModificar = buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"), [this] { cmdModificarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* left = new QVBoxLayout;
    left->addLayout(kinds);
    left->addWidget(Lista, 1);
    left->addLayout(counts);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addWidget(Panel, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addLayout(buttons.layout());

    on(Lista, &gvb::ui::Grid::SelectCell, [this] { Mostrar(); });
    // A double click opens the editor just as Modificar does.
    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { cmdModificarClick(); });
}

TfrmLisLot::~TfrmLisLot() {
    if (frmLisLot == this) frmLisLot = nullptr;
}

void TfrmLisLot::FormShow() {
    todas->setChecked(true);
    Rellenar();
    // Row 0 is selected only when the grid has rows.
    if (Lista->RowCount() > 0) Lista->setSelectedRow(0);
    Lista->setFocus();
}

void TfrmLisLot::Rellenar() {
    TfrmData& d = data();
    QString statement = QStringLiteral("SELECT * FROM loterias_banca2");
    // The radios share this form as parent and are auto-exclusive, so at most one of these clauses
    // is added. With todas checked, none is added and every lottery is listed. The letters are
    // quoted through d.Q before being joined in.
    if (sinSigno->isChecked()) statement += QStringLiteral(" where sig_lot(codigo_lot)=") + d.Q("N");
    if (conSigno->isChecked()) statement += QStringLiteral(" where sig_lot(codigo_lot)=") + d.Q("S");
    if (cuatroCifras->isChecked()) statement += QStringLiteral(" where sig_lot(codigo_lot)=") + d.Q("P");
    // Figures are every lottery whose kind is none of N, S and P.
    if (figuras->isChecked())
        statement += QStringLiteral(" where sig_lot(codigo_lot) NOT IN (") + d.Q("N") + u',' + d.Q("S") + u',' +
                     d.Q("P") + u')';
    statement += QStringLiteral(" order by posicion");

    // On a failed read the grid is emptied and the counts drop to 0 before the failure is shown,
    // so rows from an earlier filter never stay beside wrong totals.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
    int withSign = 0;
    int withoutSign = 0;
    if (!r) {
        Lista->ClearRows();
    } else {
        // The callback runs once per filled row while the query sits on that row. It overwrites
        // the code cell with the upper-cased code and its kind colour.
        gvb::fillGrid(*Lista, *r.query(), [&](int row) {
            const QString signo = r.query()->FieldByName(QStringLiteral("signo_lot")).AsString();
            auto cell = Lista->Cells(QStringLiteral("codigo_lot"), row);
            cell = r.query()->FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper();
            cell.setColor(lisLotColour(signo));
            // A lottery counts as with sign only when its kind is "SI" after trimming. Four-digit
            // and figure lotteries land in totalSinSigno, and the total equals the number of rows
            // read.
            ++(lisLotWithSign(signo) ? withSign : withoutSign);
        });
    }
    totalConSigno->setText(QString::number(withSign));
    totalSinSigno->setText(QString::number(withoutSign));
    totalLoterias->setText(QString::number(withSign + withoutSign));
    // The counts are updated before the failure is shown, so they already read 0.
    if (!r) gvb::showFailure(r);
}

void TfrmLisLot::Mostrar() {
    const int row = Lista->SelectedRow();
    // With no selected row the panel keeps whatever it showed.
    if (row < 0) return;
    TfrmData& d = data();
    const QString code = Lista->text(QStringLiteral("codigo_lot"), row);
    // The name comes from the grid before the read, so it shows even when the read fails.
    NomLoteria->setText(code);
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query2, QStringLiteral("SELECT * FROM loterias_banca2 WHERE codigo_lot=") + d.Q(code));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const gvb::Query& q = *r.query();
    // When the code is no longer in the catalogue, the sign, state, hours and limits keep the
    // previous lottery's values.
    if (!q.Eof()) {
        sino->setText(q.FieldByName(QStringLiteral("signo_lot")).AsString());
        gvb::lotdays::showRow({Listado, hl, tri, ter}, q);
        const QString estado = q.FieldByName(QStringLiteral("estado_lot")).AsString();
        // Only "A" and "D" become words; any other state empties the box.
        cEsta->setText(estado == u"A" ? QStringLiteral("Activa") : estado == u"D" ? QStringLiteral("Desactiva") : QString());
        // A mask that is empty or not a number ticks no day.
        gvb::days::tickMask(*Listado,
                               gvb::lotdays::maskOf(q.FieldByName(QStringLiteral("fecha_lot")).AsString()).value_or(0));
    }
    r.query()->Close();
}

void TfrmLisLot::cmdModificarClick() {
    const int row = Lista->SelectedRow();
    if (row < 0) return;
    TfrmData& d = data();
    const QString code = Lista->text(QStringLiteral("codigo_lot"), row);
    // gvb::ui::single gives the one editor instance. codilo must be set before ShowModal because
    // the editor's FormShow reads it.
    auto& editor = gvb::ui::single<TfrmLoterxx>();
    editor.codilo = code;
    editor.ShowModal();

    // The row is read again whether the editor saved or not.
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query1, QStringLiteral("SELECT * FROM loterias_banca2 where codigo_lot=") + d.Q(code));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // Cells are written back only when the lottery still exists and the row index still lies
    // inside the grid. The code cell's colour is not recomputed here.
    if (!q.Eof() && row < Lista->RowCount()) {
        Lista->Cells(QStringLiteral("codigo_lot"), row) = q.FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper();
        Lista->Cells(QStringLiteral("estado_lot"), row) = q.FieldByName(QStringLiteral("estado_lot")).AsString();
        Lista->Cells(QStringLiteral("signo_lot"), row) = q.FieldByName(QStringLiteral("signo_lot")).AsString();
    }
    q.Close();
    if (row < Lista->RowCount()) Lista->setSelectedRow(row);
    // Mostrar re-reads the lottery, so the panel shows the hours and limits as now stored.
    Mostrar();
}
