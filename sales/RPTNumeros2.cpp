#include "sales/RPTNumeros2.h"
#include "platform/FormRegistry.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/KeyFilter.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"
#include "sales/rptnumeros21.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmRPTNumeros2* frmRPTNumeros2 = nullptr;

namespace {

const QString kRptNumeros2NoSign = QStringLiteral("SIN SIGNO");
const QString kRptNumeros2Sign = QStringLiteral("CON SIGNO");
constexpr int kRptNumeros2MaxDigits = 5;

// The blocked numbers' lottery selectors, shown in words.
QString rptNumeros2KindText(const QString& lottery) {
    if (lottery == u"TT") return gvb::scope::kAllLotteriesListed;
    if (lottery == u"TN") return kRptNumeros2NoSign;
    if (lottery == u"TS") return kRptNumeros2Sign;
    return lottery;
}

}  // namespace

TfrmRPTNumeros2::TfrmRPTNumeros2(QWidget* parent) : ReportForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRPTNumeros2"));
    setCaption(QStringLiteral(".:: Buscar Numeros ::."));
    resize(640, 520);

    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));
    cLoteria->setEditable(true);
    cLoteria->addItems({gvb::scope::kAllLotteriesListed, kRptNumeros2NoSign, kRptNumeros2Sign});
    cNumero = named(new QLineEdit(this), QStringLiteral("cNumero"));
    cNumero->setMaxLength(kRptNumeros2MaxDigits);
    gvb::ui::KeyFilter::install(cNumero, [](QChar c) { return TfrmData::SoloNro(c).isEmpty(); },
                                gvb::ui::KeyFilter::Drop);
    marca = named(new QLabel(this), QStringLiteral("marca"));
    marca->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Receptor :"), xbr);
    form->addRow(QStringLiteral("Fecha :"), fecha);
    form->addRow(QStringLiteral("Loteria :"), cLoteria);
    form->addRow(QStringLiteral("Numero :"), cNumero);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({{"cod_loteria", "Loteria", ColumnKind::Text, 130},
                       {"sig", "Signo/Anim", ColumnKind::Text, 130},
                       {"monto", "Monto", ColumnKind::Money, 110},
                       {"jug", "Veces", ColumnKind::Text, 60},
                       {"ani", "", ColumnKind::Text, 0, {}, false}});
    Tabla->setRowSelect(true);

    xb = named(new QLabel(this), QStringLiteral("xb"));
    totals.bind({xb});
    gvb::ui::ButtonRow buttons(this);
    buttons.addWidget(new QLabel(QStringLiteral("Totales :"), this));
    buttons.addWidget(xb);
    buttons.stretch();
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [this] { bsSkinButton1Click(); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmRPTNumeros2::~TfrmRPTNumeros2() {
    if (frmRPTNumeros2 == this) frmRPTNumeros2 = nullptr;
}

void TfrmRPTNumeros2::setInput(const gvb::rep::NumberSearchInput& input) {
    xbr->setText(input.receiver + u' ');
    cLoteriar->setText(input.receiver == gvb::scope::kHeadOfficeCode ? gvb::scope::kAllReceivers : input.receiver + u' ');
    fecha->setDate(input.fecha);
    cLoteria->setEditText(input.lottery);
    cNumero->setText(input.number);
    marca->setText(QStringLiteral("X"));
}

void TfrmRPTNumeros2::FormShow() {
    TfrmData& d = data();
    Limpiar();
    const bool locked = !marca->text().isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{xbr, fecha, cLoteria, cNumero, bsSkinButton1})
        w->setEnabled(!locked);
    if (locked) {
        cNumero->setText(cNumero->text().mid(1));
        cLoteria->setEditText(rptNumeros2KindText(cLoteria->currentText()));
        Rellenar(gvb::rep::kList);
        return;
    }
    cNumero->clear();
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
    cLoteriar->setText(gvb::scope::receiverStart(d, gvb::scope::kAllReceivers));
    xbr->setText(cLoteriar->text());
    fecha->setDate(d.SDate());
    cLoteria->setCurrentIndex(0);
    cLoteria->setEditText(gvb::scope::kAllLotteriesListed);
}

bool TfrmRPTNumeros2::numberTyped() {
    const int n = int(cNumero->text().size());
    if (n >= 1 && n <= kRptNumeros2MaxDigits) return true;
    ShowMessage(QStringLiteral("Numero Incorrecto"));
    return false;
}

void TfrmRPTNumeros2::bsSkinButton1Click() {
    if (numberTyped()) Rellenar(gvb::rep::kList);
}

void TfrmRPTNumeros2::cmdReporteClick() {
    if (numberTyped()) Rellenar(gvb::rep::kPrint);
}

void TfrmRPTNumeros2::xbrClick() {
    TfrmData& d = data();
    const QString all = gvb::scope::isSubBankConsole(d) ? d.BDBANCA : gvb::scope::kAllItem;
    gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 8, 120, all});
}

QString TfrmRPTNumeros2::kindCondition(const TfrmData& d, const QString& kind) {
    if (kind == kRptNumeros2NoSign) return QStringLiteral("sig_lot(cod_loteria)=") + d.Q("N") + QStringLiteral(" and ");
    if (kind == kRptNumeros2Sign) return QStringLiteral("sig_lot(cod_loteria)=") + d.Q("S") + QStringLiteral(" and ");
    if (kind == gvb::scope::kAllLotteriesListed) return QStringLiteral(" ");
    return {};
}

QString TfrmRPTNumeros2::statement(const TfrmData& d, const QString& table, const QString& receiver,
                                   const QString& kind, const QString& number, const QDate& day) {
    const QString agency = receiver == gvb::scope::kAllReceivers
                               ? QString()
                               : QStringLiteral(" EsMiAg(cod_agencia,") + d.Q(TfrmData::mino(receiver)) +
                                     QStringLiteral(")=") + d.Q("SI") + QStringLiteral(" and ");
    const QString animal = QStringLiteral("cualanimal_pre(CONCAT(sig_lot(cod_loteria),numero))");
    return QStringLiteral("SELECT fecha,cod_loteria,if(FIND_IN_SET(sig_lot(cod_loteria),") + d.Q("N,S,P") +
           QStringLiteral("),numero,if(sig_lot(cod_loteria)=") + d.Q("D") +
           QStringLiteral(",if(substring(numero,1,2)=") + d.Q("Z0") + QStringLiteral(",") + d.Q("0") +
           QStringLiteral(",substring(numero,1,2)),SUBSTRING_INDEX(") + animal + QStringLiteral(",") + d.Q(".") +
           QStringLiteral(",1))) AS num,if(FIND_IN_SET(sig_lot(cod_loteria),") + d.Q("N,S,P") +
           QStringLiteral("),signo,if(sig_lot(cod_loteria)=") + d.Q("D") + QStringLiteral(",") + animal +
           QStringLiteral(",SUBSTRING_INDEX(") + animal + QStringLiteral(",") + d.Q(".") +
           QStringLiteral(",-1))) AS sig,sig_lot(cod_loteria) as ani, sum(monto) as monto,COUNT(*) AS jug from ") +
           table + QStringLiteral(" where ") + agency + kindCondition(d, kind) + QStringLiteral("numero=") +
           d.Q(number) + QStringLiteral(" and  anulado=") + d.Q("N") + QStringLiteral(" and fecha=") + d.Q(day) +
           QStringLiteral(" group by cod_loteria,num,sig order by monto DESC");
}

void TfrmRPTNumeros2::Rellenar(const QString& mode) {
    TfrmData& d = data();
    const QDate day = fecha->Date();
    tablita = gvb::rep::ticketLinesTable(day, d.SDate());
    Limpiar();
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query,
                                  statement(d, tablita, cLoteriar->text(), cLoteria->currentText(), cNumero->text(), day)),
                         gvb::rep::kNoExistenDatos);
    if (!q) return;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("cod_loteria"), row) = q->FieldByName(QStringLiteral("cod_loteria")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("sig"), row) = q->FieldByName(QStringLiteral("sig")).AsString().toUpper();
        totals.add(0, q->FieldByName(QStringLiteral("monto")).AsDecimal());
    });
    if (mode != gvb::rep::kPrint) return;

    // The print: the lines as listed, with the total under them.
    gvb::report::DataSet set({QStringLiteral("cod_loteria"), QStringLiteral("sig"), QStringLiteral("monto"),
                              QStringLiteral("jug")});
    for (int r = 0; r < Tabla->RowCount(); ++r)
        set.addRow({Tabla->text(QStringLiteral("cod_loteria"), r), Tabla->text(QStringLiteral("sig"), r),
                    QString::fromStdString(Tabla->Cells(QStringLiteral("monto"), r).AsDecimal().toString(2)),
                    Tabla->text(QStringLiteral("jug"), r)});
    const auto h = gvb::rep::PrintHeader::of(d, QString());
    gvb::report::Report report;
    buildReport(report, {d.NombreBanca, h.time, gvb::rep::shortDate(h.issued), gvb::rep::shortDate(day), cNumero->text(),
                         cLoteriar->text(), cLoteria->currentText(), gvb::rep::money(totals.sum(0)), d.formato});
    gvb::report::preview(report.layout(set), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPTNumeros2::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    r.title = QStringLiteral("Buscar Numeros");
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    auto& ph = r.pageHeader(30);
    Tfrmrptnumeros21::addPrintTop(ph, t.bankName, t.time, t.issued, t.number, t.played);
    ph.label(0, 17, 18, QStringLiteral("Receptor:")).bold();
    ph.label(18, 17, 100, t.receiver);
    ph.label(126, 17, 30, QStringLiteral("Loteria:")).bold();
    ph.label(156, 17, 40, t.kind);
    ph.label(0, 24, 50, QStringLiteral("Loteria")).bold();
    ph.label(50, 24, 60, QStringLiteral("Signo/Anim")).bold();
    ph.label(110, 24, 40, QStringLiteral("Monto")).bold().right();
    ph.label(156, 24, 25, QStringLiteral("Veces")).bold().right();
    ph.line(0, 29, 196);
    const QString mask = t.mask;
    auto& dt = r.detail(5);
    dt.field(0, 0, 50, QStringLiteral("cod_loteria"));
    dt.field(50, 0, 60, QStringLiteral("sig"));
    dt.field(110, 0, 40, QStringLiteral("monto")).mask(mask).right();
    dt.field(156, 0, 25, QStringLiteral("jug")).right();
    auto& s = r.summary(8);
    s.line(0, 1, 196);
    s.label(60, 2, 50, QStringLiteral("Totales :")).bold().right();
    s.label(110, 2, 40, t.total).bold().right();
}

void TfrmRPTNumeros2::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    auto& f = gvb::ui::single<Tfrmrptnumeros21>();
    f.merata2->setText(Tabla->text(QStringLiteral("cod_loteria"), row));
    f.mero->setText(cNumero->text());
    f.reso->setText(cLoteriar->text());
    f.fecha->setText(gvb::rep::shortDate(fecha->Date()));
    f.signo->setText(Tabla->text(QStringLiteral("sig"), row));
    f.ShowModal();
}
