#include "network/Rutas.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/JsonText.h"
#include "network/RouteOrders.h"
#include "network/RutaCopia.h"
#include "network/RutasMod.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmRutas* frmRutas = nullptr;

namespace {
const char* const kRutasDays[] = {"l", "m", "x", "j", "v", "s", "d"};
}

TfrmRutas::TfrmRutas(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRutas"));
    setCaption(QStringLiteral(".:: Rutas de Cobranza ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(900, 460);

    sea = named(new QLabel(this), QStringLiteral("sea"));
    Semana = named(new QComboBox(this), QStringLiteral("Semana"));
    Semana->addItems(gvb::rutas::weekTexts());
    lista = named(new gvb::ui::Grid(this), QStringLiteral("lista"));
    std::vector<gvb::ui::GridColumn> columns{
        {QStringLiteral("codigo"), QStringLiteral("Cod Cobrador"), ColumnKind::Text, 90},
        {QStringLiteral("nombre"), QStringLiteral("Nombre Cobrador"), ColumnKind::Text, 200},
        {QStringLiteral("est"), QStringLiteral("Activo"), ColumnKind::Text, 50},
    };
    const char* const headers[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    for (int i = 0; i < 7; ++i)
        columns.emplace_back(QString::fromLatin1(kRutasDays[i]), QString::fromLatin1(headers[i]), ColumnKind::Text, 70);
    for (auto& c : columns) c.withAlignment(Qt::AlignCenter);
    lista->SetColumns(columns);
    lista->setRowSelect(true);

    gvb::ui::ButtonRow buttons(this);
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCopiar = buttons.add(QStringLiteral("Copiar De.."), QStringLiteral("cmdCopiar"), [this] { cmdCopiarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Semana Actual : "), this));
    top->addWidget(sea);
    top->addSpacing(24);
    top->addWidget(new QLabel(QStringLiteral("Semana :"), this));
    top->addWidget(Semana);
    top->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lista, 1);
    outer->addLayout(buttons.layout());

    on(Semana, &QComboBox::currentIndexChanged, [this] {
        activa();
        Cargar();
    });
}

TfrmRutas::~TfrmRutas() {
    if (frmRutas == this) frmRutas = nullptr;
}

void TfrmRutas::FormShow() {
    nro_semana = TfrmData::GetWeekNumber(data().SDate());
    sea->setText(QString::number(nro_semana));
    {
        const QSignalBlocker quiet(Semana);
        Semana->setCurrentIndex(nro_semana);
    }
    activa();
    Cargar();
}

void TfrmRutas::activa() {
    const bool editable = Semana->currentText().toInt() >= nro_semana;
    cmdAgregar->setEnabled(editable);
    cmdEliminar->setEnabled(editable);
}

void TfrmRutas::Cargar() {
    lista->ClearRows();
    TfrmData& d = data();
    QString days;
    // Each weekday as the stored setting declares it, its default ("no") where a route lacks the day.
    const auto quote = [&d](const QString& v) { return d.Q(v); };
    for (const char* day : kRutasDays)
        days += QStringLiteral(", ") +
                gvb::json::settingSql(gvb::settings::kRutaData, gvb::settings::key(gvb::settings::kRutaData, day), quote) +
                QLatin1Char(' ') + QString::fromLatin1(day);
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query1,
        QStringLiteral("SELECT codigo_cob codigo, CualNombreCobrador(codigo_cob) nombre, (SELECT exjs(c.cobrador_data,") +
            d.Q("estado") + QStringLiteral(") FROM cobrador_banca c WHERE c.codigo_cob=r.codigo_cob) est") + days +
            QStringLiteral(" FROM ruta_cobrador r WHERE codigo_ban=") + d.Q(d.BDBANCA) + QStringLiteral(" AND semana=") +
            d.Q(Semana->currentText()) + QStringLiteral(" ORDER BY codigo_cob"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*lista, *r.query());
    d.Query1->Close();
}

void TfrmRutas::cmdEliminarClick() {
    const int row = lista->SelectedRow();
    if (row < 0) return;
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de eliminar: \r-EL Cobrador : ") + lista->text(QStringLiteral("nombre"), row)))
        return;
    TfrmData& d = data();
    const gvb::Outcome r = gvb::rutas::callRoute(
        d, QStringLiteral("elimina"),
        {{QStringLiteral("cobrador"), lista->text(QStringLiteral("codigo"), row)}, {QStringLiteral("semana"), Semana->currentText()}});
    if (!r) {
        // The route is still there: the row stays.
        gvb::showFailure(r);
        return;
    }
    d.Query->Close();
    lista->DeleteRow(row);
}

void TfrmRutas::cmdAgregarClick() {
    auto& e = gvb::ui::single<TfrmRutasMod>();
    e.semana->setText(QStringLiteral("SEMANA : ") + Semana->currentText());
    e.xruta->setText(Semana->currentText());
    e.ShowModal();
    Cargar();
}

void TfrmRutas::cmdCopiarClick() {
    auto& c = gvb::ui::single<TfrmRutaCopia>();
    c.Semana->setCurrentIndex(nro_semana);
    c.ShowModal();
    Cargar();
}
