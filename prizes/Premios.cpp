/*
 * Loads lottery results for the lotteries ticked in the shared TfrmSeleccion2. Listar builds one
 * grid row per ticked item, then copies into each row the results already stored in
 * historico_banca for the date. TablaCellClick sets the sign column's drop-down for the clicked
 * row, and TablaEditAccept checks each typed number. cmdPremiarClick hands the rows to
 * gvb::prizes::walkResults. Until the walk reports back, a busy state disables the buttons and the
 * grid and blocks reject.
 */
#include "prizes/Premios.h"

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/QtRegional.h"
#include "prizes/PrizeLoading.h"
#include "prizes/Seleccion2.h"
#include "prizes/mensaje.h"
#include "reports/ReportSql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPremios* frmPremios = nullptr;

namespace {

// animal[sign][slot], empty outside the table.
QString premiosAnimal(const TfrmData& d, const QString& sign, int slot) {
    // The sign's first character is read as a hex digit, so a sign starting with "A" gives row 10;
    // "0", "G" or an empty sign gives an empty name.
    bool ok = false;
    const int s = sign.left(1).toInt(&ok, 16);
    if (!ok || s < 1 || s > 15 || slot < 0 || slot > 101) return {};
    return d.animal[static_cast<size_t>(s)][static_cast<size_t>(slot)];
}

}  // namespace

TfrmPremios::TfrmPremios(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmPremios"));
    setCaption(QStringLiteral("...::: Cargar Premios :::..."));
    resize(760, 480);
    auto* box = new QVBoxLayout(this);
    auto* title = named(new QLabel(QStringLiteral("Cargar Premios"), this), QStringLiteral("Panel1"));
    title->setAlignment(Qt::AlignCenter);
    box->addWidget(title);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Fecha:"), this));
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    top->addWidget(fecha);
    top->addStretch();
    box->addLayout(top);
    // Every edit in the grid passes through TablaEditAccept before it is kept.
    Tabla = gvb::prizes::drawGrid(this, {false, 4, QStringLiteral("sig"), QStringLiteral("k"),
                                         [this](int col, int row, QString& text) { return TablaEditAccept(col, row, text); }});
    box->addWidget(Tabla, 1);
    gvb::ui::ButtonRow buttons(this);
    cmdPremiar = buttons.add(QStringLiteral("Premiar"), QStringLiteral("cmdPremiar"), [this] { cmdPremiarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
    // Both a click and a selection change refresh the sign drop-down.
    on(Tabla, &gvb::ui::Grid::CellClick, [this](int col, int row) { TablaCellClick(col, row); });
    on(Tabla, &gvb::ui::Grid::SelectCell, [this](int col, int row) { TablaCellClick(col, row); });
    // A date picked by the user relists with opening false, which skips the animal naming.
    on(fecha, &QDateEdit::dateChanged, [this] { Listar(false); });
}

TfrmPremios::~TfrmPremios() {
    if (frmPremios == this) frmPremios = nullptr;
}

void TfrmPremios::FormShow() {
    // Signals are blocked so that setting the date does not run Listar(false) ahead of the
    // Listar(true) below.
    fecha->blockSignals(true);
    fecha->setDate(data().SDate());
    fecha->blockSignals(false);
    Listar(true);
}

void TfrmPremios::Listar(bool opening) {
    TfrmData& d = data();
    // Memo1's lines and LOTERIAS are indexed in parallel with listado's items; an index past
    // either list yields an empty string.
    const TfrmSeleccion2& s = gvb::ui::single<TfrmSeleccion2>();
    const QStringList signs = s.Memo1->Lines();
    {
        gvb::ui::GridUpdate update(Tabla);
        Tabla->ClearRows();
        for (int i : s.listado->checkedIndexes()) {
            const QString signo = i < signs.size() ? signs.at(i) : QString();
            const int row = Tabla->AddRow();
            Tabla->Cells(QStringLiteral("l"), row) = s.listado->item(i)->text();
            Tabla->Cells(QStringLiteral("veces"), row) = QStringLiteral("0");
            // signo keeps the first two characters of the Memo1 line, while k gets only the first
            // character and only on opening.
            Tabla->Cells(QStringLiteral("signo"), row) = signo.left(2);
            Tabla->Cells(QStringLiteral("hora"), row) = i < s.LOTERIAS.size() ? s.LOTERIAS.at(i) : QString();
            if (opening) Tabla->Cells(QStringLiteral("k"), row) = signo.left(1);
        }
    }
    const QString columns = QStringLiteral(
        "SELECT historico_banca.numero,historico_banca.cod_loteria,historico_banca.fecha,historico_banca.signo,"
        "historico_banca.fecha_pre,historico_banca.hora_pre,historico_banca.veces");
    const QString from = QStringLiteral(
        " FROM historico_banca INNER JOIN loterias_banca2 ON (historico_banca.cod_loteria = loterias_banca2.codigo_lot) "
        "WHERE (historico_banca.fecha =");
    // On opening, the date is the business date and the statement adds the sorte column;
    // otherwise, the picker's text is converted with isoOfShortDate.
    const QString statement =
        opening ? columns + QStringLiteral(",sig_lot(historico_banca.cod_loteria) as sorte") + from +
                      d.Q(TfrmData::lafecha(gvb::regional::shortDate(d.SDate()))) +
                      QStringLiteral(") ORDER by loterias_banca2.posicion")
                : columns + from + d.Q(gvb::rep::isoOfShortDate(fecha->Text())) + QStringLiteral(") ORDER by loterias_banca2.posicion");
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::ui::GridUpdate update(Tabla);
    for (q.First(); !q.Eof(); q.Next()) {
        const QString lottery = q.FieldByName(QStringLiteral("cod_loteria")).AsString();
        QString numero = q.FieldByName(QStringLiteral("numero")).AsString();
        QString sign = q.FieldByName(QStringLiteral("signo")).AsString();
        if (opening) {
            const QString sorte = q.FieldByName(QStringLiteral("sorte")).AsString();
            // An empty sorte, or one starting with N, S or P in any case, keeps the stored number
            // and sign as they are.
            if (!sorte.isEmpty() && !QStringLiteral("NSP").contains(sorte.left(1), Qt::CaseInsensitive)) {
                // An animal result is stored as its kind letter and number ("A12", "DZ0").
                QString n = numero;
                // The kind letter is stripped: with sorte "A…" and numero "A12", n is "12", slot
                // 12 and the name comes from animal[10][12].
                if (n.startsWith(sorte.left(1), Qt::CaseInsensitive)) n = n.mid(1);
                bool whole = false;
                int slot = n.toInt(&whole);
                // "Z0": the zero animal of a zero-slot lottery, in slot 100.
                const bool zeroSlot = n.compare(QStringLiteral("Z0"), Qt::CaseInsensitive) == 0;
                // With sorte "D" and numero "DZ0", n is "Z0", the slot is 100 and the number shown
                // is "0".
                if (zeroSlot) slot = 100, whole = true;
                const QString name = whole ? premiosAnimal(d, sorte, slot) : QString();
                numero = zeroSlot ? QStringLiteral("0") : TfrmData::cambio_nro(n);
                // The stored sign is replaced only when the table holds a name for that slot.
                if (!name.isEmpty()) sign = name;
            }
        }
        // Results are matched to rows by lottery code, ignoring case; a result with no row is
        // dropped, and each matching row receives it.
        for (int row = 0; row < Tabla->RowCount(); ++row) {
            if (Tabla->text(QStringLiteral("l"), row).compare(lottery, Qt::CaseInsensitive) != 0) continue;
            Tabla->Cells(QStringLiteral("num"), row) = numero;
            Tabla->Cells(QStringLiteral("sig"), row) = sign;
            Tabla->Cells(QStringLiteral("fecha_pre"), row) = q.FieldByName(QStringLiteral("fecha_pre")).AsString();
            Tabla->Cells(QStringLiteral("hora_pre"), row) = q.FieldByName(QStringLiteral("hora_pre")).AsString();
            Tabla->Cells(QStringLiteral("veces"), row) = q.FieldByName(QStringLiteral("veces")).AsString();
        }
    }
    q.Close();
}

void TfrmPremios::TablaCellClick(int, int row) {
    // Clicks outside the rows are ignored.
    if (row < 0 || row >= Tabla->RowCount()) return;
    // Only SI rows get the zodiac list; any other row gets an empty drop-down.
    Tabla->Columns(QStringLiteral("sig"))
        .setItems(Tabla->text(QStringLiteral("signo"), row) == u"SI" ? gvb::prizes::zodiacSigns() : QStringList());
}

bool TfrmPremios::TablaEditAccept(int col, int row, QString& text) {
    // Only the num column is checked; edits in any other column are accepted as typed.
    if (col != Tabla->ColumnOf(QStringLiteral("num"))) return true;
    const QString signo = Tabla->text(QStringLiteral("signo"), row);
    // SI and NO take exactly three characters, and PE takes at least three.
    if (signo == u"SI" || signo == u"NO") return text.size() == 3;
    if (signo == u"PE") return text.size() >= 3;
    if (text.size() < 1 || text.size() > 2) return false;
    bool whole = false;
    // Other signs take one or two digits, with "0" meaning slot 90: sign "A…" with "7" looks up
    // animal[10][7].
    const int slot = text == u"0" ? 90 : text.toInt(&whole);
    const QString name = text == u"0" || whole ? premiosAnimal(data(), signo, slot) : QString();
    // An unknown animal shows the message, empties num and sig, and rejects the edit.
    if (name.isEmpty()) {
        ShowMessage(QStringLiteral("No Existe....Animal"));
        Tabla->Cells(QStringLiteral("num"), row) = QString();
        Tabla->Cells(QStringLiteral("sig"), row) = QString();
        return false;
    }
    Tabla->Cells(QStringLiteral("sig"), row) = name;
    return true;
}

void TfrmPremios::cmdPremiarClick() {
    // Nothing to load: the form closes without a statement.
    if (Tabla->RowCount() == 0) {
        Close();
        return;
    }
    TfrmData& d = data();
    // The busy flag stops a second walk from starting while one is running.
    if (busy_) return;
    if (!gvb::prizes::mayLoadResults(d, fecha->Date())) return;
    d.ASTime();
    setBusy(true);
    // The walk gets the ISO date, the "sig" column, a filter that takes every row and the number
    // as typed. Its callback clears the busy state; the form closes only on a completed walk,
    // after showing the notice if anything was loaded.
    gvb::prizes::walkResults(d, *Tabla, this,
                             {gvb::rep::isoOfShortDate(fecha->Text()), QStringLiteral("sig"), [](int) { return true; },
                              [](const gvb::prizes::RowDraw& draw) { return draw.number; },
                              [this](bool completed, bool, bool loaded, int kept) {
                                  setBusy(false);
                                  if (!completed) return;
                                  if (loaded) Tfrmmensaje::showAfterLoad(kept);
                                  Close();
                              }});
}

void TfrmPremios::setBusy(bool on) {
    busy_ = on;
    // The grid is disabled along with both buttons, so no row can change mid-walk.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPremiar, cmdCerrar, Tabla}) w->setEnabled(!on);
}

void TfrmPremios::reject() {
    if (!busy_) TForm::reject();   // a load under way is waited for
}
