#include "sales/megalistas.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <stdexcept>

Tfrmmegalistas* frmmegalistas = nullptr;

namespace {

// A lottery's draw time today: its closing hour of today's weekday (Monday first), seconds 0.
const QString kMegalistasSorteo = QStringLiteral(
    "MAKETIME(HOUR(ELT(WEEKDAY(hoy())+1,loterias_banca2.hora_lot1,loterias_banca2.hora_lot2,loterias_banca2.hora_lot3,"
    "loterias_banca2.hora_lot4,loterias_banca2.hora_lot5,loterias_banca2.hora_lot6,loterias_banca2.hora_lot7)),"
    "MINUTE(ELT(WEEKDAY(hoy())+1,loterias_banca2.hora_lot1,loterias_banca2.hora_lot2,loterias_banca2.hora_lot3,"
    "loterias_banca2.hora_lot4,loterias_banca2.hora_lot5,loterias_banca2.hora_lot6,loterias_banca2.hora_lot7)),");

}  // namespace

Tfrmmegalistas::Tfrmmegalistas(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmmegalistas"));
    setCaption(QStringLiteral(".:: Megalistas ::."));
    cLoteriar = named(new QComboBox(this), QStringLiteral("cLoteriar"));
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));
    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Receptor:"), cLoteriar);
    form->addRow(QStringLiteral("Horario:"), cLoteria);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());
}

Tfrmmegalistas::~Tfrmmegalistas() {
    if (frmmegalistas == this) frmmegalistas = nullptr;
}

void Tfrmmegalistas::FormShow() {
    TfrmData& d = data();
    cLoteriar->clear();
    cLoteriar->addItem(gvb::scope::isSubBankConsole(d) ? d.BDBANCA + QStringLiteral(" ") : gvb::scope::kAllListed);
    gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, gvb::scope::activeReceivers(d));
    if (!r) {
        gvb::showFailure(r);
    } else {
        gvb::fillCombo(*cLoteriar, *r.query(),
                       {{QStringLiteral("codigo_ban"), QStringLiteral("nombre_ban")}, QStringLiteral(" "), true});
    }
    cLoteriar->setCurrentIndex(0);

    cLoteria->clear();
    r = d.select(gvb::Retry::Read, d.Query1,
                 QStringLiteral("SELECT nombre, TIME_FORMAT(h1,") + d.Q("%H:%i:%s") + QStringLiteral(") AS h1, TIME_FORMAT(h2,") +
                     d.Q("%H:%i:%s") + QStringLiteral(") AS h2 FROM b_mlista order by h1, nombre"));
    if (!r) {
        gvb::showFailure(r);
    } else {
        gvb::Query& q = *r.query();
        for (; !q.Eof(); q.Next()) {
            const QString h1 = q.FieldByName(QStringLiteral("h1")).AsString();
            const QString h2 = q.FieldByName(QStringLiteral("h2")).AsString();
            cLoteria->addItem(q.FieldByName(QStringLiteral("nombre")).AsString() + QStringLiteral(":  *") + h1 +
                                  QStringLiteral(" ->  +") + h2,
                              QStringList{h1, h2});
        }
        q.Close();
    }
    cLoteria->setCurrentIndex(cLoteria->count() ? 0 : -1);
}

QString Tfrmmegalistas::statement(const TfrmData& d, const QString& start, const QString& end, bool all,
                                  const QString& receiver) {
    QString s = QStringLiteral(
                    "SELECT ren_tickets.cod_loteria as cod_loteria,ren_tickets.numero as numero,ren_tickets.signo as "
                    "signo,sum(ren_tickets.monto) as monto FROM ren_tickets INNER JOIN loterias_banca2 ON "
                    "(ren_tickets.cod_loteria = loterias_banca2.codigo_lot) WHERE ") +
                kMegalistasSorteo + d.Q("00") + QStringLiteral(") > ") + d.Q(start) + QStringLiteral(" and ") +
                kMegalistasSorteo + d.Q("00") + QStringLiteral(") <= ") + d.Q(end) + QStringLiteral(" and anulado=") +
                d.Q("N");
    if (!all)
        s += QStringLiteral(" and esmiag(ren_tickets.cod_agencia,") + d.Q(receiver) + QStringLiteral(")=") + d.Q("SI");
    return s + QStringLiteral(" group by cod_loteria,numero,signo");
}

void Tfrmmegalistas::cmdReporteClick() {
    TfrmData& d = data();
    if (cLoteria->currentIndex() < 0) {
        ShowMessage(gvb::rep::kNoExistenRegistros);
        return;
    }
    const QString receiverText = cLoteriar->currentText();
    x3 = TfrmData::mino(receiverText);
    const QStringList window = cLoteria->currentData().toStringList();
    x1 = window.value(0);
    x2 = window.value(1);
    const bool all = receiverText == gvb::scope::kAllListed;
    const gvb::Outcome r = gvb::selectLong(*this, d, d.Query, statement(d, x1, x2, all, x3));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query* q = r.query();
    if (q->IsEmpty()) {
        q->Close();
        ShowMessage(gvb::rep::kNoExistenRegistros);
        return;
    }
    const auto rows = gvb::report::DataSet::fromResult(q->resultSet());
    q->Close();
    d.audit(QStringLiteral("Ejecucion de Megalistas para: ") + receiverText + QStringLiteral("  En el horario: ") +
            cLoteria->currentText());
    const auto time = gvb::rep::serverTime(d);
    if (!time) return;
    gvb::report::Report report;
    buildReport(report, d.NombreBanca, d.SDate(), *time, cLoteria->currentText(), d.formato);
    gvb::report::preview(report.layout(rows), gvb::report::PreviewWindow::Maximized, this);
}

void Tfrmmegalistas::buildReport(gvb::report::Report& r, const QString& bankName, const QDate& issued, const QString& time,
                                 const QString& window, const QString& mask) {
    r.title = QStringLiteral("Consulta de Numeros Jugados");
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    auto& t = r.titleBand(22);
    t.label(0, 0, 120, bankName).bold().size(10);
    t.label(120, 0, 76, QStringLiteral("Megalistas")).bold().size(12).right();
    t.label(0, 6, 30, QStringLiteral("Fecha de emisión:"));
    t.label(30, 6, 25, gvb::rep::shortDate(issued));
    t.label(60, 6, 30, QStringLiteral("Hora de Emisión:"));
    t.label(90, 6, 25, time);
    t.label(0, 11, 20, QStringLiteral("Horario:"));
    t.label(20, 11, 150, window);
    t.label(0, 17, 35, QStringLiteral("Codigo Loteria")).bold();
    t.label(40, 17, 30, QStringLiteral("Numero")).bold();
    t.label(75, 17, 30, QStringLiteral("Signo")).bold();
    t.label(110, 17, 30, QStringLiteral("Monto")).bold().right();
    auto& det = r.detail(5);
    det.field(0, 0, 35, QStringLiteral("cod_loteria"));
    det.field(40, 0, 30, QStringLiteral("numero"));
    det.field(75, 0, 30, QStringLiteral("signo"));
    det.field(110, 0, 30, QStringLiteral("monto")).mask(mask).right();
}
