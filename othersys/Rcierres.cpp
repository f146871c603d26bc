/*
 * Lists the closings of the other systems and deletes one after confirmation. TfrmRcierres shows
 * two days, the system choice and the grid. buscoClick builds its query through statement() and
 * fills Lista from Query1. cmdEliminarClick takes the selected row's name, day and id into the
 * TfrmRcierres1 dialog, then calls his_sistemas_fin and reads the answer code from column baca.
 * Each form's destructor clears its global pointer when it holds that form, so the pointer does
 * not keep a destroyed form.
 */
#include "othersys/Rcierres.h"

#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Scope.h"
#include "othersys/ImportSender.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/QtRegional.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRcierres* frmRcierres = nullptr;
TfrmRcierres1* frmRcierres1 = nullptr;

using gvb::ui::ColumnKind;
using gvb::ui::named;

// These are the dialog's text lines. The two entries with an empty first part are the labels xsis
// and xfecha. They are looked up by name right after, so cmdEliminarClick can fill them before
// each showing.
TfrmRcierres1::TfrmRcierres1(QWidget* parent)
    : TypedConfirmForm(parent, {QStringLiteral("frmRcierres1"), QString(),
                                {{QStringLiteral("** ADVERTENCIA **")},
                                 {QStringLiteral("SERA PROCEDERA A ELIMINAR LA INFORMACION DE")},
                                 {{}, QStringLiteral("xsis")},
                                 {QStringLiteral("CORRESPONDEIENTE AL CIERRE EJECUTADO EL :")},
                                 {{}, QStringLiteral("xfecha")},
                                 {QStringLiteral("SI o NO??")}}}) {
    xsis = label(QStringLiteral("xsis"));
    xfecha = label(QStringLiteral("xfecha"));
}

TfrmRcierres1::~TfrmRcierres1() {
    if (frmRcierres1 == this) frmRcierres1 = nullptr;
}

// Places the two days and the system choice on top, the grid in the middle taking the extra
// height, and the button row below. The stretch in that row pushes Cerrar away from the other
// three buttons.
TfrmRcierres::TfrmRcierres(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmRcierres"));
    setCaption(QStringLiteral(".:: Reporte de Cierres Otros Sistemas ::."));
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    fecha2 = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha2"));
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({{QStringLiteral("fecha"), QStringLiteral("Fecha"), ColumnKind::Text, 90},
                       {QStringLiteral("id"), QStringLiteral("Id."), ColumnKind::Text, 50},
                       {QStringLiteral("nombre"), QStringLiteral("Sistema "), ColumnKind::Text, 200},
                       {QStringLiteral("fecha_cierre"), QStringLiteral("Fecha Ejecucion"), ColumnKind::Text, 150},
                       {QStringLiteral("dias"), QStringLiteral("Dias Df."), ColumnKind::Text, 70},
                       {QStringLiteral("quie"), QStringLiteral("Quien"), ColumnKind::Text, 100},
                       {QStringLiteral("baca"), QStringLiteral("Banca"), ColumnKind::Text, 70}});
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Desde:"), this), 0, 0);
    top->addWidget(fecha, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Hasta:"), this), 0, 2);
    top->addWidget(fecha2, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Sistema Alterno:"), this), 1, 0);
    top->addWidget(systems.ajustes, 1, 1, 1, 3);
    gvb::ui::ButtonRow buttons(this);
    busco = buttons.add(QStringLiteral("Procesar"), QStringLiteral("busco"), [this] { buscoClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    BitBtn2 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn2"), [this] { BitBtn2Click(); });
    buttons.stretch();
    BitBtn1 = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("BitBtn1"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());
    resize(820, 480);
    // Choosing another system empties the list, so no rows of the previous system stay under the
    // new choice.
    systems.onChoose([this] { Lista->ClearRows(); });
}

TfrmRcierres::~TfrmRcierres() {
    if (frmRcierres == this) frmRcierres = nullptr;
}

// Each showing starts with an empty list and both days on d.SDate(), a range of one day. The
// choice is refilled to start on all systems (Start::All).
void TfrmRcierres::FormShow() {
    TfrmData& d = data();
    Lista->ClearRows();
    fecha->setDate(d.SDate());
    fecha2->setDate(d.SDate());
    systems.fill(d, d.BDBANCA, gvb::othersys::SystemChoice::Start::All);
}

// Example: at the head office with no system, the filter is only fecha>= from and fecha<= to, both
// ends included. A system adds the ide_sistema test first, and a sub-bank adds b_subarbol on
// banca. dias is DATEDIFF(fecha_eje, fecha), so a day closed two days after it was worked reads 2.
QString TfrmRcierres::statement(const TfrmData& d, const std::optional<QString>& system, const QDate& from,
                                const QDate& to) {
    QString s = QStringLiteral("select fecha as fecha,ide_sistema as id,cualajuste(ide_sistema,") + d.Q(d.BDBANCA) +
                QStringLiteral(") as nombre,fecha_eje as fecha_cierre,DATEDIFF(fecha_eje, fecha) as dias,quien as quie,"
                               "banca as baca from cierres_sistemas where ");
    if (system) s += QStringLiteral("ide_sistema=") + d.Q(*system) + QStringLiteral(" and ");
    s += QStringLiteral("fecha>=") + d.Q(from) + QStringLiteral(" and fecha<=") + d.Q(to);
    // A sub-bank sees the closings of its own sub-tree only.
    if (!gvb::scope::isHeadOffice(d)) s += QStringLiteral(" and b_subarbol(banca,") + d.Q(d.BDBANCA) + u')';
    return s + QStringLiteral(" order by fecha");
}

void TfrmRcierres::buscoClick() {
    TfrmData& d = data();
    Lista->ClearRows();
    // Only the starting day is checked. When d.tipox refuses it, the message shows d.dias as the
    // limit and nothing is read.
    if (d.tipox(fecha->Date())) {
        ShowMessage(QStringLiteral("No puede Consultar Fechas menores a : ") + gvb::regional::shortDate(d.dias));
        return;
    }
    // When all systems are chosen, nullopt is passed and the statement drops the ide_sistema
    // filter; otherwise the chosen id filters the rows.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    statement(d, systems.all() ? std::nullopt : std::optional<QString>(systems.id()),
                                              fecha->Date(), fecha2->Date()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    // An empty result closes Query1 before the message, and the grid stays empty.
    if (r.query()->Eof()) {
        r.query()->Close();
        ShowMessage(QStringLiteral("No existe Informacion..."));
        return;
    }
    gvb::fillGrid(*Lista, *r.query(), [&](int row) {
        // Dates in the regional short form, as the rest of the console shows them.
        gvb::Query& q = *r.query();
        Lista->Cells(QStringLiteral("fecha"), row) = gvb::regional::shortDate(q.FieldByName("fecha").AsDate());
        Lista->Cells(QStringLiteral("fecha_cierre"), row) =
            gvb::regional::shortDateTime(q.FieldByName("fecha_cierre").AsDateTime());
    });
}

void TfrmRcierres::cmdEliminarClick() {
    // No selection (-1) or an index past the last row does nothing.
    const int row = Lista->SelectedRow();
    if (row < 0 || row >= Lista->RowCount()) return;
    // The row's texts are taken before the dialog opens. The day is the short date shown in the
    // grid and is parsed back as dd/MM/yyyy for the call.
    const QString system = Lista->text(QStringLiteral("nombre"), row);
    const QString day = Lista->text(QStringLiteral("fecha"), row);
    const QString id = Lista->text(QStringLiteral("id"), row);
    // The dialog from gvb::ui::single gets this row's system name and day each time, then is shown
    // modally; its marca holds the answer.
    auto& ask = gvb::ui::single<TfrmRcierres1>();
    ask.xsis->setText(system);
    ask.xfecha->setText(day);
    ask.ShowModal();
    // Any marca other than 1 counts as a refusal: the selection is cleared and nothing is sent.
    if (ask.marca != 1) {
        Lista->setSelectedRow(-1);
        return;
    }
    TfrmData& d = data();
    // his_sistemas_fin gets the day, the system id, the audit text, E for the delete, and the
    // user, bank and token from gvb::identity. Its answer comes back in column baca. Example:
    // system X on day D gives the text Eliminado Cierre del Sistema : X Para la fecha: D.
    const gvb::Outcome r = d.function(
        gvb::Retry::Write, d.Query1, QStringLiteral("his_sistemas_fin"),
        {QDate::fromString(day, QStringLiteral("dd/MM/yyyy")), id,
         QStringLiteral("Eliminado Cierre del Sistema : ") + system + QStringLiteral(" Para la fecha: ") + day,
         QStringLiteral("E"), gvb::identity::cheuser(d), gvb::identity::bank(d), gvb::identity::token(d)},
        QStringLiteral("baca"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const QString baca = r.value();
    // 0 is a refusal and 3 a completed delete. For any other answer no message is shown and the
    // row stays; only the selection is cleared.
    if (baca == u"0") {
        // The server's refusal in words (a failed read shows the plain message: it is in the audit).
        const gvb::Outcome why = d.select(gvb::Retry::Read, d.Query1,
                                          QStringLiteral("SELECT IFNULL(@ots_rechazo, '') AS rechazo"));
        const QString text = why ? why.value(QStringLiteral("rechazo")) : QString();
        // Query1 is closed after the second read whether that read succeeded or not.
        d.Query1->Close();
        ShowMessage(QStringLiteral("No se Realizo la eliminacion...") +
                    (text.isEmpty() ? QString() : QStringLiteral("\r\n") + text));
    } else if (baca == u"3") {
        // The codes the recalculation set aside (their accounts would leave the range), named as the
        // import's closing names them; a failed read names none: they are in the audit.
        const gvb::Outcome aside = d.select(gvb::Retry::Read, d.Query1,
                                            QString::fromLatin1(gvb::othersys::ImportSender::kSetAsideCodes));
        const QStringList codes = aside ? gvb::othersys::ImportSender::setAsideCodes(aside.value(QStringLiteral("fuera")))
                                        : QStringList();
        d.Query1->Close();
        ShowMessage(QStringLiteral("Se Ejecuto Correctamente la eliminacion...") +
                    gvb::othersys::ImportSender::setAsideText(codes));
        // Only the accepted delete removes the row; the list is not read again.
        Lista->DeleteRow(row);
    }
    Lista->setSelectedRow(-1);
}

// G2:G is the seventh column, baca, from the second row down.
void TfrmRcierres::BitBtn2Click() {
    // The bank column is a code: it keeps its leading zeros.
    gvb::othersys::exportGrid(*Lista, data(), {QStringLiteral("G2:G")});
}
