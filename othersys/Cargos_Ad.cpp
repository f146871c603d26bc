/*
 * Lists the administrative charges of cargos_concepto on the ListForm grid: all of them, or only
 * those of the receiver chosen with the xbr button. fillRow turns the three kind codes into a name
 * followed by the code, and openRow reads that code back with kindIndex to set the editor's combo
 * boxes. Hidden columns carry the remaining fields and the cargo_data JSON to the editor. Charges
 * with id 7 or lower can be neither edited nor deleted, and a new charge gets the id after the
 * last row's.
 */
#include "othersys/Cargos_Ad.h"

#include "core/Identity.h"
#include "core/base/JsonText.h"
#include "othersys/Cargos_ad_crea.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCargos_Ad* frmCargos_Ad = nullptr;

using gvb::ui::ColumnKind;

namespace {

const QString kList = QStringLiteral("SELECT *,cualnombre_rec(cod_banca) as nom_rec FROM cargos_concepto");

std::vector<gvb::ui::GridColumn> columns() {
    std::vector<gvb::ui::GridColumn> c{
        {QStringLiteral("id"), QStringLiteral("ID"), ColumnKind::Text, 50},
        {QStringLiteral("nombre"), QStringLiteral("Cargo"), ColumnKind::Text, 200},
        {QStringLiteral("cod_banca"), QStringLiteral("Receptor"), ColumnKind::Text, 70},
        {QStringLiteral("nom_rec"), QStringLiteral("Nombre_Rec"), ColumnKind::Text, 160},
        {QStringLiteral("es_sist"), QStringLiteral("Captura en"), ColumnKind::Text, 110},
        {QStringLiteral("disponible"), QStringLiteral("Disponible"), ColumnKind::Text, 90},
        {QStringLiteral("niveles"), QStringLiteral("Aplica a"), ColumnKind::Text, 130},
        {QStringLiteral("linea_ini"), QStringLiteral("Linea Inicio"), ColumnKind::Text, 80},
        {QStringLiteral("ruta_def"), QString(), ColumnKind::Text, 0, {}, false},
        {QStringLiteral("c1"), QString(), ColumnKind::Text, 0, {}, false},
    };
    // c2 to c10 and lc1 to lc10 stay hidden with width 0; openRow copies them into xC and xL.
    for (int i = 2; i <= 10; ++i) c.push_back({QStringLiteral("c%1").arg(i), QString(), ColumnKind::Text, 0, {}, false});
    for (int i = 1; i <= 10; ++i) c.push_back({QStringLiteral("lc%1").arg(i), QString(), ColumnKind::Text, 0, {}, false});
    c.push_back({QStringLiteral("cargo_data"), QString(), ColumnKind::Text, 0, {}, false});
    return c;
}

// A kind's name, one blank and its code; a code outside the names stands in for its name.
QString kindText(const QStringList& names, const QString& code) {
    bool ok = false;
    const int i = code.toInt(&ok);
    // With the capture names, "1" gives "Excel 1", while "9" gives "9 9" and a non-number such as
    // "a" gives "a a".
    return (ok && i >= 0 && i < names.size() ? names[i] : code) + u' ' + code;
}

// The item index a kind cell carries: the number after its first blank.
int kindIndex(const QString& cell) { return cell.section(u' ', 1, 1).toInt(); }

// A non-numeric or empty id reads as 0, which the id limit in openRow and deletion treats as
// protected.
int idOf(const gvb::ui::Grid& g, int row) { return g.text(QStringLiteral("id"), row).trimmed().toInt(); }

}  // namespace

TfrmCargos_Ad::TfrmCargos_Ad(QWidget* parent)
    : ListForm(parent, {QStringLiteral("frmCargos_Ad"), QStringLiteral(".:: Cargos Administrativos  ::."),
                        QStringLiteral("Lista"), columns(), true, {}, QSize(960, 460)}),
      receiver(nullptr, nullptr) {
    cLoteriar = gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    xbr = gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"));
    // receiver starts as an empty choice in the initializer list and is replaced here, once xbr
    // and the hidden cLoteriar exist to be bound to it.
    receiver = gvb::rep::ReceiverChoice(xbr, cLoteriar, {gvb::scope::kAllReceivers, 250, 50});
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    top->addWidget(xbr);
    top->addStretch(1);
    // The receiver row is inserted at index 0 of the base layout, above the grid.
    outer()->insertLayout(0, top);
}

TfrmCargos_Ad::~TfrmCargos_Ad() {
    if (frmCargos_Ad == this) frmCargos_Ad = nullptr;
}

void TfrmCargos_Ad::FormShow() {
    // The choice is reset on every show, before the list is read.
    receiver.reset(data());
    Rellenar();
}

void TfrmCargos_Ad::xbrClick() {
    receiver.pick(this);
    Rellenar();
}

gvb::Outcome TfrmCargos_Ad::read(TfrmData& d) {
    // The hidden cLoteriar text decides the filter: the kAllReceivers value lists every charge,
    // and anything else lists only those of receiver.code(). Both are ordered by id, so the last
    // row holds the largest id listed.
    if (cLoteriar->text() == gvb::scope::kAllReceivers)
        return d.select(gvb::Retry::Read, d.Query1, kList + QStringLiteral(" ORDER BY id"));
    return d.select(gvb::Retry::Read, d.Query1,
                    kList + QStringLiteral(" where cod_banca=") + d.Q(receiver.code()) + QStringLiteral(" ORDER BY id"));
}

void TfrmCargos_Ad::fillRow(gvb::Query& q, int row) {
    static const QStringList captura{QStringLiteral("No_SISTEMA"), QStringLiteral("Excel"), QStringLiteral("Texto"),
                                     QStringLiteral("Manual")};
    static const QStringList disponible{QStringLiteral("Todos"), QStringLiteral("Solo_padre")};
    static const QStringList niveles{QStringLiteral("Recep./Agenci."), QStringLiteral("Solo_Receptores"),
                                     QStringLiteral("Solo_Agecias")};
    Lista->Cells(QStringLiteral("es_sist"), row) = kindText(captura, q.FieldByName("es_sist").AsString());
    Lista->Cells(QStringLiteral("disponible"), row) = kindText(disponible, q.FieldByName("disponible").AsString());
    Lista->Cells(QStringLiteral("niveles"), row) = kindText(niveles, q.FieldByName("niveles").AsString());
}

int TfrmCargos_Ad::ProximoID() const {
    // An empty list starts at 1; otherwise the result is one past the last row's id, for example
    // 13 after a last id of 12.
    if (Lista->RowCount() == 0) return 1;
    return idOf(*Lista, Lista->RowCount() - 1) + 1;
}

void TfrmCargos_Ad::openNew() {
    auto& e = gvb::ui::single<TfrmCargos_ad_crea>();
    // traigo is cleared for a new charge; openRow sets it to X for an existing one.
    e.traigo->clear();
    e.idcargo->setText(QString::number(ProximoID()));
    e.ShowModal();
}

void TfrmCargos_Ad::openRow(int row) {
    // The same id limit as deletion refuses charges 1 to 7, and any unreadable id, before the
    // editor is touched.
    if (idOf(*Lista, row) <= 7) {
        ShowMessage(QStringLiteral("No puede modificar este Cargo..."));
        return;
    }
    auto cell = [&](const QString& name) { return Lista->text(name, row); };
    auto& e = gvb::ui::single<TfrmCargos_ad_crea>();
    e.traigo->setText(QStringLiteral("X"));
    e.idcargo->setText(cell(QStringLiteral("id")));
    e.xdesc->setText(cell(QStringLiteral("nombre")));
    e.recepto->setText(cell(QStringLiteral("cod_banca")) + u' ' + cell(QStringLiteral("nom_rec")));
    // kindIndex reads back the code that fillRow appended, so the combo index equals the stored
    // code. This holds only while the kind names contain no blank.
    e.xest_sis->setCurrentIndex(kindIndex(cell(QStringLiteral("es_sist"))));
    e.xdispo->setCurrentIndex(kindIndex(cell(QStringLiteral("disponible"))));
    e.xnivel->setCurrentIndex(kindIndex(cell(QStringLiteral("niveles"))));
    e.xlinea->setText(cell(QStringLiteral("linea_ini")));
    e.xruta->setText(cell(QStringLiteral("ruta_def")));
    // c2 to c10 hold combo indexes as numbers; lc1 to lc10 are copied as text.
    for (int i = 2; i <= 10; ++i) e.xC[i]->setCurrentIndex(cell(QStringLiteral("c%1").arg(i)).toInt());
    for (int i = 1; i <= 10; ++i) e.xL[i]->setText(cell(QStringLiteral("lc%1").arg(i)));
    const gvb::json::Reader r(cell(QStringLiteral("cargo_data")));
    // An unreadable cargo_data leaves these editor fields as they were.
    if (r.valid()) {
        // Each key as the setting declares it, its default where the layout lacks it.
        using gvb::settings::kCargoData;
        const auto text = [&](std::string_view name) {
            return gvb::json::settingText(r, gvb::settings::key(kCargoData, name));
        };
        e.xcol->setText(text("xcol"));
        e.ColBrutas->setText(text("NrocolBrutas"));
        e.MostrarBrutas0->setChecked(text("MontosCero") == QStringLiteral("true"));
        e.pos_cod_2->setText(text("Pos_cod_2"));
        // xjson is set only when the layout has a filtros list.
        if (const auto words = r.texts(QStringLiteral("filtros")))
            e.xjson->setPlainText(gvb::othersys::joinFilterWords(*words));
    }
    e.ShowModal();
}

std::optional<TfrmCargos_Ad::Deletion> TfrmCargos_Ad::deletion(int row) {
    // A protected id ends with the message and no Deletion.
    if (idOf(*Lista, row) <= 7) {
        ShowMessage(QStringLiteral("No puede Eliminar este Cargo..."));
        return std::nullopt;
    }
    const QString id = Lista->text(QStringLiteral("id"), row);
    const QString name = Lista->text(QStringLiteral("nombre"), row);
    return Deletion{QStringLiteral("Esta seguro de eliminar: \r-El Cargo : ") + name + QStringLiteral("\r"),
                    [=](TfrmData& d) {
                        // The same 31 places as a create: the id, "eliminar", empty texts, and the caller.
                        QStringList v{id, QStringLiteral("eliminar")};
                        while (v.size() < 28) v << QString();
                        // Padding to 28 gives 2 set places plus 26 empty ones; these three caller
                        // values bring the total to 31.
                        v << gvb::identity::cheuser(d) << gvb::identity::bank(d) << gvb::identity::token(d);
                        return d.call(gvb::Retry::Write, d.Query1, QStringLiteral("car_concepto"), gvb::argsOf(v));
                    },
                    QStringLiteral("Elimino el Cargo -> ") + name};
}
