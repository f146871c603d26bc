#include "sales/Auditor.h"

#include <QLabel>

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Grid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

// Points at the live instance; the destructor clears it only when it still points at this form.
Tfrmauditor* frmauditor = nullptr;

namespace {

// The address the console gave (iporigen) beside the one the server saw the connection come from.
const QString kAuditorSelect = QStringLiteral(
    "select fecha,hora,iporigen,ip_real,banca,usuario,ifnull(operacion,'') AS operacion from auditoria where fecha>=");

}  // namespace

// Members are built in the header's declaration order. xbr and cLotia come before receiver there,
// so both widgets already exist when receiver is given them.
Tfrmauditor::Tfrmauditor(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLotia(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLotia"))),
      receiver(xbr, cLotia, {gvb::scope::kAllReceivers, 12, 30}) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmauditor"));
    setCaption(QStringLiteral("Auditoria"));
    resize(860, 560);
    // Keeps the picker button from becoming the default button that Enter would press.
    xbr->setAutoDefault(false);
    cLotia->hide();
    // Creates fecha and fecha2, which the layout and the dateChanged connections below use.
    makeDates();
    textoBuscado = named(new QLineEdit(this), QStringLiteral("textoBuscado"));
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    // The column names match the field names of kAuditorSelect, including the alias given to
    // operacion.
    Tabla->SetColumns({gvb::ui::GridColumn("fecha", "Fecha", ColumnKind::Text, 80).withAlignment(Qt::AlignCenter),
                       {"hora", "Hora", ColumnKind::Text, 70},
                       {"usuario", "Usuario", ColumnKind::Text, 100},
                       {"operacion", "Operacion", ColumnKind::Text, 460},
                       gvb::ui::GridColumn("banca", "Banca", ColumnKind::Text, 60).withAlignment(Qt::AlignCenter),
                       {"iporigen", "IP", ColumnKind::Text, 110},
                       {"ip_real", "IP Real", ColumnKind::Text, 110}});

    auto* heading = new QLabel(QStringLiteral("Auditoria General"), this);
    heading->setAlignment(Qt::AlignCenter);
    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Receptor:"), xbr);
    form->addRow(QStringLiteral("Desde:"), fecha);
    form->addRow(QStringLiteral("Hasta:"), fecha2);
    auto* search = new QHBoxLayout();
    search->addWidget(textoBuscado, 1);
    busco = named(new QPushButton(QStringLiteral("Buscar"), this), QStringLiteral("busco"));
    muestro = named(new QPushButton(QStringLiteral("Todos"), this), QStringLiteral("muestro"));
    search->addWidget(busco);
    search->addWidget(muestro);
    gvb::ui::ButtonRow buttons(this);
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { fechaChange(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(heading);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());
    outer->addLayout(search);
    outer->addWidget(Tabla, 1);

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(busco, &QPushButton::clicked, [this] { buscoClick(); });
    on(muestro, &QPushButton::clicked, [this] { muestroClick(); });
    on(fecha, &QDateEdit::dateChanged, [this] { cLotiaChange(); });
    on(fecha2, &QDateEdit::dateChanged, [this] { cLotiaChange(); });
}

Tfrmauditor::~Tfrmauditor() {
    if (frmauditor == this) frmauditor = nullptr;
}

void Tfrmauditor::FormShow() {
    // Resets the sub-bank choice before the first listing, so that listing reads the reset code.
    receiver.reset(data());
    datesToday();
    Rellenar(gvb::rep::kList);
}

void Tfrmauditor::fechaChange() { Rellenar(gvb::rep::kList); }

void Tfrmauditor::cLotiaChange() { Tabla->ClearRows(); }

void Tfrmauditor::muestroClick() {
    textoBuscado->clear();
    Rellenar(gvb::rep::kList);
}

void Tfrmauditor::xbrClick() { receiver.pick(this); }

void Tfrmauditor::setPeriod() {
    // Uses the same 'yyyy-MM-dd' form for both ends, because the statements compare the fecha
    // column against these strings.
    fec1 = fecha->Date().toString(QStringLiteral("yyyy-MM-dd"));
    fec2 = fecha2->Date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString Tfrmauditor::listStatement(const TfrmData& d) const {
    QString sql = kAuditorSelect + d.Q(fec1) + QStringLiteral(" and fecha<=") + d.Q(fec2);
    if (!receiver.all()) {
        const QString code = receiver.code();
        // When one sub-bank is chosen, the listing keeps that sub-bank's own rows plus every row
        // for which esmirec(banca, code) returns 'SI'. Each value is quoted through d.Q.
        sql += QStringLiteral(" and  (banca=") + d.Q(code) + QStringLiteral(" or esmirec(banca,") + d.Q(code) +
               QStringLiteral(")=") + d.Q(QStringLiteral("SI")) + QStringLiteral(")");
    }
    // Within one date and time, id decides the order, so rows logged in the same second keep a
    // stable order.
    return sql + QStringLiteral(" order by fecha,hora,id");
}

QString Tfrmauditor::searchStatement(const TfrmData& d, const QString& text) const {
    QString sql = kAuditorSelect + d.Q(fec1) + QStringLiteral(" and fecha<=") + d.Q(fec2);
    // The search narrows only to banca equal to the code, unlike the listing's sub-tree condition.
    if (!receiver.all()) sql += QStringLiteral(" and banca=") + d.Q(receiver.code());
    // The typed text keeps its own wildcards; it reaches the statement only quoted.
    sql += QStringLiteral(" and concat(usuario,operacion) like ") + d.Q(QStringLiteral("%") + text + QStringLiteral("%"));
    return sql + QStringLiteral(" order by fecha,hora,id");
}

void Tfrmauditor::fill(const QString& statement) {
    TfrmData& d = data();
    // On failure the grid stays empty, because the caller has already cleared it, and the failure
    // is shown.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Tabla, *r.query());
}

// The mode argument is ignored; every call produces the same listing.
void Tfrmauditor::Rellenar(const QString&) {
    // If the start date is before the user's earliest allowed date, nothing is run and the grid
    // keeps its current rows.
    if (!datesAllowed(fecha->Date())) return;
    setPeriod();
    Tabla->ClearRows();
    fill(listStatement(data()));
}

void Tfrmauditor::buscoClick() {
    // The search keeps to the user's earliest date as the listing does.
    if (!datesAllowed(fecha->Date())) return;
    setPeriod();
    Tabla->ClearRows();
    fill(searchStatement(data(), textoBuscado->text()));
}
