#include "prizes/VPremios.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Grid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmVPremios* frmVPremios = nullptr;

TfrmVPremios::TfrmVPremios(QWidget* parent)
    : ReportForm(parent),
      marca(gvb::ui::named(new QLabel(this), QStringLiteral("marca"))),
      todos(gvb::ui::named(new QRadioButton(QStringLiteral("Todos"), this), QStringLiteral("todos"))),
      soloLoterias(gvb::ui::named(new QRadioButton(QStringLiteral("Solo Loterias"), this), QStringLiteral("soloLoterias"))),
      soloFiguras(gvb::ui::named(new QRadioButton(QStringLiteral("Solo Ani/Figuras"), this), QStringLiteral("soloFiguras"))),
      soloProducto(gvb::ui::named(new QRadioButton(QStringLiteral("Solo Producto"), this), QStringLiteral("soloProducto"))),
      cLoteriaa(gvb::ui::named(new QComboBox(this), QStringLiteral("cLoteriaa"))),
      premiadas(gvb::ui::named(new QLabel(this), QStringLiteral("premiadas"))),
      noPremiadas(gvb::ui::named(new QLabel(this), QStringLiteral("noPremiadas"))) {
    setCaption(QStringLiteral("...::: Cargar Premios :::..."));
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    marca->hide();
    makeDates();
    fecha2->hide();   // one day only
    auto* choice = new QButtonGroup(this);
    for (QRadioButton* r : {todos, soloLoterias, soloFiguras, soloProducto}) choice->addButton(r);
    todos->setChecked(true);

    auto* box = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Ver Premios Cargados"), this);
    title->setAlignment(Qt::AlignCenter);
    box->addWidget(title);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Fecha:"), this), 0, 0);
    head->addWidget(fecha, 0, 1);
    head->addWidget(todos, 0, 2);
    head->addWidget(soloLoterias, 0, 3);
    head->addWidget(soloFiguras, 0, 4);
    head->addWidget(soloProducto, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("Producto :"), this), 1, 4);
    head->addWidget(cLoteriaa, 1, 5);
    box->addLayout(head);

    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    auto bold = [](gvb::ui::GridColumn c) {
        c.bold = true;
        return c;
    };
    Tabla->SetColumns({bold({"cod_loteria", "Loteria", ColumnKind::Text, 160}),
                       bold(gvb::ui::GridColumn("numero", "Nro", ColumnKind::Text, 70).withAlignment(Qt::AlignCenter)),
                       bold(gvb::ui::GridColumn("signo", "Signo/Anim", ColumnKind::Text, 120).withAlignment(Qt::AlignCenter)),
                       {"fecha_pre", "Fecha Pre.", ColumnKind::Text, 90},
                       {"hora_pre", "Hora Pre.", ColumnKind::Text, 80},
                       gvb::ui::GridColumn("veces", "Veces Pre.", ColumnKind::Text, 70)
                           .withAlignment(Qt::AlignRight | Qt::AlignVCenter),
                       {"signo_vacio", "signo", ColumnKind::Text, 40}});
    box->addWidget(Tabla, 1);

    auto* counters = new QHBoxLayout;
    counters->addWidget(new QLabel(QStringLiteral("Premiadas :"), this));
    counters->addWidget(premiadas);
    counters->addSpacing(30);
    counters->addWidget(new QLabel(QStringLiteral("No Premiadas :"), this));
    counters->addWidget(noPremiadas);
    counters->addStretch(1);
    box->addLayout(counters);
    gvb::ui::ButtonRow buttons(this);
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"),
                              [this] { Rellenar(gvb::rep::kList); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());

    // A new date, product or choice empties the grid; only "Procesar" fills it.
    on(fecha, &QDateEdit::dateChanged, [this] { Limpiar(); });
    on(cLoteriaa, &QComboBox::currentIndexChanged, [this] { Limpiar(); });
    for (QRadioButton* r : {todos, soloLoterias, soloFiguras, soloProducto})
        on(r, &QRadioButton::toggled, [this] { Limpiar(); });
    resize(700, 480);
}

TfrmVPremios::~TfrmVPremios() {
    if (frmVPremios == this) frmVPremios = nullptr;
}

void TfrmVPremios::Limpiar() {
    ReportForm::Limpiar();
    premiadas->clear();
    noPremiadas->clear();
}

void TfrmVPremios::setInput(const gvb::rep::DayResultsInput& in) {
    marca->clear();
    fecha->setDate(in.fecha);
}

void TfrmVPremios::FormShow() {
    TfrmData& d = data();
    Limpiar();
    if (marca->text() == QLatin1String("X")) fecha->setDate(d.SDate());
    cLoteriaa->clear();
    cLoteriaa->addItem(gvb::scope::kAllItem);
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query9, QStringLiteral("SELECT DISTINCT producto FROM loterias_banca2 ORDER BY producto"));
    if (r) {
        gvb::fillCombo(*cLoteriaa, *r.query(), {{QStringLiteral("producto")}, {}, true});
    } else {
        gvb::showFailure(r);
    }
    cLoteriaa->setCurrentIndex(0);
    todos->setChecked(true);
    Limpiar();
}

TfrmVPremios::Choice TfrmVPremios::choice() const {
    if (soloLoterias->isChecked()) return Choice::Lotteries;
    if (soloFiguras->isChecked()) return Choice::Figures;
    if (soloProducto->isChecked()) return Choice::Product;
    return Choice::All;
}

QString TfrmVPremios::countStatement(const TfrmData& d, const QDate& day) {
    const QString D = d.Q(day);
    // The lotteries that play on the day (not on each result's day: a day without results still
    // counts them all).
    return QStringLiteral("select count(*) as cuento, (select count(*)  from loterias_banca2 where lote_dia(codigo_lot,") +
           D + QStringLiteral(")=1) as total  from historico_banca where fecha=") + D;
}

QString TfrmVPremios::statement(const TfrmData& d, const QDate& day, Choice choice, const QString& product) {
    QString condition = QStringLiteral(" ");
    if (choice == Choice::Lotteries)
        condition = QStringLiteral(" AND FIND_IN_SET(sig_lot(cod_loteria),") + d.Q("S,N,P") + QStringLiteral(")>0");
    if (choice == Choice::Figures)
        condition = QStringLiteral(" AND FIND_IN_SET(sig_lot(cod_loteria),") + d.Q("S,N,P") + QStringLiteral(")=0");
    if (choice == Choice::Product && product != QLatin1String("Todos"))
        condition = QStringLiteral(" AND lote_producto(cod_loteria)=") + d.Q(product);
    return QStringLiteral("SELECT cod_loteria,if(sig_lot(cod_loteria) IN (") + d.Q("S") + "," + d.Q("N") + "," + d.Q("P") +
           QStringLiteral("),numero,if(sig_lot(cod_loteria)=") + d.Q("F") +
           QStringLiteral(",CONCAT(if(substring(numero,1,2)=") + d.Q("90") + "," + d.Q("0") +
           QStringLiteral(",substring(numero,1,2)),") + d.Q(" +") + QStringLiteral(",if(substring(numero,3,2)=") +
           d.Q("90") + "," + d.Q("0") + QStringLiteral(",substring(numero,3,2))),substring_index(cualanimal_pre(numero),") +
           d.Q(".") + QStringLiteral(",1))) as numero,if((sig_lot(cod_loteria) IN (") + d.Q("S") + "," + d.Q("N") + "," +
           d.Q("P") + "," + d.Q("E") + QStringLiteral(") OR cod_loteria LIKE ") + d.Q("Mega_Ani40%") +
           QStringLiteral("),signo,if(sig_lot(cod_loteria)=") + d.Q("F") +
           QStringLiteral(",cualanimal_pre(CONCAT(sig_lot(cod_loteria),numero)),(substring_index(cualanimal_pre(numero),") +
           d.Q(".") +
           QStringLiteral(
               ",-1)))) as signo,fecha_pre,hora_pre,veces,lote_pos(cod_loteria) as pos "
               "FROM historico_banca WHERE fecha =") +
           d.Q(day) + condition + QStringLiteral(" ORDER BY pos");
}

void TfrmVPremios::Rellenar(const QString&) {
    TfrmData& d = data();
    Limpiar();
    const gvb::Outcome n = d.select(gvb::Retry::Read, d.Query1, countStatement(d, fecha->Date()));
    if (!n) {
        gvb::showFailure(n);
        return;
    }
    const qint64 cuento = n.query()->FieldByName(QStringLiteral("cuento")).AsString().toLongLong();
    const qint64 total = n.query()->FieldByName(QStringLiteral("total")).AsString().toLongLong();
    d.Query1->Close();
    premiadas->setText(QString::number(cuento));
    noPremiadas->setText(QString::number(total - cuento));

    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    statement(d, fecha->Date(), choice(), cLoteriaa->currentText()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Tabla, *r.query());
}
