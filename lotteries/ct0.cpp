#include "lotteries/ct0.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "lotteries/ControlTopes1.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

Tfrmct0* frmct0 = nullptr;

Tfrmct0::Tfrmct0(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmct0"));
    setCaption(QStringLiteral(".:: Control de Topes Agrupado x Agencias ::."));
    resize(720, 500);

    auto* values = new QGridLayout();
    auto value = [&](const char* caption, const char* name, int col) {
        values->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, col * 2);
        auto* l = named(new QLabel(this), QString::fromLatin1(name));
        values->addWidget(l, 0, col * 2 + 1);
        return l;
    };
    triples = value("Triples:", "triples", 0);
    terminales = value("Terminales:", "terminales", 1);
    arribaAbajo = value("Arriba/Aba:", "arribaAbajo", 2);
    punta = value("Punta:", "punta", 3);
    cuatroCifras = value("4 Cifras.:", "cuatroCifras", 4);
    receptor = named(new QLabel(this), QStringLiteral("receptor"));
    values->addWidget(receptor, 1, 0, 1, 2);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {QStringLiteral("cb"), QStringLiteral("Cod_Banca"), ColumnKind::Text, 80},
        {QStringLiteral("nb"), QStringLiteral("Nom_Banca"), ColumnKind::Text, 180},
        {QStringLiteral("ca"), QStringLiteral("Cod_Agencia"), ColumnKind::Text, 90},
        {QStringLiteral("na"), QStringLiteral("Nom_Agencia"), ColumnKind::Text, 220},
        {QStringLiteral("cuantos"), QStringLiteral("Loterias Afecta"), ColumnKind::Integer, 100},
    });

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(values);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());

    on(Tabla, &gvb::ui::Grid::CellDblClick, [this] { TablaDblClick(); });
}

Tfrmct0::~Tfrmct0() {
    if (frmct0 == this) frmct0 = nullptr;
}

QString Tfrmct0::statement() const { return statement(data(), receptor->text(), valores); }

QString Tfrmct0::statement(const TfrmData& d, const QString& receptor, const std::array<gvb::Decimal, 5>& valores) {
    // "Todos" stands for every receiver the console reaches: its own bank's sub-tree ("0001" is the
    // whole bank).
    QString receiver = receptor.trimmed();
    if (receiver.isEmpty() || receiver == QLatin1String("Todos")) receiver = d.BDBANCA;
    auto exact = [&](const gvb::Decimal& v) {
        return QStringLiteral("CAST(") + d.Q(v) + QStringLiteral(" AS DECIMAL(14,4))");
    };
    return QStringLiteral(
               "SELECT ab.codigo_ban AS cb,db_nombre.nombre_ban AS nb,pa.codigo_age AS ca,ab.nombre_age AS na,"
               "COUNT(*) AS cuantos FROM porcentaje_agencia pa INNER JOIN agencias_banca ab ON ab.codigo_age = "
               "pa.codigo_age INNER JOIN datos_banca db_nombre ON db_nombre.codigo_ban = ab.codigo_ban INNER JOIN "
               "agencias_pad_fis apf ON apf.cod_agencia = pa.codigo_age INNER JOIN datos_banca db_grupo ON  "
               "db_grupo.codigo_ban = ") +
           d.Q(receiver) + QStringLiteral(" AND FIND_IN_SET(db_grupo.id_rec,IFNULL(CONCAT_WS(") + d.Q(",") +
           QStringLiteral(
               ", apf.niv1,  apf.niv2,  apf.niv3,  apf.niv4,  apf.niv5, apf.niv6,  apf.niv7,  apf.niv8,  apf.niv9,  "
               "apf.niv10, apf.niv11, apf.niv12, apf.niv13, apf.niv14, apf.niv15, apf.niv16, apf.niv17, apf.niv18, "
               "apf.niv19, apf.niv20 ), ") +
           d.Q("0") + QStringLiteral(")) WHERE pa.valor_tri=") + exact(valores[0]) +
           QStringLiteral(" AND pa.valor_ter  = ") + exact(valores[1]) + QStringLiteral(" AND pa.valor_arr  = ") +
           exact(valores[2]) + QStringLiteral(" AND pa.valor_pun  = ") + exact(valores[3]) +
           QStringLiteral(" AND pa.valor_esq_ter = ") + exact(valores[4]) +
           QStringLiteral(" GROUP BY pa.codigo_age,ab.codigo_ban,db_nombre.nombre_ban,ab.nombre_age"
                          " ORDER BY db_nombre.nombre_ban,pa.codigo_age");
}

void Tfrmct0::FormShow() {
    Rellenar();
}

void Tfrmct0::Rellenar() {
    TfrmData& d = data();
    Tabla->ClearRows();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement());
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    if (r.query()->IsEmpty()) {
        d.Query1->Close();
        ShowMessage(QStringLiteral("No existen Datos!!!"));
        return;
    }
    gvb::fillGrid(*Tabla, *r.query(), [this](int row) {
        for (const char* c : {"cb", "nb", "ca"}) {
            const QString column = QString::fromLatin1(c);
            Tabla->Cells(column, row) = Tabla->text(column, row).toUpper();
        }
    });
}

void Tfrmct0::TablaDblClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    auto& next = gvb::ui::single<TfrmControlTopes1>();
    const QString agency = Tabla->text(QStringLiteral("ca"), row);
    next.agencia->setText(agency);
    next.receptorNombre->setText(Tabla->text(QStringLiteral("cb"), row) + QLatin1Char(' ') +
                                 Tabla->text(QStringLiteral("nb"), row));
    next.agenciaNombre->setText(agency + QLatin1Char(' ') + Tabla->text(QStringLiteral("na"), row));
    next.ShowModal();
}
